/*
 * Keeps a table of small HTML pages on which the collector's links and a reference's tree differ,
 * each with the rule of the HTML standard behind it. One function builds the table on its first
 * call and lends it out; the other searches it by corpus path and returns a pointer into it. Both
 * therefore work on the same entries, and nothing is changed once the table is built.
 */
#include "documented_differences.h"

#include <cstring>

namespace veltrane {

// The table is a local static: it is built once, on the first call, and lives until the program
// ends. As it is const and never grows, references and pointers to its entries stay valid for that
// whole time.
const std::vector<DocumentedDifference>& DocumentedDifferences() {
  // Entries are filled by position: Name, Page, Reason, Who, ShownOn. The first three share a
  // type, so swapping two of them would still compile. Neighbouring literals are joined without a
  // blank, hence the space at the end of each piece of a Reason. In the entry on numeric
  // references, &#xFFFFFFFF; and &#4294967295; are one number in hexadecimal and decimal, so both
  // notations are covered. An empty last list means that no corpus page is known to show the
  // difference; such an entry cannot be found by path.
  static const std::vector<DocumentedDifference> differences = {
      {"attributes-after-a-repeated-name-without-a-value",
       "<div class=a class id=kept>x</div><a href=one.htm HREF name=named>y</a>",
       "A name that comes again in a tag is a parse error and the later attribute is "
       "dropped (HTML 13.2.5.33); where the repeated one has no value, gumbo drops every "
       "attribute after it too.",
       Departs::Gumbo,
       {}},
      {"a-numeric-reference-past-32-bits",
       "<i id=&#xCCCCCCCC; title=t><b id=&#xFFFFFFFF; title=u><a href=&#4294967295;>x</a>",
       "A numeric character reference past U+10FFFF stands for U+FFFD, however many digits "
       "it has (HTML 13.2.5.80, numeric character reference end state). Gumbo counts it in "
       "32 bits: it wraps round to another character, or drops the attribute.",
       Departs::Gumbo,
       {"fuzz/corpus/html_links/long-numeric-reference"}},
      {"a-p-or-br-end-tag-in-svg-or-mathml",
       "<math></br><style>a{b:url(x.png)}</style></math><svg></p><link href=after.css>",
       "An end tag br or p in SVG or MathML ends the foreign content and is read again as "
       "HTML (HTML 13.2.6.5): the <style> and <link> that follow are HTML's. Gumbo keeps "
       "the foreign element open.",
       Departs::Gumbo,
       {}},
      {"an-empty-end-tag-in-mathml",
       "<math><mi></></mi><a href=x.htm>",
       "</> is no tag at all (HTML 13.2.5.7, end tag open state): after </mi> the <math> is "
       "still the current node and the <a> is MathML's, no link. Gumbo ends the MathML.",
       Departs::Gumbo,
       {}},
      {"an-end-tag-of-nothing-in-html-inside-mathml",
       "<math><mi><x></g><svg></math><link href=s.css>",
       "</g> in HTML content inside <mi> names nothing open and changes nothing, and so "
       "does </math> from the <svg> (HTML 13.2.6.4.7, any other end tag: both stop at the "
       "<mi>, which is special): the <link> is SVG's. After the </g>, gumbo lets </math> "
       "end the MathML and reads the <link> as HTML's.",
       Departs::Gumbo,
       {}},
      {"a-later-body-tag",
       "<p><a href=first.htm>text</a></p>\n<body background=late.png id=late>",
       "A <body> start tag in the body adds its attributes to the body element that is "
       "already open (HTML 13.2.6.4.7, \"in body\", a start tag \"body\"): in the tree they "
       "stand before the page's content, on the line of the first tag.",
       Departs::BothTrees,
       {}},
      {"fostered-out-of-a-table",
       "<table background=t.png>\n<a href=fostered.htm>f</a><tr><td>cell</table>",
       "Content in a table but outside its cells is put before the table (HTML 13.2.6.1, "
       "foster parenting): the tree has the link first.",
       Departs::BothTrees,
       {}},
      {"a-frame-outside-a-frameset",
       "<p>text<frame src=stray.htm></p>",
       "A <frame> start tag in the body is ignored (HTML 13.2.6.4.7, \"in body\"); the "
       "collector, which keeps no insertion mode, takes its src.",
       Departs::BothTrees,
       {}},
      {"a-link-in-a-select",
       "<select><option>one<a href=in-select.htm>s</a></select>",
       "In a <select> a start tag other than option, optgroup, hr, input, textarea, "
       "script and template is ignored (HTML 13.2.6.4.16, \"in select\"); the collector "
       "takes the link.",
       Departs::BothTrees,
       {"fuzz/corpus/html_links/misnested-and-unclosed"}},
      {"a-table-cell-outside-a-table",
       "<p>text<td background=cell.png id=cell>x</td><tr id=row><caption style='b:url(c.png)'>",
       "A start tag of a table's parts (td, th, tr, tbody, thead, tfoot, caption, col, "
       "colgroup) in the body is ignored (HTML 13.2.6.4.7, \"in body\"); the collector takes "
       "its attributes.",
       Departs::BothTrees,
       {}},
      {"a-form-in-a-form",
       "<form id=outer><form id=inner style='b:url(inner.png)'></form></form>",
       "A <form> start tag while a form is open is ignored (HTML 13.2.6.4.7, the form "
       "element pointer); the collector takes its attributes.",
       Departs::BothTrees,
       {}},
      {"content-before-a-frameset",
       "<x id=dropped><frameset><frame src=menu.htm></frameset>",
       "A <frameset> in a body that holds nothing that rules it out takes the body's place, "
       "with what was in it (HTML 13.2.6.4.7, a start tag \"frameset\"); the collector "
       "keeps what came before.",
       Departs::BothTrees,
       {}},
      {"a-formatting-element-rebuilt-around-mathml",
       "<foreignObject><a></foreignObject><math></a><![CDATA[><!--]]><img src=d.png>",
       "The tree builder opens again a formatting element that an end tag closed early "
       "(HTML 13.2.4.3, reconstruct the active formatting elements): the <a> stands around "
       "the <math>, </a> ends both, and <![CDATA[ is then a bogus comment. The collector "
       "keeps no list of formatting elements: the MathML is still open for it, the CDATA "
       "section ends at ]]> and the image is a link.",
       Departs::BothTrees,
       {}},
  };
  return differences;
}

// The path must be spelled just as in the table, below the source tree and with forward slashes:
// "fuzz/corpus/html_links/misnested-and-unclosed" finds the entry on a link in a select, while the
// same file under an absolute path finds nothing. It must not be null, since strcmp reads it. The
// caller does not own what is returned.
const DocumentedDifference* DifferenceShownOn(const char* path) {
  for (const DocumentedDifference& difference : DocumentedDifferences()) {
    for (const char* page : difference.ShownOn) {
      // strcmp compares the texts; == would compare the two pointers. The first match ends the
      // search, so a page named by two entries would give only the earlier one.
      if (std::strcmp(page, path) == 0) return &difference;
    }
  }
  // Reached for any page that is not listed, which is an ordinary outcome and no error; a caller
  // has to test for null before it reads Who or Reason.
  return nullptr;
}

}  // namespace veltrane
