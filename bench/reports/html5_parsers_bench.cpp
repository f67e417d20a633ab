// gumbo and libxml2's HTML parser, finding the links of the same pages: pages of
// the generated site (site_generator.h), and a page written as today's sites write them. Before
// the timings it prints which links each parser finds in that page and whether
// they agree, which is the other half of the choice between them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "html5/html_link_collector.h"
#include "libxml2_link_collector.h"
#include "site_generator.h"

namespace veltrane {
namespace {

constexpr int kPages = 1000;

const char kModernPage[] = R"(<!doctype html>
<html lang=en><head><meta charset=utf-8>
<base href='/docs/'>
<link rel=stylesheet href='css/site.css'>
<script src="/js/app.js"></script>
<script>document.write('<a href="script-text.htm">x</a>');</script>
</head><body>
<!-- <a href="commented.htm">old</a> -->
<nav><a href='page.htm?a=1&amp;b=2'>one</a> <A HREF=UPPER.HTM>two</A></nav>
<picture><source srcset="/img/wide.webp 2x"><img src=narrow.png srcset="n-640.png 640w, n-1280.png 1280w"></picture>
<p>An &eacute;ntity <a href="caf&eacute;.htm">caf&eacute;</a> and a bare one <a href="q?x=1&copy=2">q</a>
<template><a href="inert.htm">inert</a></template>
<svg viewBox="0 0 10 10"><a href="svg.htm"><circle r=4 /></a></svg>
<table><tr><td><a href=cell.htm>cell</a><tr><td><iframe src=frame.htm></iframe></table>
<a href="unclosed.htm">unclosed <p>paragraph
<!--> an empty comment, closed at once <a href="after-empty-comment.htm">after</a>
<title><a href="in-title.htm">text, not a tag</a></title>
<a href="html5&sol;entity.htm">an entity HTML 4 did not have</a>
<a href=no-blank.htm title=x>ok</a><a href="next.htm"title="no blank between">ok</a>
</body></html>
)";

std::vector<std::string> SitePages() {
  std::vector<std::string> pages;
  const bench::SiteSpec spec = [] {
    bench::SiteSpec s;
    s.Pages = kPages;
    return s;
  }();
  for (int n = 0; n < kPages; ++n) pages.push_back(bench::PageText(spec, n));
  return pages;
}

void PrintLinks(const char* parser, const HtmlLinks& links) {
  std::printf("%s: base %s; links:", parser, links.HasBase ? links.BaseHref.c_str() : "(none)");
  for (const HtmlLink& link : links.Links()) {
    std::printf(" %.*s", static_cast<int>(link.Url.size()), link.Url.data());
  }
  std::printf("\n");
}

template <typename Collect>
void Parse(benchmark::State& state, Collect collect, bool modern) {
  const std::vector<std::string> pages =
      modern ? std::vector<std::string>(kPages, kModernPage) : SitePages();
  std::size_t bytes = 0;
  for (const std::string& page : pages) bytes += page.size();
  for (auto _ : state) {
    std::size_t links = 0;
    for (const std::string& page : pages) links += collect(page).Size();
    benchmark::DoNotOptimize(links);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void Gumbo(benchmark::State& state, bool modern) { Parse(state, CollectHtmlLinks, modern); }
void Libxml2(benchmark::State& state, bool modern) {
  Parse(state, bench::CollectHtmlLinksWithLibxml2, modern);
}

BENCHMARK_CAPTURE(Gumbo, site_pages, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Libxml2, site_pages, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Gumbo, modern_page, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Libxml2, modern_page, true)->Unit(benchmark::kMillisecond);

// A page that breaks the rules on every tag: 20,000 bold elements left open, then
// 20,000 paragraphs with a link each. Each tag is a parse error at a depth of
// thousands of open elements; beside it, a page of the same links written properly.
std::string BrokenPage(bool broken) {
  std::string page;
  for (int i = 0; i < 20000; ++i) page += broken ? "<b>" : "<b></b>";
  for (int i = 0; i < 20000; ++i) page += "<p><a href=p" + std::to_string(i) + ".htm>x</a>";
  return page;
}

void GumboPage(benchmark::State& state, bool broken) {
  const std::string page = BrokenPage(broken);
  for (auto _ : state) benchmark::DoNotOptimize(CollectHtmlLinks(page).Size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK_CAPTURE(GumboPage, proper, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GumboPage, broken, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrane

int main(int argc, char** argv) {
  using namespace veltrane;
  const HtmlLinks gumbo = CollectHtmlLinks(kModernPage);
  const HtmlLinks libxml2 = bench::CollectHtmlLinksWithLibxml2(kModernPage);
  PrintLinks("gumbo  ", gumbo);
  PrintLinks("libxml2", libxml2);
  const auto same_urls = [](const HtmlLinks& a, const HtmlLinks& b) {
    return std::equal(a.Links().begin(), a.Links().end(), b.Links().begin(), b.Links().end(),
                      [](const HtmlLink& x, const HtmlLink& y) { return x.Url == y.Url; });
  };
  std::printf("the parsers %s\n\n", same_urls(gumbo, libxml2) ? "agree" : "disagree");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
