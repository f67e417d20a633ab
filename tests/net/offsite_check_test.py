#!/usr/bin/env python3
"""veltrane-map --check-offsite against a server of our own on loopback addresses
(offsite_server.py): what each kind of answer is taken for, the limits it keeps,
the cache, Ctrl+C, and that without the option nothing is asked.

Usage: offsite_check_test.py PROGRAM [unittest arguments]
"""

import csv
import io
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = None
HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "offsite_server.py")

HTTP = "127.0.0.2"       # most routes
HTTPS = "127.0.0.3"      # HTTPS with the certificate the check is given
SECOND = "127.0.0.4"     # a second plain host
UNTRUSTED = "127.0.0.5"  # HTTPS with a certificate nobody trusts
REFUSING = "127.0.0.6"   # a port that refuses connections
LOCAL = "127.0.0.1"      # reached by the name localhost, which resolves without DNS
# The routes whose client goes before the answer's end (the server's count of open
# connections may lag there), each address with no other route.
HUGE = "127.0.0.7"
SLOW = "127.0.0.8"

# Every generous bound on time in these tests.
RUN_TIMEOUT = 60


def environment():
    """The program's environment: no proxy between it and the loopback server."""
    env = {k: v for k, v in os.environ.items() if "proxy" not in k.lower()}
    env["NO_PROXY"] = "*"
    env["no_proxy"] = "*"
    return env


def make_certificate(directory, address):
    cert = os.path.join(directory, address + ".crt")
    key = os.path.join(directory, address + ".key")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                    "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "2", "-subj", "/CN=" + address, "-addext",
                    "subjectAltName=IP:" + address],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


class Server:
    """offsite_server.py, running until stop(), which returns its report."""

    def __init__(self, directory):
        self.directory = directory
        self.report_file = os.path.join(directory, "report.json")
        self.log_file = os.path.join(directory, "live.log")
        for name in (self.report_file, self.log_file):
            if os.path.exists(name):
                os.remove(name)
        https = []
        for address in (HTTPS, UNTRUSTED):
            cert, key = make_certificate(directory, address)
            https += ["--https", "%s,%s,%s" % (address, cert, key)]
        self.ca_file = os.path.join(directory, HTTPS + ".crt")
        self.process = subprocess.Popen(
            [sys.executable, SERVER, "--report", self.report_file, "--log", self.log_file,
             "--http", HTTP, "--http", SECOND, "--http", LOCAL, "--http", HUGE, "--http", SLOW,
             "--refuse", REFUSING] + https,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.origins = json.loads(self.process.stdout.readline())

    def url(self, address, path):
        if address == LOCAL:
            return self.origins[address].replace(LOCAL, "localhost") + path
        return self.origins[address] + path

    def requests_so_far(self):
        if not os.path.exists(self.log_file):
            return []
        with open(self.log_file) as log:
            return [json.loads(line) for line in log if line.endswith("\n")]

    def stop(self):
        self.process.stdin.close()
        self.process.wait(timeout=RUN_TIMEOUT)
        self.process.stdout.close()
        with open(self.report_file) as report:
            return json.load(report)


def write_site(directory, pages):
    """pages: {name: [href, ...]}; the first is the home page."""
    site = os.path.join(directory, "site")
    os.makedirs(site, exist_ok=True)
    for name, hrefs in pages.items():
        with open(os.path.join(site, name), "w") as page:
            page.write("<html><body>\n")
            for href in hrefs:
                page.write('<A HREF="%s">link</A>\n' % href)
            page.write("</body></html>\n")
    return site


def run(args, **kwargs):
    return subprocess.run([PROGRAM] + args, capture_output=True, text=True, env=environment(),
                          timeout=RUN_TIMEOUT, **kwargs)


def offsite_nodes(document):
    """The offsite_check of each offsite node, by its url."""
    return {node["url"]: node["offsite_check"] for node in document["nodes"]
            if node["kind"] == "offsite"}


def paths_asked(report, address=None):
    counts = {}
    for request in report["requests"]:
        if address is None or request["address"] == address:
            counts[request["path"]] = counts.get(request["path"], 0) + 1
    return counts


class OffsiteCheckTest(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.dir = self.temp.name
        self.server = Server(self.dir)
        self.report = None

    def tearDown(self):
        if self.report is None:
            self.server.stop()
        self.temp.cleanup()

    def stop(self):
        self.report = self.server.stop()
        return self.report

    def test_each_kind_of_answer(self):
        s = self.server
        # name: (address, path or whole URL, kind, status or reason, final path, requests)
        # `requests` is how often each path the address asks is asked: the first
        # request and only the retries and redirects its case names.
        cases = {
            "ok": (HTTP, "/status/200", "ok", 200, None, {"/status/200": 1}),
            "no-content": (HTTP, "/status/204", "ok", 204, None, {"/status/204": 1}),
            "not-found": (HTTP, "/status/404", "broken", "404", None, {"/status/404": 1}),
            "gone": (HTTP, "/status/410", "broken", "410", None, {"/status/410": 1}),
            "server-error-after-retry": (HTTP, "/status/500", "broken", "500", None,
                                         {"/status/500": 2}),
            "teapot": (HTTP, "/status/418", "broken", "418", None, {"/status/418": 1}),
            "flaky-then-ok": (HTTP, "/flaky/one", "ok", 200, None, {"/flaky/one": 2}),
            "bot-wall": (HTTP, "/cf", "unchecked", "bot wall", None, {"/cf": 1}),
            "bot-wall-999": (HTTP, "/status/999", "unchecked", "bot wall", None,
                             {"/status/999": 1}),
            "found": (HTTP, "/redirect/302?to=/status/200?r=302", "redirected", 200,
                      s.url(HTTP, "/status/200?r=302"),
                      {"/redirect/302?to=/status/200?r=302": 1, "/status/200?r=302": 1}),
            "permanent-308": (HTTP, "/redirect/308?to=/status/200?r=308", "redirected", 200,
                              s.url(HTTP, "/status/200?r=308"),
                              {"/redirect/308?to=/status/200?r=308": 1,
                               "/status/200?r=308": 1}),
            "chain-of-301": (HTTP, "/chain/3?c", "redirected", 200, s.url(HTTP, "/chain/0?c"),
                             {"/chain/3?c": 1, "/chain/2?c": 1, "/chain/1?c": 1,
                              "/chain/0?c": 1}),
            "too-many-redirects": (HTTP, "/chain/11?t", "broken", "too many redirects", None,
                                   dict(("/chain/%d?t" % n, 1) for n in range(1, 12))),
            "redirect-loop": (HTTP, "/loop/a?l", "broken", "redirect loop", None,
                              {"/loop/a?l": 1, "/loop/b?l": 1}),
            "to-another-host": (HTTP, "/redirect/302?to=%s" % s.url(HTTPS, "/status/200?r=x"),
                                "redirected", 200, s.url(HTTPS, "/status/200?r=x"),
                                {"/redirect/302?to=%s" % s.url(HTTPS, "/status/200?r=x"): 1}),
            "slow-past-timeout": (SLOW, "/slow/30", "unchecked", "timeout", None,
                                  {"/slow/30": 2}),
            "reset": (HTTP, "/reset", "unchecked", "reset", None, {"/reset": 2}),
            "huge-body": (HUGE, "/huge", "ok", 200, None, {"/huge": 1}),
            "rate-limited-then-ok": (SECOND, "/429/a?after=1", "ok", 200, None,
                                     {"/429/a?after=1": 2}),
            "rate-limited-too-long": (HTTP, "/429/b?after=120", "unchecked", "rate limited",
                                      None, {"/429/b?after=120": 1}),
            "https": (HTTPS, "/status/200", "ok", 200, None, {"/status/200": 1}),
            "tls-failure": (UNTRUSTED, "/status/200", "unchecked", "TLS failure", None, {}),
            "refused": (REFUSING, "/status/200", "unchecked", "refused", None, {}),
            "excluded": (HTTP, "/status/200?excluded", "unchecked", "excluded", None, {}),
            "host-name": (LOCAL, "/status/200?named", "ok", 200, None, {"/status/200?named": 1}),
            # A name under .invalid never resolves, whatever else does.
            "no-such-host": (None, "http://nowhere.invalid/x", "broken",
                             "does not resolve", None, {}),
        }
        urls = {}
        for name, (address, path, *_rest) in cases.items():
            urls[name] = path if address is None else s.url(address, path)
        hrefs = list(urls.values())
        # The same address from a second page and with a fragment is asked once.
        site = write_site(self.dir, {"index.html": hrefs + [urls["ok"] + "#part"],
                                     "second.html": [urls["ok"], urls["not-found"]]})
        with open(os.path.join(site, "index.html"), "a") as page:
            page.write('<a href="second.html">second</a>\n')
        result = run(["--html5", "--host", "site.test", "--format", "json", "--missing",
                      "--check-offsite", "--offsite-timeout", "3", "--offsite-retries", "1",
                      "--offsite-per-host", "3", "--offsite-ca-file", s.ca_file,
                      "--offsite-exclude", "excluded$", "--fail-on-offsite", site])
        report = self.stop()
        self.assertEqual(result.returncode, 6, result.stderr)
        document = json.loads(result.stdout)
        checks = offsite_nodes(document)
        for name, (address, path, kind, status, final, requests) in cases.items():
            with self.subTest(name):
                check = checks[urls[name]]
                self.assertEqual(check["kind"], kind)
                if isinstance(status, int):
                    self.assertEqual(check["status"], status)
                else:
                    self.assertTrue(check["reason"] == status or str(check["status"]) == status,
                                    check)
                self.assertEqual(check["final_url"], final)
                self.assertEqual(check["permanent"], name in ("permanent-308", "chain-of-301",
                                                             "too-many-redirects"))
                self.assertFalse(check["cached"])
                if address is not None:
                    asked = paths_asked(report, address)
                    for asked_path, times in requests.items():
                        self.assertEqual(asked.get(asked_path, 0), times, asked_path)
        # Nothing asked beyond what the cases name.
        named = {}
        for (address, _path, _kind, _status, _final, requests) in cases.values():
            for asked_path, times in requests.items():
                named[(address, asked_path)] = named.get((address, asked_path), 0) + times
        named[(HTTPS, "/status/200?r=x")] = 1
        asked = {}
        for request in report["requests"]:
            key = (request["address"], request["path"])
            asked[key] = asked.get(key, 0) + 1
        self.assertEqual(asked, named)
        for address, peak in report["peak"].items():
            self.assertLessEqual(peak, 3, address)
        self.assertTrue(all(r["user_agent"].startswith("veltrane-map/")
                            for r in report["requests"]))
        # The retry after a 429 comes no sooner than its Retry-After.
        times = [r["t"] for r in report["requests"] if r["path"] == "/429/a?after=1"]
        self.assertGreaterEqual(times[1] - times[0], 1.0)
        counts = document["counts"]
        kinds = [c[2] for c in cases.values()]
        self.assertEqual(counts["offsite_ok"] + counts["offsite_redirected"],
                         kinds.count("ok") + kinds.count("redirected"))
        self.assertEqual(counts["offsite_broken"], kinds.count("broken"))
        self.assertEqual(counts["offsite_unchecked"], kinds.count("unchecked"))
        self.assertIn("%d offsite addresses checked: %d ok, %d redirected, %d broken, "
                      "%d unchecked" % (len(cases), kinds.count("ok"), kinds.count("redirected"),
                                        kinds.count("broken"), kinds.count("unchecked")),
                      result.stderr)
        self.assertIn("Broken offsite links, most linked first:\n  2 links  %s  404\n"
                      "        in index.html:" % urls["not-found"], result.stderr)
        self.assertIn("Redirected offsite links, most linked first:\n", result.stderr)
        offsite = {entry["url"]: entry for entry in document["offsite"]}
        self.assertEqual([(hop["url"], hop["status"]) for hop in offsite[urls["chain-of-301"]]["hops"]],
                         [(s.url(HTTP, "/chain/%d?c" % n), 301) for n in (3, 2, 1)])
        self.assertEqual(offsite[urls["ok"]]["hops"], [])
        self.assertEqual(offsite[urls["ok"]]["links"], 3)
        self.assertEqual(offsite[urls["not-found"]]["pages"], ["index.html", "second.html"])

    def test_the_per_host_limit_holds(self):
        s = self.server
        hrefs = [s.url(SECOND, "/delay/150/%d" % n) for n in range(12)]
        hrefs += [s.url(HTTP, "/delay/150/%d" % n) for n in range(12)]
        site = write_site(self.dir, {"index.htm": hrefs})
        result = run(["--check-offsite", "--offsite-per-host", "2", "--no-map", site])
        report = self.stop()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("24 offsite addresses checked: 24 ok, 0 redirected, 0 broken, 0 unchecked",
                      result.stderr)
        self.assertEqual(len(report["requests"]), 24)
        self.assertLessEqual(report["peak"][SECOND], 2)
        self.assertLessEqual(report["peak"][HTTP], 2)

    def test_the_classic_scanner_keeps_the_port(self):
        s = self.server
        gone = s.url(HTTP, "/status/404")
        site = write_site(self.dir, {"index.htm": [gone, s.url(HTTP, "/status/200#frag"),
                                                   "missing.htm"]})
        result = run(["--format", "json", "--check-offsite", "--fail-on-offsite",
                      "--fail-on-missing", site])
        csv_result = run(["--format", "csv", "--check-offsite", site])
        texts = []
        for extra in ([], ["--check-offsite"]):
            map_file = os.path.join(self.dir, "map%d.txt" % len(texts))
            self.assertEqual(run(extra + ["-o", map_file, site]).returncode, 0)
            with open(map_file, "rb") as f:
                texts.append(f.read())
        self.stop()
        # The map text file is the same with the check.
        self.assertEqual(texts[0], texts[1])
        rows = list(csv.reader(io.StringIO(csv_result.stdout, newline="")))
        self.assertEqual(rows[0][-4:], ["line", "offsite_kind", "offsite_status",
                                        "offsite_final_url"])
        checked = {row[7]: row[-3:] for row in rows[1:] if row[3] == "offsite"}
        self.assertEqual(checked["http://%s/status/404" % HTTP], ["broken", "404", ""])
        self.assertEqual(checked["http://%s/status/200#frag" % HTTP], ["ok", "200", ""])
        self.assertTrue(all(len(row) == len(rows[0]) for row in rows))
        # A missing link and a broken address: 4 wins.
        self.assertEqual(result.returncode, 4, result.stderr)
        document = json.loads(result.stdout)
        checks = offsite_nodes(document)
        self.assertEqual(checks[gone]["kind"], "broken")
        self.assertEqual(checks[s.url(HTTP, "/status/200")]["kind"], "ok")
        # The map's own fields stay as they were: the port is not in the host.
        node = [n for n in document["nodes"] if n.get("url") == gone][0]
        self.assertEqual(node["display_text"], "http://%s/status/404" % HTTP)

    def test_a_second_run_takes_ok_answers_from_the_cache(self):
        s = self.server
        ok = s.url(HTTP, "/status/200")
        moved = s.url(HTTP, "/redirect/301?to=/status/200?r=1")
        gone = s.url(HTTP, "/status/404")
        site = write_site(self.dir, {"index.htm": [ok, moved, gone]})
        cache = os.path.join(self.dir, "cache.json")
        args = ["--format", "json", "--check-offsite", "--offsite-cache", cache, site]
        first = run(args)
        asked_first = len(self.server.requests_so_far())
        second = run(args)
        report = self.stop()
        self.assertEqual(first.returncode, 0, first.stderr)
        self.assertEqual(second.returncode, 0, second.stderr)
        self.assertEqual(asked_first, 4)
        # Only the broken address is asked again.
        self.assertEqual([r["path"] for r in report["requests"][asked_first:]], ["/status/404"])
        checks = offsite_nodes(json.loads(second.stdout))
        self.assertTrue(checks[ok]["cached"])
        self.assertEqual(checks[ok]["kind"], "ok")
        self.assertTrue(checks[moved]["cached"])
        self.assertEqual(checks[moved]["kind"], "redirected")
        self.assertTrue(checks[moved]["permanent"])
        self.assertEqual(checks[moved]["final_url"], s.url(HTTP, "/status/200?r=1"))
        self.assertFalse(checks[gone]["cached"])
        # A file that is no cache is a usage error, found before the crawl.
        with open(os.path.join(self.dir, "not-a-cache.json"), "w") as f:
            f.write('{"format": "veltrane-map 1"}')
        refused = run(["--check-offsite", "--offsite-cache",
                       os.path.join(self.dir, "not-a-cache.json"), site])
        self.assertEqual(refused.returncode, 2)
        self.assertIn("is not an offsite cache of veltrane-map", refused.stderr)
        # An age of a second or less: asked again.
        time.sleep(1.1)
        third = run(args[:-1] + ["--offsite-cache-age", "1s", site])
        self.assertEqual(third.returncode, 0, third.stderr)
        self.assertFalse(offsite_nodes(json.loads(third.stdout))[ok]["cached"])

    def test_ctrl_c_stops_the_check_and_writes_the_map(self):
        s = self.server
        site = write_site(self.dir, {"index.htm": [s.url(HTTP, "/slow/30/%d" % n)
                                                   for n in range(6)]})
        output = os.path.join(self.dir, "map.json")
        process = subprocess.Popen([PROGRAM, "--format", "json", "-o", output,
                                    "--check-offsite", site],
                                   stderr=subprocess.PIPE, text=True, env=environment())
        deadline = time.monotonic() + RUN_TIMEOUT
        while not self.server.requests_so_far() and time.monotonic() < deadline:
            time.sleep(0.02)
        self.assertTrue(self.server.requests_so_far())
        interrupted = time.monotonic()
        process.send_signal(signal.SIGINT)
        _, stderr = process.communicate(timeout=RUN_TIMEOUT)
        ended = time.monotonic() - interrupted
        self.stop()
        # Well within the 30 s the answers would take.
        self.assertLess(ended, 5.0)
        self.assertIn("6 offsite addresses checked: 0 ok, 0 redirected, 0 broken, 6 unchecked\n"
                      "Interrupted: the map holds the links found so far.\n", stderr)
        self.assertEqual(stderr.count("Interrupted"), 1, stderr)
        self.assertEqual(process.returncode, 130)
        with open(output) as written:
            document = json.load(written)
        self.assertTrue(document["options"]["cancelled"])
        reasons = {check["reason"] for check in offsite_nodes(document).values()}
        self.assertEqual(reasons, {"cancelled"})

    def test_the_ca_file_is_trusted_instead_of_the_systems_certificates(self):
        # The system's directory of certificates is made, in a mount namespace of the
        # test's own, to trust the server; a CA file of another makes it untrusted.
        if os.geteuid() != 0 or shutil.which("unshare") is None or shutil.which(
                "openssl") is None or subprocess.run(
                    ["unshare", "-m", "true"], stderr=subprocess.DEVNULL).returncode != 0:
            self.stop()
            self.skipTest("needs root and unshare to stand in for the system's certificates")
        s = self.server
        certificates = os.path.join(self.dir, "system-certs")
        os.mkdir(certificates)
        shutil.copy(s.ca_file, certificates)
        subprocess.run(["openssl", "rehash", certificates], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        other, _ = make_certificate(self.dir, "127.0.0.99")
        site = write_site(self.dir, {"index.htm": [s.url(HTTPS, "/status/200")]})
        kinds = {}
        for name, ca_file in (("its own", s.ca_file), ("another", other)):
            script = 'mount --bind "$1" /etc/ssl/certs && shift && exec "$@"'
            result = subprocess.run(
                ["unshare", "-m", "sh", "-c", script, "sh", certificates, PROGRAM,
                 "--html5", "--format", "json", "--check-offsite", "--offsite-ca-file", ca_file,
                 site],
                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                timeout=RUN_TIMEOUT, env=environment())
            self.assertEqual(result.returncode, 0, result.stderr)
            checks = list(offsite_nodes(json.loads(result.stdout)).values())
            kinds[name] = (checks[0]["kind"], checks[0]["reason"])
        self.stop()
        self.assertEqual(kinds, {"its own": ("ok", None),
                                 "another": ("unchecked", "TLS failure")})

    def test_a_timeout_under_a_millisecond_is_still_a_limit(self):
        # libcurl takes 0 ms for no limit at all.
        site = write_site(self.dir, {"index.htm": [self.server.url(SLOW, "/slow/30/tiny")]})
        result = run(["--format", "json", "--check-offsite", "--offsite-timeout", "0.0001",
                      "--offsite-retries", "0", site])
        self.stop()
        self.assertEqual(result.returncode, 0, result.stderr)
        reasons = [c["reason"] for c in offsite_nodes(json.loads(result.stdout)).values()]
        self.assertEqual(reasons, ["timeout"])

    def test_without_the_option_nothing_is_asked(self):
        s = self.server
        site = write_site(self.dir, {"index.htm": [s.url(HTTP, "/status/200"),
                                                   s.url(HTTPS, "/status/200")]})
        for extra in ([], ["--html5"], ["--format", "json"]):
            result = run(extra + [site])
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertNotIn("offsite addresses checked", result.stderr)
            self.assertNotIn('"url"', result.stdout)
        report = self.stop()
        self.assertEqual(report["requests"], [])
        self.assertEqual(report["peak"], {})

    def test_libcurl_is_loaded_only_for_the_check(self):
        # The C library's loader names each library it opens (LD_DEBUG=files).
        s = self.server
        site = write_site(self.dir, {"index.htm": [s.url(HTTP, "/status/200")]})
        env = dict(environment(), LD_DEBUG="files")
        loaded = {}
        for name, extra in (("without", []), ("with", ["--check-offsite"])):
            result = subprocess.run([PROGRAM, "--no-map"] + extra + [site], capture_output=True,
                                    text=True, env=env, timeout=RUN_TIMEOUT)
            self.assertEqual(result.returncode, 0, result.stderr)
            loaded[name] = "libcurl" in result.stderr
        self.stop()
        self.assertEqual(loaded, {"without": False, "with": True})

    def test_a_link_the_crawl_excludes_is_not_asked(self):
        s = self.server
        left_alone = s.url(HTTP, "/status/200?left-alone")
        site = write_site(self.dir, {"index.htm": [left_alone, s.url(HTTP, "/status/200")]})
        result = run(["--format", "json", "--check-offsite", "--exclude", "left-alone", site])
        report = self.stop()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual([r["path"] for r in report["requests"]], ["/status/200"])
        self.assertIn("1 offsite addresses checked: 1 ok", result.stderr)
        excluded = [n for n in json.loads(result.stdout)["nodes"] if n["kind"] == "excluded"]
        self.assertEqual(len(excluded), 1)
        self.assertNotIn("offsite_check", excluded[0])

    def test_a_name_under_invalid_is_broken_with_no_other_name_resolving(self):
        # Answers from addresses alone tell nothing of names, but a name under .invalid
        # never resolves anywhere (names that may resolve elsewhere are held unchecked
        # then: the checker's own tests show it over a transport of their own).
        site = write_site(self.dir, {"index.htm": ["http://one.invalid/", "http://two.invalid/x",
                                                   self.server.url(HTTP, "/status/200")]})
        result = run(["--check-offsite", "--fail-on-offsite", "--missing", "--no-map", site])
        document = json.loads(run(["--format", "json", "--check-offsite", site]).stdout)
        self.stop()
        self.assertEqual(result.returncode, 6, result.stderr)
        self.assertIn("3 offsite addresses checked: 1 ok, 0 redirected, 2 broken, 0 unchecked",
                      result.stderr)
        reasons = [c["reason"] for c in offsite_nodes(document).values() if c["kind"] != "ok"]
        self.assertEqual(reasons, ["does not resolve"] * 2)

    def test_a_file_of_this_machine_is_asked_by_stat_alone(self):
        # A site read as file: URLs: links by absolute path name files of the machine.
        other = os.path.join(self.dir, "other")
        os.makedirs(os.path.join(other, "a dir"))
        with open(os.path.join(other, "ok.html"), "w") as page:
            page.write("<p>never opened</p>\n")
        os.mkfifo(os.path.join(other, "pipe.html"))  # opening it would block the run
        http = self.server.url(HTTP, "/status/200")
        site = write_site(self.dir, {"index.html": [
            other + "/ok.html#part", other + "/gone.html", other + "/a%20dir/",
            other + "/pipe.html", "file://" + other + "/ok.html",
            os.path.join(self.dir, "site", "index.html"), http]})
        base_url = "file://" + site + "/"
        args = ["--html5", "--base-url", base_url, "--check-offsite"]
        result = run(args + ["--missing", "--no-map", site])
        document = json.loads(run(args + ["--format", "json", site]).stdout)
        report = self.stop()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("8 links, 0 missing, 1 circular, 6 offsite\n"
                      "5 offsite addresses checked: 2 ok, 0 redirected, 3 broken, 0 unchecked\n",
                      result.stderr)
        checks = offsite_nodes(document)
        self.assertEqual({url: (c["kind"], c["reason"]) for url, c in checks.items()},
                         {"file://" + other + "/ok.html": ("ok", None),
                          "file://" + other + "/gone.html": ("broken", "No such file or directory"),
                          "file://" + other + "/a%20dir/": ("broken", "a directory"),
                          "file://" + other + "/pipe.html": ("broken", "not a regular file"),
                          http: ("ok", None)})
        # One request a run, for the web address alone.
        self.assertEqual([r["path"] for r in report["requests"]], ["/status/200"] * 2)
        # The directory of a file: base URL is BASE_DIR itself.
        refused = run(["--html5", "--base-url", "file://" + other + "/", "--no-map", site])
        self.assertEqual(refused.returncode, 2)
        self.assertIn("names another directory than BASE_DIR", refused.stderr)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
