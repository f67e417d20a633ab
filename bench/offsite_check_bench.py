#!/usr/bin/env python3
"""veltrane-map --check-offsite over a loopback server of our own beside the ideal
for its limits, and beside Debian's linkchecker on the same pages.

2,000 distinct addresses on 4 hosts (127.0.0.11 to 127.0.0.14), each answering
after 50 ms, linked from 20 pages of 100 links. The ideal for the check is
addresses x 50 ms / (hosts x per-host limit). Each program runs as a child whose
wall time, CPU time (user + system) and peak memory (maximum resident set) are
measured. linkchecker runs as it comes (10 threads, at most 10 requests a second to
a host) and unthrottled (16 threads, and the server's answers carry the header that
lets it ask faster), its HTML output to /dev/null.

Run by hand, in an optimised build:

    bench/offsite_check_bench.py build/src/cli/veltrane-map [--runs 3] [--no-linkchecker]
"""

import argparse
import json
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "tests", "net", "offsite_server.py")
HOSTS = ["127.0.0.11", "127.0.0.12", "127.0.0.13", "127.0.0.14"]
ADDRESSES = 2000
DELAY_MS = 50
PAGES = 20


def environment():
    env = {k: v for k, v in os.environ.items() if "proxy" not in k.lower()}
    env["NO_PROXY"] = "*"
    env["no_proxy"] = "*"
    return env


def measured(command, **kwargs):
    """Runs `command`; its wall seconds, CPU seconds and peak resident MiB."""
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               env=environment(), **kwargs)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.monotonic() - start
    stderr = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    process.returncode = os.waitstatus_to_exitcode(status)
    return {"wall": wall, "cpu": usage.ru_utime + usage.ru_stime,
            "peak_mib": usage.ru_maxrss / 1024.0, "rc": process.returncode, "stderr": stderr}


def start_server(directory, unthrottle):
    report = os.path.join(directory, "report-%s.json" % ("u" if unthrottle else "p"))
    command = [sys.executable, SERVER, "--report", report]
    for host in HOSTS:
        command += ["--http", host]
    if unthrottle:
        command.append("--unthrottle")
    server = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    origins = json.loads(server.stdout.readline())
    return server, origins, report


def stop_server(server, report):
    server.stdin.close()
    server.wait(timeout=60)
    server.stdout.close()
    with open(report) as f:
        return json.load(f)


def write_site(directory, origins, run):
    site = os.path.join(directory, "site-%d" % run)
    os.makedirs(site)
    urls = ["%s/delay/%d/%d/%d" % (origins[HOSTS[n % len(HOSTS)]], DELAY_MS, run, n)
            for n in range(ADDRESSES)]
    per_page = ADDRESSES // PAGES
    with open(os.path.join(site, "index.html"), "w") as index:
        for page in range(PAGES):
            index.write('<a href="page%d.html">page %d</a>\n' % (page, page))
            with open(os.path.join(site, "page%d.html" % page), "w") as f:
                for url in urls[page * per_page:(page + 1) * per_page]:
                    f.write('<a href="%s">link</a>\n' % url)
    os.chmod(directory, 0o755)
    for root, dirs, files in os.walk(site):
        os.chmod(root, 0o755)
        for name in files:
            os.chmod(os.path.join(root, name), 0o644)
    return site


def linkchecker_config(directory, unthrottled):
    config = os.path.join(directory, "linkcheckerrc-%s" % ("u" if unthrottled else "p"))
    with open(config, "w") as f:
        f.write("[checking]\n")
        if unthrottled:
            f.write("threads=16\nmaxrequestspersecond=1000\n")
    os.chmod(config, 0o644)
    return config


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--per-host", type=int, default=4)
    parser.add_argument("--no-linkchecker", action="store_true")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    ideal = ADDRESSES * DELAY_MS / 1000.0 / (len(HOSTS) * args.per_host)
    linkchecker = shutil.which("linkchecker")
    with tempfile.TemporaryDirectory() as directory:
        results = {"veltrane-map": []}
        server, origins, report = start_server(directory, unthrottle=True)
        try:
            for run in range(args.runs):
                site = write_site(directory, origins, run)
                result = measured([program, "--html5", "--check-offsite", "--no-map", "--quiet",
                                   "--offsite-per-host", str(args.per_host), site])
                if "%d offsite addresses checked: %d ok" % (ADDRESSES, ADDRESSES) not in result["stderr"]:
                    raise SystemExit("veltrane-map did not check every address:\n" + result["stderr"])
                result["run"] = run
                results["veltrane-map"].append(result)
            if linkchecker and not args.no_linkchecker:
                for name, unthrottled in (("linkchecker", False), ("linkchecker-unthrottled", True)):
                    site = write_site(directory, origins, 100 + unthrottled)
                    result = measured([linkchecker, "--check-extern", "--no-status", "-f",
                                       linkchecker_config(directory, unthrottled), "-o", "html",
                                       os.path.join(site, "index.html")])
                    result["run"] = 100 + unthrottled
                    results[name] = [result]
        finally:
            served = stop_server(server, report)
    print("ideal for %d addresses, %d hosts, %d a host, %d ms each: %.2f s"
          % (ADDRESSES, len(HOSTS), args.per_host, DELAY_MS, ideal))
    print("server peak connections per address: %s" % served["peak"])
    ours = statistics.median(r["wall"] for r in results["veltrane-map"])
    for name, runs in results.items():
        wall = statistics.median(r["wall"] for r in runs)
        cpu = statistics.median(r["cpu"] for r in runs)
        peak = max(r["peak_mib"] for r in runs)
        line = "%-24s wall %7.2f s (median of %d), %.2f x ideal, CPU %6.2f s, peak %6.1f MiB" % (
            name, wall, len(runs), wall / ideal, cpu, peak)
        if name != "veltrane-map":
            line += ", %.1f x veltrane-map's wall time" % (wall / ours)
        asked = sum(1 for r in served["requests"]
                    for run in runs if r["path"].startswith("/delay/%d/%d/" % (DELAY_MS, run["run"])))
        line += "; %d requests for its %d addresses" % (asked, ADDRESSES * len(runs))
        print(line)


if __name__ == "__main__":
    main()
