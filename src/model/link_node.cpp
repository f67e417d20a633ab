/*
 * Keeps a running count of the nodes alive, and works out a node's kind and printable name from
 * its flags and texts.
 */
#include "model/link_node.h"

namespace veltrane {
namespace {

std::int64_t live_nodes = 0;

}  // namespace

LinkNode::LinkNode(std::uint32_t host, std::uint32_t scheme, std::uint32_t path, std::uint32_t line)
    : Host(host),
      Scheme(scheme),
      Path(path),
      Line(line),
      Exists(true),
      Offsite(false),
      Circular(false),
      FoundIgnoringCase(false) {
  ++live_nodes;
}

LinkNode::~LinkNode() { --live_nodes; }

std::int64_t LinkNode::LiveCount() { return live_nodes; }

LinkKind KindOf(const LinkNode& node) {
  // The order of the tests decides when flags overlap: an offsite node that does not exist is
  // Offsite, not Missing.
  if (node.Offsite) return LinkKind::Offsite;
  if (!node.Exists) return LinkKind::Missing;
  if (node.Circular) return LinkKind::Circular;
  return LinkKind::Ordinary;
}

std::string DisplayText(const LinkNode& node) {
  if (!node.Offsite) return node.Path.ToString();
  std::string text;
  // The 4 is the three characters of "://" and the "/" after the host.
  text.reserve(node.Scheme.Length() + node.Host.Length() + node.Path.Length() + 4);
  ForEachDisplayTextPart(node, [&text](std::string_view part) { text.append(part); });
  return text;
}

}  // namespace veltrane
