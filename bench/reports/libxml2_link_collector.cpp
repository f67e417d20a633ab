/*
 * Parses a page into a libxml2 tree and walks it in document order, gathering link URLs into one
 * HtmlLinks. The walk hands each element to TakeElement, which chooses attributes by tag name and
 * reads them through TakeUrl. URLs are added unresolved; the base address is kept beside them.
 */
#include "libxml2_link_collector.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <cstring>
#include <vector>

#include "html5/srcset_urls.h"

namespace veltrane::bench {
namespace {

bool NameIs(const xmlNode* node, const char* name) {
  return std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

void TakeUrl(HtmlLinks& links, xmlNode* node, const char* attribute, bool srcset = false) {
  // xmlGetProp returns an allocated copy, or null where the attribute is absent, so it is freed
  // once copied into text.
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(attribute));
  if (value == nullptr) return;
  const std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  if (!srcset) {
    links.Add(text, 0);
    return;
  }
  for (const std::string& url : SrcsetUrls(text)) links.Add(url, 0);
}

void TakeElement(HtmlLinks& links, xmlNode* node) {
  if (NameIs(node, "a") || NameIs(node, "area") || NameIs(node, "link")) {
    TakeUrl(links, node, "href");
  } else if (NameIs(node, "img") || NameIs(node, "source")) {
    TakeUrl(links, node, "src");
    TakeUrl(links, node, "srcset", true);
  } else if (NameIs(node, "script") || NameIs(node, "iframe")) {
    // The first base that has an href wins; one without it leaves HasBase false, so a later base
    // can still count.
    TakeUrl(links, node, "src");
  } else if (NameIs(node, "base") && !links.HasBase) {
    xmlChar* href = xmlGetProp(node, reinterpret_cast<const xmlChar*>("href"));
    if (href != nullptr) {
      links.BaseHref = reinterpret_cast<const char*>(href);
      links.HasBase = true;
      xmlFree(href);
    }
  }
}

}  // namespace

HtmlLinks CollectHtmlLinksWithLibxml2(std::string_view html) {
  HtmlLinks links;
  htmlDocPtr doc = htmlReadMemory(
      html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
      HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  if (doc == nullptr) return links;
  std::vector<xmlNode*> pending{xmlDocGetRootElement(doc)};
  while (!pending.empty()) {
    xmlNode* node = pending.back();
    pending.pop_back();
    // The root is null for a document without elements; text and comment nodes end here too.
    if (node == nullptr || node->type != XML_ELEMENT_NODE) continue;
    // Skipping the node before its children are pushed leaves out everything inside the template.
    if (NameIs(node, "template")) continue;
    TakeElement(links, node);
    std::vector<xmlNode*> children;
    for (xmlNode* child = node->children; child != nullptr; child = child->next) {
      children.push_back(child);
    }
    // Pushed in reverse because the stack pops from the back: children a, b, c go in as c, b, a,
    // and a comes out first.
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  xmlFreeDoc(doc);
  return links;
}

}  // namespace veltrane::bench
