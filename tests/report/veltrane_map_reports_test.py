"""Runs the built veltrane-map and checks its machine-readable maps and lists with
Python's own json and csv modules and with Graphviz.

The program is named by VELTRANE_MAP, the examples directory by VELTRANE_EXAMPLES.
"""

import csv
import io
import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest
from xml.etree import ElementTree

PROGRAM = os.environ.get("VELTRANE_MAP", "veltrane-map")
EXAMPLES = os.environ.get("VELTRANE_EXAMPLES", "examples")
COUNTS = re.compile(r"^(\d+) links, (\d+) missing, (\d+) circular, (\d+) offsite$", re.M)


def run(*args, check_exit=None):
    result = subprocess.run([PROGRAM, "--quiet", *args], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, timeout=120)
    if check_exit is not None and result.returncode != check_exit:
        raise AssertionError("exit %d, wanted %d: %r" % (result.returncode, check_exit,
                                                         result.stderr))
    return result


def counts_of(stderr):
    match = COUNTS.search(stderr.decode("utf-8", "surrogateescape"))
    assert match, stderr
    return dict(zip(("links", "missing", "circular", "offsite"), map(int, match.groups())))


def text_bytes(value):
    """The bytes of a JSON text as the map writes it: a string, or {"bytes": ...}."""
    if isinstance(value, dict):
        return value["bytes"].encode("latin-1")
    return value.encode("utf-8")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def generate_site(root, pages=300):
    """A site of `pages` pages in ten directories, each page linking to the next
    ones, to its directory's picture, to a missing page now and then, and offsite."""
    for n in range(pages):
        links = ['<A HREF="/d%d/p%d.htm">next</A>' % ((n + k) % 10, (n + k) % pages)
                 for k in (1, 7)]
        links.append('<IMG SRC="/d%d/pic.gif">' % (n % 10))
        if n % 50 == 0:
            links.append('<A HREF="/d%d/gone%d.htm">gone</A>' % (n % 10, n))
        if n % 30 == 0:
            links.append('<A HREF="http://other.example/x%d.htm">out</A>' % n)
        write(os.path.join(root, "d%d" % (n % 10), "p%d.htm" % n),
              "<HTML><BODY>\n%s\n</BODY></HTML>\n" % "\n".join(links))
    for d in range(10):
        write(os.path.join(root, "d%d" % d, "pic.gif"), b"GIF89a")
    write(os.path.join(root, "index.htm"), '<A HREF="/d0/p0.htm">start</A>\n')


class TempSite(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="veltrane-reports-")
        self.site = os.path.join(self.dir, "site")
        os.mkdir(self.site)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def page(self, name, text):
        write(os.path.join(self.site, name), text)


class Formats(TempSite):
    def sites(self, pages=300):
        generate_site(os.path.join(self.dir, "generated"), pages)
        return [(os.path.join(EXAMPLES, "site"), "www.example.test"),
                (os.path.join(self.dir, "generated"), "")]

    def test_json_parses_and_holds_every_node_of_the_counts_line(self):
        for site, host in self.sites():
            for mode in ([], ["--html5"]):
                with self.subTest(site=site, mode=mode):
                    result = run("--host", host, "--format", "json", *mode, site, check_exit=0)
                    subprocess.run(["python3", "-m", "json.tool"], input=result.stdout,
                                   stdout=subprocess.DEVNULL, check=True)
                    doc = json.loads(result.stdout)
                    counts = counts_of(result.stderr)
                    self.assertEqual(doc["counts"], counts)
                    nodes = doc["nodes"]
                    self.assertEqual(len(nodes), counts["links"])
                    self.assertEqual([n["number"] for n in nodes], list(range(len(nodes))))
                    self.assertIsNone(nodes[0]["parent"])
                    kinds = [n["kind"] for n in nodes]
                    self.assertEqual(kinds.count("missing"), counts["missing"])
                    self.assertEqual(kinds.count("circular"), counts["circular"])
                    self.assertEqual(kinds.count("offsite"), counts["offsite"])
                    for n in nodes[1:]:
                        self.assertEqual(nodes[n["parent"]]["depth"], n["depth"] - 1)
                    self.assertEqual(doc["options"]["html5"], bool(mode))

    def test_csv_round_trips_through_the_csv_module(self):
        for site, host in self.sites():
            with self.subTest(site=site):
                as_json = json.loads(run("--host", host, "--format", "json", site).stdout)
                result = run("--host", host, "--format", "csv", site, check_exit=0)
                self.assertIn(b"\r\n", result.stdout)
                rows = list(csv.DictReader(io.StringIO(result.stdout.decode("utf-8"),
                                                       newline="")))
                self.assertEqual(len(rows), counts_of(result.stderr)["links"])
                for row, node in zip(rows, as_json["nodes"]):
                    self.assertEqual(row["path"], node["path"])
                    self.assertEqual(row["kind"], node["kind"])
                    self.assertEqual(row["parent"], "" if node["parent"] is None
                                     else str(node["parent"]))
                    self.assertEqual(row["file_name"], node["file_name"] or "")
                # Writing the rows again gives the same bytes (RFC 4180, CR LF).
                again = io.StringIO(newline="")
                writer = csv.DictWriter(again, fieldnames=rows[0].keys(), lineterminator="\r\n")
                writer.writeheader()
                writer.writerows(rows)
                self.assertEqual(again.getvalue().encode("utf-8"), result.stdout)

    def test_dot_renders_with_graphviz_and_colours_the_kinds(self):
        # Graphviz lays out a few dozen pages quickly, not hundreds.
        for site, host in self.sites(pages=40):
            with self.subTest(site=site):
                result = run("--host", host, "--format", "dot", site, check_exit=0)
                svg = subprocess.run(["dot", "-Tsvg"], input=result.stdout,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                self.assertEqual(svg.returncode, 0, svg.stderr)
                self.assertEqual(svg.stderr, b"")
                self.assertIn(b"<svg", svg.stdout)
                edges = result.stdout.count(b" -> ")
                self.assertEqual(edges, counts_of(result.stderr)["links"] - 1)
                self.assertIn(b'color="#FF0000"', result.stdout)
                self.assertIn(b'color="#0000FF"', result.stdout)
                self.assertIn(b'[color="#008000"]', result.stdout)

    def test_formats_write_to_the_o_file(self):
        out = os.path.join(self.dir, "map.json")
        site = os.path.join(EXAMPLES, "site")
        result = run("--host", "www.example.test", "--format", "json", "-o", out, site,
                     check_exit=0)
        self.assertEqual(result.stdout, b"")
        with open(out, "rb") as f:
            self.assertEqual(len(json.load(f)["nodes"]), 20)
        bad = run("--format", "csv", "-o", os.path.join(self.dir, "no", "such.csv"), site)
        self.assertEqual(bad.returncode, 3)
        self.assertIn(b"Could not write the file", bad.stderr)

    def test_names_that_are_not_utf8_survive_and_are_told_apart(self):
        latin1 = b"caf\xe9.htm"
        utf8 = "café.htm".encode("utf-8")
        self.page("index.htm", b'<A HREF="' + latin1 + b'">1</A> <A HREF="' + utf8 +
                  b'">2</A> <A HREF="a,\xff.gif">3</A>\n')
        write(os.path.join(self.site.encode(), latin1), "<P>latin-1 name</P>")
        write(os.path.join(self.site.encode(), utf8), "<P>utf-8 name</P>")
        doc = json.loads(run("--format", "json", self.site, check_exit=0).stdout)
        paths = [n["path"] for n in doc["nodes"][1:]]
        self.assertEqual(paths[0], {"bytes": "caf\u00e9.htm"})
        self.assertEqual(paths[1], "café.htm")
        self.assertEqual([text_bytes(p) for p in paths], [latin1, utf8, b"a,\xff.gif"])
        self.assertEqual([n["kind"] for n in doc["nodes"][1:]],
                         ["ordinary", "ordinary", "missing"])
        raw = run("--format", "csv", self.site, check_exit=0).stdout
        rows = list(csv.DictReader(io.StringIO(raw.decode("utf-8", "surrogateescape"),
                                               newline="")))
        self.assertEqual([r["path"].encode("utf-8", "surrogateescape") for r in rows[1:]],
                         [latin1, utf8, b"a,\xff.gif"])
        self.assertEqual([r["valid_utf8"] for r in rows], ["true", "false", "true", "false"])
        dot = run("--format", "dot", self.site, check_exit=0).stdout
        svg = subprocess.run(["dot", "-Tsvg"], input=dot, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE)
        self.assertEqual(svg.returncode, 0, svg.stderr)
        self.assertIn(b"caf\\\\xe9.htm", dot)


    def test_dot_labels_show_names_graphviz_would_misread_as_they_are(self):
        # Graphviz decodes character entities in labels; a quote could end a label.
        names = ["x&amp;y.htm", "p&#945;q.htm", "r&y.htm", 'dq"];n0->n0[label="pwn.htm']
        self.page("index.htm", "".join("<a href='%s'>x</a>" % n.replace("&", "&amp;")
                                       for n in names))
        for name in names:
            self.page(name, "<P>here</P>\n")
        dot = run("--html5", "--format", "dot", self.site, check_exit=0).stdout
        svg = subprocess.run(["dot", "-Tsvg"], input=dot, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE)
        self.assertEqual(svg.returncode, 0, svg.stderr)
        texts = [t.text for t in ElementTree.fromstring(svg.stdout).iter(
            "{http://www.w3.org/2000/svg}text")]
        self.assertEqual(sorted(texts), sorted(["index.htm"] + names))


class Lists(TempSite):
    def build(self):
        """gone.htm is linked from three pages (twice from b.htm); Pics/Logo.GIF is
        linked as pics/logo.gif; two orphans, one in a subdirectory; a symbolic link
        loop, a link out of the site and a FIFO below the base directory."""
        self.page("index.htm", '<A HREF="a.htm">a</A> <A HREF="b.htm">b</A>\r\n'
                               '<A HREF="c.htm">c</A> <A HREF="gone.htm">g</A> '
                               '<IMG SRC="pics/logo.gif">\n')
        self.page("a.htm", '<A HREF="gone.htm">g</A>\n\n<A HREF="lost.htm">l</A>\n')
        self.page("b.htm", '<A HREF="gone.htm">g</A>\n<A HREF="gone.htm">again</A>\n')
        self.page("c.htm", '<A HREF="index.htm">home</A>\n')
        self.page("Pics/Logo.GIF", "GIF89a")
        self.page("old.htm", "<P>nothing links here</P>\n")
        self.page("drafts/new.htm", "<P>nor here</P>\n")
        os.symlink(".", os.path.join(self.site, "drafts", "loop"))
        os.symlink(self.dir, os.path.join(self.site, "outside"))
        write(os.path.join(self.dir, "above.htm"), "<P>above the base</P>\n")
        os.mkfifo(os.path.join(self.site, "pipe"))

    def test_missing_lists_each_target_once_most_linked_first(self):
        self.build()
        result = run("--missing", "--no-map", self.site, check_exit=0)
        err = result.stderr.decode()
        # Pages in walk order: a.htm and b.htm are read before index.htm's own link;
        # each with the line of its first link to the target.
        self.assertIn("  4 links  gone.htm\n        in a.htm:1\n        in b.htm:1\n"
                      "        in index.htm:2\n  1 link   lost.htm\n        in a.htm:3\n", err)
        self.assertIn("  pics/logo.gif  ->  Pics/Logo.GIF\n", err)
        doc = json.loads(run("--missing", "--format", "json", self.site, check_exit=0).stdout)
        self.assertEqual([(m["name"], m["links"], m["pages"]) for m in doc["missing"]],
                         [("gone.htm", 4, ["a.htm", "b.htm", "index.htm"]),
                          ("lost.htm", 1, ["a.htm"])])
        self.assertEqual([(f["page"], f["line"]) for f in doc["missing"][0]["from"]],
                         [("a.htm", 1), ("b.htm", 1), ("b.htm", 2), ("index.htm", 2)])
        self.assertEqual([(n["path"], n["line"]) for n in doc["nodes"][:3]],
                         [("index.htm", None), ("a.htm", 1), ("gone.htm", 1)])
        self.assertEqual(doc["did_you_mean"],
                         [{"written": "pics/logo.gif", "on_disk": "Pics/Logo.GIF", "links": 1}])
        logo = [n for n in doc["nodes"] if n["path"] == "pics/logo.gif"][0]
        self.assertEqual((logo["found_ignoring_case"], logo["name_on_disk"]),
                         (True, "Pics/Logo.GIF"))
        rows = list(csv.DictReader(io.StringIO(
            run("--format", "csv", self.site).stdout.decode(), newline="")))
        self.assertEqual([r["name_on_disk"] for r in rows if r["found_ignoring_case"] == "true"],
                         ["Pics/Logo.GIF"])
        self.assertEqual([(r["path"], r["line"]) for r in rows if r["parent"] == "0"],
                         [("a.htm", "1"), ("b.htm", "1"), ("c.htm", "2"), ("gone.htm", "2"),
                          ("pics/logo.gif", "2")])

    def test_orphans_are_the_regular_files_below_the_base_no_link_reached(self):
        self.build()
        result = subprocess.run([PROGRAM, "--quiet", "--orphans", "--no-map", self.site],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
        self.assertEqual(result.returncode, 0)
        self.assertIn("Orphans (files below the base directory that no link reaches): 2\n"
                      "  drafts/new.htm\n  old.htm\n", result.stderr.decode())
        doc = json.loads(run("--orphans", "--format", "json", self.site).stdout)
        self.assertEqual(doc["orphans"], ["drafts/new.htm", "old.htm"])
        self.assertNotIn("missing", doc)

    def test_fail_on_missing_exits_four_only_with_a_missing_link(self):
        self.build()
        out = os.path.join(self.dir, "map.txt")
        result = run("--fail-on-missing", "-o", out, self.site, check_exit=4)
        self.assertTrue(os.path.getsize(out) > 0, "the map is written first")
        self.assertEqual(counts_of(result.stderr)["missing"], 5)
        for name in ("gone.htm", "lost.htm"):
            self.page(name, "<P>here now</P>\n")
        run("--fail-on-missing", "--format", "json", self.site, check_exit=0)
        run("--fail-on-missing", "--html5", "--no-map", self.site, check_exit=0)
        os.remove(os.path.join(self.site, "index.htm"))
        run("--fail-on-missing", self.site, check_exit=1)

    def test_diff_names_links_broken_and_fixed_since_an_earlier_map(self):
        self.build()
        old = os.path.join(self.dir, "old.json")
        run("--format", "json", "-o", old, self.site, check_exit=0)
        self.page("lost.htm", "<P>found again</P>\n")
        os.remove(os.path.join(self.site, "c.htm"))
        result = run("--diff", old, "--no-map", self.site, check_exit=0)
        self.assertIn("Broken since %s: 1\n  index.htm -> c.htm\nFixed since %s: 1\n"
                      "  a.htm -> lost.htm\n" % (old, old), result.stderr.decode())
        doc = json.loads(run("--diff", old, "--format", "json", self.site).stdout)
        self.assertEqual(doc["diff"]["broken"], [{"page": "index.htm", "target": "c.htm"}])
        self.assertEqual(doc["diff"]["fixed"], [{"page": "a.htm", "target": "lost.htm"}])

    def test_diff_against_a_file_that_is_no_json_map_is_refused_before_the_crawl(self):
        self.page("index.htm", '<A HREF="a.htm">a</A>\n')
        bad = os.path.join(self.dir, "bad.json")
        for text in ('{"nodes": [', "[1, 2]", '{"nodes": [{"depth": 3}]}'):
            with self.subTest(text=text):
                write(bad, text)
                result = run("--diff", bad, self.site)
                self.assertEqual(result.returncode, 2)
                self.assertIn(b"is not a JSON map of veltrane-map", result.stderr)
                self.assertIsNone(COUNTS.search(result.stderr.decode()))
        for unreadable in (os.path.join(self.dir, "none.json"), self.dir):
            with self.subTest(unreadable=unreadable):
                result = run("--diff", unreadable, self.site)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(b"cannot read " + unreadable.encode(), result.stderr)


class Html5(TempSite):
    def test_finds_the_links_a_browser_follows_and_no_others(self):
        self.page("docs/index.htm", """<!doctype html>
<html><head>
<base href='/docs/guide/'>
<link rel=stylesheet href='css/site.css'>
<script src="/js/app.js"></script>
<script>document.write('<a href="script-text.htm">x</a>');</script>
<style>a[href="style.htm"] { color: red }</style>
</head><body>
<!-- <a href="commented.htm">old</a> -->
<a href='page.htm?a=1&amp;b=2'>single quotes, an entity</a>
<A HREF=UPPER.HTM>upper case, no quotes</A>
<img src="pic.png" srcset="pic-640.png 640w, pic-1280.png 1280w,pic,2x.png 2x">
<picture><source srcset="/img/wide.webp 2x"><img src=../narrow.png></picture>
<map><area href="../area.htm"></map>
<iframe src="//www.example.test/frame.htm"></iframe>
<a href="/top.htm">top</a> <a href="http://other.example/a/b.htm">away</a>
<a href="mailto:x@example.test">mail</a> <a href="javascript:void(0)">js</a>
<a href="caf&eacute;%20menu.htm">entity in a name</a>
<template><a href="template.htm">kept: the page's script may put it in</a></template>
<svg><a href="svg.htm"><text>svg</text></a></svg>
<!--> an empty comment ends at once; <a href="after.htm">after</a>
<title><a href="in-title.htm">text, not a tag</a></title>
</body></html>
""")
        result = run("--html5", "--host", "www.example.test", "--home", "docs/index.htm",
                     "--format", "json", self.site)
        doc = json.loads(result.stdout)
        got = [n["display_text"] for n in doc["nodes"] if n["depth"] == 1]
        self.assertEqual(got, [
            "docs\\guide\\css\\site.css",
            "js\\app.js",
            "docs\\guide\\page.htm?a=1&b=2",
            "docs\\guide\\UPPER.HTM",
            "docs\\guide\\pic.png",
            "docs\\guide\\pic-640.png",
            "docs\\guide\\pic-1280.png",
            "docs\\guide\\pic,2x.png",
            "img\\wide.webp",
            "docs\\narrow.png",
            "docs\\area.htm",
            "frame.htm",
            "top.htm",
            "http://other.example/a/b.htm",
            "docs\\guide\\café%20menu.htm",
            "docs\\guide\\template.htm",
            "docs\\guide\\svg.htm",
            "docs\\guide\\after.htm",
        ])

    def test_classic_and_html5_maps_of_a_plain_site_agree(self):
        self.page("index.htm", '<A HREF="a.htm">a</A> <IMG SRC="/pics/x.gif">'
                               '<A HREF="http://other.example/y.htm">y</A>\n')
        self.page("a.htm", '<A HREF="index.htm">home</A> <A HREF="sub/b.htm">b</A>\n')
        self.page("sub/b.htm", '<A HREF="/sub/c.htm">c</A> <A HREF="/a.htm">a</A>\n')
        self.page("pics/x.gif", "GIF89a")
        classic = json.loads(run("--host", "h", "--format", "json", self.site).stdout)
        html5 = json.loads(run("--host", "h", "--html5", "--format", "json", self.site).stdout)
        self.assertEqual(classic["counts"], html5["counts"])
        strip = lambda doc: [(n["depth"], n["kind"], n["path"]) for n in doc["nodes"]]
        # Classic keeps the slash of a relative word ("sub/b.htm"); compare as files.
        self.assertEqual([(d, k, p.replace("/", "\\")) for d, k, p in strip(classic)],
                         strip(html5))


class Anchors(TempSite):
    def build(self):
        """index.html points at names of its own (one standing after the link), of
        b.html (an <a name>, an id written percent-encoded, the top, the empty
        fragment) and at names nowhere; and into files that are not judged: a
        picture, a missing page and another host."""
        self.page("index.html",
                  '<a href="#later">1</a>\n'
                  '<a href="#gone">2</a>\n'
                  '<a href="b.html#x">3</a> <a href="b.html#nope">4</a>\n'
                  '<a href="b.html#caf%C3%A9">5</a> <a href="b.html#Top">6</a> '
                  '<a href="b.html#">7</a>\n'
                  '<a href="pic.png#x">8</a> <a href="gone.html#x">9</a> '
                  '<a href="http://other.test/p.html#x">10</a>\n'
                  '<p id="later">\n'
                  '<a href="b.html#nope">again</a>\n')
        self.page("b.html", '<a name="x"></a><p id="café"></p>')
        self.page("pic.png", "PNG")

    def test_missing_anchors_are_listed_counted_and_in_the_json_map(self):
        self.build()
        err = run("--html5", "--check-anchors", "--missing", "--no-map", self.site,
                  check_exit=0).stderr.decode()
        lines = err.split("\n")
        self.assertTrue(COUNTS.match(lines[0]), err)
        self.assertEqual(lines[1], "3 missing anchors")
        self.assertIn("Missing anchors, most linked first:\n"
                      "  2 links  b.html#nope\n        in index.html:3\n"
                      "  1 link   index.html#gone  (written #gone)\n        in index.html:2\n",
                      err)
        self.assertIn("  1 link   gone.html  (written gone.html#x)\n        in index.html:5\n",
                      err)
        doc = json.loads(run("--html5", "--check-anchors", "--format", "json", self.site,
                             check_exit=0).stdout)
        self.assertEqual([(a["page"], a["fragment"], a["links"],
                           [(f["page"], f["line"]) for f in a["from"]])
                          for a in doc["missing_anchors"]],
                         [("b.html", "nope", 2, [("index.html", 3), ("index.html", 7)]),
                          ("index.html", "gone", 1, [("index.html", 2)])])
        flagged = sorted(n["line"] for n in doc["nodes"] if n["missing_anchor"])
        self.assertEqual(flagged, [2, 3, 7])
        self.assertNotIn("missing_anchor", json.loads(
            run("--html5", "--format", "json", self.site).stdout)["nodes"][0])

    def test_a_missing_anchor_fails_the_run_with_fail_on_missing(self):
        self.page("index.html", '<a href="b.html#x">x</a> <a href="b.html#y">y</a>\n')
        self.page("b.html", '<p id="x">')
        result = run("--html5", "--check-anchors", "--fail-on-missing", "--no-map", self.site,
                     check_exit=4)
        self.assertEqual(result.stderr.decode().split("\n")[1], "1 missing anchor")
        self.page("b.html", '<p id="x"><p id="y">')
        run("--html5", "--check-anchors", "--fail-on-missing", "--no-map", self.site,
            check_exit=0)

    def test_check_anchors_needs_html5(self):
        self.build()
        result = run("--check-anchors", self.site, check_exit=2)
        self.assertIn(b"--check-anchors needs --html5", result.stderr)


class Directories(TempSite):
    def build(self):
        self.page("index.html", '<A HREF="docs/">d</A> <A HREF="docs">d</A> '
                                '<A HREF="empty/">e</A> <A HREF="old/">o</A>\n')
        self.page("docs/index.html", '<A HREF="page.html">p</A>\n')
        self.page("docs/page.html", "")
        self.page("old/index.htm", "")
        os.mkdir(os.path.join(self.site, "empty"))

    def kinds(self, *args):
        doc = json.loads(run("--format", "json", *args, self.site, check_exit=0).stdout)
        return [(n["depth"], n["kind"], n["path"]) for n in doc["nodes"]]

    def test_a_directory_is_served_by_its_index_page(self):
        self.build()
        served = [(0, "ordinary", "index.html"), (1, "ordinary", "docs\\"),
                  (2, "ordinary", "docs\\page.html"), (1, "circular", "docs"),
                  (1, "missing", "empty\\"), (1, "ordinary", "old\\")]
        unserved = [(0, "ordinary", "index.html"), (1, "missing", "docs\\"),
                    (1, "missing", "docs"), (1, "missing", "empty\\"), (1, "missing", "old\\")]
        for args, nodes in [(["--html5"], served),
                            (["--html5", "--index-files", ""], unserved),
                            (["--html5", "--index-files", "index.html"], served[:5] +
                             [(1, "missing", "old\\")])]:
            with self.subTest(args=args):
                self.assertEqual(self.kinds(*args), nodes)
        # An index file is read as a page whatever its name.
        self.page("docs/start.php", '<a href="page.html">p</a>\n')
        self.assertEqual(self.kinds("--html5", "--index-files", "start.php")[:3],
                         served[:3])
        # The classic scanner tries no index file unless it is given some; "docs/"
        # and "docs" are one directory and so one page.
        links = lambda nodes: [(k, p) for d, k, p in nodes if d == 1]
        self.assertEqual(links(self.kinds()), [("missing", "docs/"), ("missing", "docs"),
                                               ("missing", "empty/"), ("missing", "old/")])
        self.assertEqual([k for k, _ in links(self.kinds("--index-files", "index.htm,index.html"))],
                         ["ordinary", "circular", "missing", "ordinary"])

    def test_lists_name_files_below_the_base_with_the_line_and_at_most_five_pages(self):
        for n in range(7):
            self.page("p%d.html" % n, "\n" * n + '<a href="/gone%20file.html">g</a>\n')
        self.page("index.html", "".join('<a href="p%d.html">%d</a>\n' % (n, n)
                                        for n in range(7)) + '<a href="sub/">s</a>\n')
        self.page("sub/index.html", '<a href="../gone%20file.html">g</a>\n')
        err = run("--html5", "--missing", "--no-map", self.site, check_exit=0).stderr.decode()
        self.assertIn("  8 links  gone file.html  (written /gone%20file.html)\n"
                      "        in p0.html:1\n        in p1.html:2\n        in p2.html:3\n"
                      "        in p3.html:4\n        in p4.html:5\n        and 3 more pages\n", err)
        doc = json.loads(run("--html5", "--missing", "--format", "json", self.site).stdout)
        self.assertEqual([f["page"] for f in doc["missing"][0]["from"]],
                         ["p%d.html" % n for n in range(7)] + ["sub/"])
        self.assertEqual(doc["missing"][0]["name"], "gone file.html")


class Naming(TempSite):
    """Every report names a page or a target below BASE_DIR with "/" and without
    fragment or query; the links carry their fragments and how they were written."""

    def build(self):
        self.page("index.html", '<a href="sub/p.html#a">p</a>\n'
                                '<a href="sub/gone.html#x">x</a> <a href="sub/gone.html#y">y</a>\n'
                                '<a href="sub/gone.html?q=1">q</a>\n<a href="Sub/P.html#b">c</a>\n')
        self.page("sub/p.html", '<p id=b>\n<a href="../../above.html">u</a>\n'
                                '<a href="../gone%202.html">g</a>\n')

    def test_json_names_pages_and_targets_as_the_file_system_knows_them(self):
        self.build()
        doc = json.loads(run("--html5", "--missing", "--check-anchors", "--format", "json",
                             self.site, check_exit=0).stdout)
        self.assertEqual(doc["format"], "veltrane-map 2")
        gone = doc["missing"][0]
        self.assertEqual((gone["name"], gone["links"], gone["pages"]),
                         ("sub/gone.html", 3, ["index.html"]))
        self.assertNotIn("path", gone)
        self.assertEqual([(f["page"], f["line"], f["fragment"], f["written"], f["above_base"])
                          for f in gone["from"]],
                         [("index.html", 2, "x", "sub/gone.html#x", False),
                          ("index.html", 2, "y", "sub/gone.html#y", False),
                          ("index.html", 3, None, "sub/gone.html?q=1", False)])
        by_name = {m["name"]: m for m in doc["missing"]}
        self.assertEqual([(f["page"], f["written"], f["above_base"])
                          for f in by_name["above.html"]["from"]],
                         [("sub/p.html", "../../above.html", True)])
        self.assertEqual(by_name["gone 2.html"]["from"][0]["written"], "../gone%202.html")
        self.assertEqual(doc["did_you_mean"],
                         [{"written": "Sub/P.html", "on_disk": "sub/p.html", "links": 1}])
        self.assertEqual([(a["page"], a["fragment"], a["links"],
                           [(f["page"], f["fragment"]) for f in a["from"]])
                          for a in doc["missing_anchors"]],
                         [("sub/p.html", "a", 1, [("index.html", "a")])])
        self.assertNotIn("path", doc["missing_anchors"][0])

    def test_the_list_shows_the_link_as_written_and_says_when_it_climbed_above_base_dir(self):
        self.build()
        err = run("--html5", "--missing", "--no-map", self.site, check_exit=0).stderr.decode()
        self.assertIn("  3 links  sub/gone.html  (written sub/gone.html#x)\n", err)
        self.assertIn("  1 link   above.html  (written ../../above.html, above BASE_DIR)\n"
                      "        in sub/p.html:2\n", err)
        self.assertIn("  1 link   gone 2.html  (written ../gone%202.html)\n", err)
        self.assertIn("  Sub/P.html  ->  sub/p.html\n", err)
        # One of five missing links climbed: more than a tenth.
        self.assertIn("1 of 5 missing links climb above BASE_DIR: try its parent, %s\n"
                      % self.dir, err)
        # The classic scanner reads the link behind its page's directory.
        self.page("classic.htm", '<A HREF="../up.htm">u</A> <A HREF="gone.htm">g</A>\n'
                                 '<A HREF="x.htm">x</A>\n')
        err = run("--home", "classic.htm", "--missing", "--no-map", self.site,
                  check_exit=0).stderr.decode()
        self.assertIn("  1 link   ../up.htm  (above BASE_DIR)\n", err)
        doc = json.loads(run("--home", "classic.htm", "--missing", "--format", "json",
                             self.site, check_exit=0).stdout)
        self.assertEqual([(m["name"], m["from"][0]["written"], m["from"][0]["above_base"])
                          for m in doc["missing"]],
                         [("../up.htm", None, True), ("gone.htm", None, False),
                          ("x.htm", None, False)])
        self.assertIn("1 of 3 missing links climb above BASE_DIR", err)

    def test_index_pages_and_stylesheets_are_read_again_for_their_written_links(self):
        # The written forms come from the pages themselves, read again after the
        # crawl: a directory's index page and a stylesheet are read as the crawl read them.
        self.page("index.html", '<a href="docs">d</a> <link rel=stylesheet href="s/site.css">\n'
                                '<a href="ok.html">o</a> <a href="http://other.test/x">x</a>\n'
                                '<a href="./lost.html">l</a>\n')
        self.page("ok.html", "")
        self.page("docs/index.html", '<a href="../ok.html">o</a>\n<a href="gone.html#z">g</a>\n')
        self.page("s/site.css", "body { background: url( '../img/none.png' ) }\n")
        doc = json.loads(run("--html5", "--missing", "--format", "json", self.site,
                             check_exit=0).stdout)
        self.assertEqual({m["name"]: [(f["page"], f["written"]) for f in m["from"]]
                          for m in doc["missing"]},
                         {"docs/gone.html": [("docs", "gone.html#z")],
                          "img/none.png": [("s/site.css", "../img/none.png")],
                          "lost.html": [("index.html", "./lost.html")]})

    def test_no_parent_hint_when_a_tenth_or_fewer_climb(self):
        self.page("index.html", "".join('<a href="gone%d.html">g</a>\n' % n for n in range(9))
                  + '<a href="../up.html">u</a>\n')
        err = run("--html5", "--missing", "--no-map", self.site, check_exit=0).stderr.decode()
        self.assertIn("(written ../up.html, above BASE_DIR)", err)
        self.assertNotIn("climb above BASE_DIR", err)

    def test_diff_names_pages_and_targets_without_fragments(self):
        self.build()
        old = os.path.join(self.dir, "old.json")
        with open(old, "wb") as f:
            f.write(run("--html5", "--format", "json", self.site, check_exit=0).stdout)
        self.page("index.html", '<a href="sub/p.html#a">p</a>\n<a href="new.html#n">n</a>\n')
        doc = json.loads(run("--html5", "--diff", old, "--format", "json", self.site,
                             check_exit=0).stdout)
        self.assertEqual(doc["diff"]["broken"], [{"page": "index.html", "target": "new.html"}])
        self.assertEqual(doc["diff"]["fixed"], [{"page": "index.html", "target": "sub/gone.html"}])
        err = run("--html5", "--diff", old, "--no-map", self.site, check_exit=0).stderr.decode()
        self.assertIn("Broken since %s: 1\n  index.html -> new.html\n" % old, err)

    def test_orphans_group_a_directory_none_of_whose_files_is_reached(self):
        self.page("index.html", '<a href="docs/a.html">a</a>\n')
        self.page("docs/a.html", "")
        self.page("docs/b.html", "")
        for n in range(1234):
            self.page("api/%s/c%d.html" % ("pkg" if n % 2 else "x", n), "")
        self.page("lone/only.html", "")
        err = run("--html5", "--orphans", "--no-map", self.site, check_exit=0).stderr.decode()
        self.assertIn("Orphans (files below the base directory that no link reaches): 1236\n"
                      "  api/ (1,234 files)\n  docs/b.html\n  lone/only.html\n", err)
        doc = json.loads(run("--html5", "--orphans", "--format", "json", self.site,
                             check_exit=0).stdout)
        self.assertEqual(len(doc["orphans"]), 1236)
        self.assertEqual(doc["orphans"][-2:], ["docs/b.html", "lone/only.html"])


class CiChecks(TempSite):
    """What people run in CI and editors: excludes, failing on new links only, a
    case-sensitive reading, problem lines and the JUnit report."""

    def build(self):
        self.page("index.htm", '<A HREF="a.htm">a</A>\n<A HREF="private/p.htm">p</A>\n'
                               '<A HREF="gone.htm">g</A> <A HREF="Pics/Logo.gif">l</A>\n'
                               '<A HREF="big.pdf">pdf</A> <A HREF="http://other.test/x">o</A>\n')
        self.page("a.htm", '<A HREF="gone.htm">g</A>\n<A HREF="lost.htm">l</A>\n')
        self.page("private/p.htm", '<A HREF="secret-missing.htm">s</A>\n')
        self.page("pics/logo.gif", "GIF89a")

    def test_excluded_links_are_recorded_never_missing_and_counted_apart(self):
        self.build()
        args = ("--exclude", "^private/", "--exclude", r"\.pdf$", "--exclude", "other\\.test")
        result = run(*args, "--format", "json", self.site, check_exit=0)
        self.assertEqual(result.stderr.decode(),
                         "9 links, 3 missing, 0 circular, 0 offsite, 3 excluded\n")
        doc = json.loads(result.stdout)
        self.assertEqual(doc["counts"], {"links": 9, "missing": 3, "circular": 0, "offsite": 0,
                                         "excluded": 3})
        excluded = [n["path"] for n in doc["nodes"] if n["kind"] == "excluded"]
        self.assertEqual(excluded, ["private/p.htm", "big.pdf", "x"])
        self.assertNotIn("secret-missing.htm", [n["path"] for n in doc["nodes"]],
                         "an excluded page is not read")
        rows = list(csv.DictReader(io.StringIO(
            run(*args, "--format", "csv", self.site).stdout.decode(), newline="")))
        self.assertEqual([r["kind"] for r in rows].count("excluded"), 3)
        plain = run("--format", "json", self.site, check_exit=0)
        self.assertNotIn("excluded", json.loads(plain.stdout)["counts"])
        self.assertEqual(plain.stderr.decode(), "10 links, 5 missing, 0 circular, 1 offsite\n")

    def test_exclude_file_takes_a_pattern_a_line_and_names_a_bad_one(self):
        self.build()
        patterns = os.path.join(self.dir, "exclude.txt")
        write(patterns, "# what the CI leaves alone\r\n\n^private/\r\n   \n\\.pdf$\n")
        result = run("--exclude-file", patterns, "--no-map", self.site, check_exit=0)
        self.assertEqual(result.stderr.decode(),
                         "9 links, 3 missing, 0 circular, 1 offsite, 2 excluded\n")
        write(patterns, "^private/\n(unclosed\n")
        result = run("--exclude-file", patterns, "--no-map", self.site, check_exit=2)
        self.assertRegex(result.stderr.decode(),
                         r"^veltrane-map: .*exclude.txt:2: \(unclosed is not a regular expression")
        result = run("--exclude", "[", self.site, check_exit=2)
        self.assertIn(b"--exclude [ is not a regular expression", result.stderr)
        self.assertIn(b"Try 'veltrane-map --help'", result.stderr)
        run("--exclude-file", os.path.join(self.dir, "none.txt"), self.site, check_exit=2)

    def test_fail_on_new_fails_only_for_links_missing_now_and_not_then(self):
        self.build()
        old = os.path.join(self.dir, "old.json")
        run("--format", "json", "-o", old, self.site, check_exit=0)
        result = run("--diff", old, "--fail-on-new", "--no-map", self.site, check_exit=0)
        self.assertNotIn(b"Warning", result.stderr)
        self.page("a.htm", '<A HREF="gone.htm">g</A>\n<A HREF="new-gone.htm">n</A>\n')
        run("--diff", old, "--fail-on-new", "--no-map", self.site, check_exit=4)
        run("--diff", old, "--no-map", self.site, check_exit=0)
        result = run("--diff", old, "--fail-on-new", "--html5", "--home", "a.htm", "--no-map",
                     self.site, check_exit=4)
        self.assertIn(b"Warning: " + old.encode() + b" was made by another run (home page "
                      b"index.htm, without --html5): links may differ for that alone\n",
                      result.stderr)
        run("--fail-on-new", self.site, check_exit=2)

    def test_case_sensitive_makes_a_case_only_match_missing(self):
        self.build()
        run("--exclude", ".", "--fail-on-missing", "--no-map", self.site, check_exit=0)
        self.page("gone.htm", "")
        self.page("lost.htm", "")
        shutil.rmtree(os.path.join(self.site, "private"))
        os.remove(os.path.join(self.site, "index.htm"))
        self.page("index.htm", '<A HREF="a.htm">a</A> <A HREF="Pics/Logo.gif">l</A>\n')
        run("--fail-on-missing", "--no-map", self.site, check_exit=0)
        result = run("--case-sensitive", "--fail-on-missing", "--missing", "--no-map", self.site,
                     check_exit=4)
        self.assertIn(b"1 link   Pics/Logo.gif\n        in index.htm:1\n", result.stderr)

    def test_problems_are_one_a_line_and_the_junit_report_parses(self):
        self.build()
        self.page("x&<y>.htm", '<A HREF="gone.htm">g</A>\n')
        self.page("index.htm", open(os.path.join(self.site, "index.htm")).read()
                  + '<A HREF="x&amp;&lt;y&gt;.htm">odd</A>\n')
        report = os.path.join(self.dir, "report.xml")
        result = run("--html5", "--problems", "--junit", report, "--no-map", self.site,
                     check_exit=0)
        lines = [l for l in result.stderr.decode().splitlines() if ": " in l]
        self.assertEqual(lines, [
            "a.htm:1: missing link gone.htm",
            "a.htm:2: missing link lost.htm",
            "index.htm:3: missing link gone.htm",
            "index.htm:3: case-only match Pics/Logo.gif (on disk pics/logo.gif)",
            "index.htm:4: missing link big.pdf",
            "private/p.htm:1: missing link private/secret-missing.htm",
            "x&<y>.htm:1: missing link gone.htm",
        ])
        suites = ElementTree.parse(report).getroot()
        self.assertEqual(suites.tag, "testsuites")
        cases = suites.findall("./testsuite/testcase")
        self.assertEqual([c.get("name") for c in cases],
                         ["index.htm", "a.htm", "private/p.htm", "x&<y>.htm"])
        failures = {c.get("name"): [f.get("message") for f in c.findall("failure")]
                    for c in cases}
        self.assertEqual(failures["a.htm"], lines[:2])
        self.assertEqual(failures["x&<y>.htm"], [lines[-1]])
        self.assertEqual(suites.find("testsuite").get("failures"), "7")
        self.assertEqual(suites.find("testsuite").get("tests"), "4")
        run("--junit", self.dir, "--no-map", self.site, check_exit=3)

    def test_a_junit_reader_reads_the_report(self):
        try:
            from junitparser import JUnitXml
        except ImportError:
            self.skipTest("junitparser is not installed")
        self.build()
        report = os.path.join(self.dir, "report.xml")
        run("--junit", report, "--no-map", self.site, check_exit=0)
        suites = list(JUnitXml.fromfile(report))
        self.assertEqual(len(suites), 1)
        cases = {case.name: [(r.type, r.message) for r in case.result] for case in suites[0]}
        self.assertEqual(cases["a.htm"], [("missing link", "a.htm:1: missing link gone.htm"),
                                          ("missing link", "a.htm:2: missing link lost.htm")])
        self.assertEqual(suites[0].failures, 6)


if __name__ == "__main__":
    unittest.main()
