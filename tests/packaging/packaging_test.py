"""Checks what Veltrane installs: the manual pages against --help, the bash
completion of veltrane-map, and a `cmake --install` into a fresh prefix.

Set by CMake: VELTRANE_MAP and VELTRANE (the built programs; VELTRANE empty
without the window program), VELTRANE_OPTION_TABLE (prints veltrane-map's table
of options), VELTRANE_SOURCE_DIR, VELTRANE_BUILD_DIR, CMAKE and
VELTRANE_SANITIZED.
A check whose tool (man, bash, desktop-file-validate, appstreamcli) is missing
is skipped.
"""

import os
import re
import shutil
import struct
import subprocess
import tempfile
import unittest

PROGRAM = os.environ.get("VELTRANE_MAP", "veltrane-map")
OPTION_TABLE = os.environ.get("VELTRANE_OPTION_TABLE", "")
WINDOW_PROGRAM = os.environ.get("VELTRANE", "")
SOURCE_DIR = os.environ.get("VELTRANE_SOURCE_DIR", ".")
BUILD_DIR = os.environ.get("VELTRANE_BUILD_DIR", "build")
CMAKE = os.environ.get("CMAKE", "cmake")
# A sanitizer build's programs name their sources for the sanitizers' reports.
SANITIZED = os.environ.get("VELTRANE_SANITIZED", "") not in ("", "OFF", "0")
PACKAGING = os.path.join(SOURCE_DIR, "packaging")
COMPLETION = os.path.join(PACKAGING, "bash-completion", "veltrane-map")
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def manual_page(name):
    return os.path.join(PACKAGING, "man", name + ".1")


def run(args, env=None):
    return subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                          timeout=120, env=env)


def need(tool):
    if shutil.which(tool) is None:
        raise unittest.SkipTest(tool + " is not installed")


def help_options(program):
    """The options the lines of `program --help` describe, such as "-o" and "--home"."""
    result = run([program, "--help"])
    assert result.returncode == 0, result.stderr
    options = set()
    for line in result.stdout.splitlines():
        match = re.match(r"  (-[\w-]+(?:, -[\w-]+)*)", line)
        if match:
            options.update(match.group(1).split(", "))
    assert options, result.stdout
    return options


def table_options():
    """veltrane-map's options as its table of options holds them: each name and short
    name, such as "--help" and "-h"."""
    result = run([OPTION_TABLE])
    assert result.returncode == 0, result.stderr
    options = set()
    for line in result.stdout.splitlines():
        name, short, _value = line.split("\t")
        options.update(n for n in (name, short) if n)
    assert options, result.stdout
    return options


def table_formats():
    """The names veltrane-map's --format takes, as its table of map formats holds them."""
    result = run([OPTION_TABLE, "--formats"])
    assert result.returncode == 0 and result.stdout, result.stderr
    return sorted(result.stdout.split())


def listed_options(name, program):
    """The options a program has: veltrane-map's table, the window program's --help."""
    return table_options() if name == "veltrane-map" else help_options(program)


def plain_roff(text):
    """Roff text without font changes and with its escaped hyphens plain."""
    return re.sub(r"\\f(\[\w*\]|.)", "", text).replace("\\-", "-").replace("\\%", "")


def manual_options(page):
    """The options that the tagged paragraphs of a page's OPTIONS section name."""
    with open(page, encoding="utf-8") as f:
        lines = f.read().splitlines()
    start = lines.index(".SH OPTIONS")
    end = next(i for i in range(start + 1, len(lines)) if lines[i].startswith(".SH "))
    options = set()
    for i in range(start, end - 1):
        if lines[i] == ".TP":
            tag = plain_roff(lines[i + 1]).split(None, 1)[-1]
            options.update(re.findall(r"(?<![\w-])(--?[\w][\w-]*)", tag))
    return options


class ManualPages(unittest.TestCase):
    def test_every_option_of_help_has_its_paragraph_and_no_other_option_has_one(self):
        programs = [("veltrane-map", PROGRAM)]
        if WINDOW_PROGRAM:
            programs.append(("veltrane", WINDOW_PROGRAM))
        for name, program in programs:
            with self.subTest(name):
                listed = listed_options(name, program)
                described = manual_options(manual_page(name))
                self.assertEqual(listed - described, set(), "in its options, not in the page")
                self.assertEqual(described - listed, set(), "in the page, not in its options")

    def test_pages_format_without_a_warning_and_have_a_name_line(self):
        need("man")
        need("lexgrog")
        for name in ("veltrane-map", "veltrane"):
            with self.subTest(name):
                env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
                shown = run(["man", "--warnings", "-E", "UTF-8", "-l", manual_page(name)], env)
                self.assertEqual(shown.returncode, 0, shown.stderr)
                self.assertEqual(shown.stderr, "")
                self.assertIn("SYNOPSIS", shown.stdout)
                self.assertIn("EXIT STATUS", shown.stdout)
                whatis = run(["lexgrog", manual_page(name)])
                self.assertEqual(whatis.returncode, 0, whatis.stdout + whatis.stderr)
                self.assertIn('"%s - ' % name, whatis.stdout)


def complete(words, cwd):
    """The replies of the completion function for the command line `words`, the
    last of them being the word under the cursor."""
    script = ('source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); '
              'COMP_LINE="$*"; _veltrane_map; printf "%s\\n" "${COMPREPLY[@]}"')
    result = subprocess.run(["bash", "--norc", "--noprofile", "-c", script, "bash", COMPLETION,
                             "veltrane-map", *words], cwd=cwd, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True, timeout=60)
    assert result.returncode == 0 and result.stderr == "", result.stderr
    return sorted(line for line in result.stdout.split("\n") if line)


class Completion(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        need("bash")
        cls.dir = tempfile.mkdtemp(prefix="veltrane-completion-")
        for d in ("site", "sites", "-old"):
            os.mkdir(os.path.join(cls.dir, d))
        for f in ("site.htm", "map.json"):
            open(os.path.join(cls.dir, f), "w").close()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def test_completes_each_word_by_what_stands_before_it(self):
        cases = [
            ("formats", ["--format", ""], ["csv", "dot", "json", "text"]),
            ("a-format-begun", ["--format", "j"], ["json"]),
            ("a-format-after-equals-as-its-own-word", ["--format", "=", "c"], ["csv"]),
            ("a-format-after-equals-in-the-word", ["--format=d"], ["--format=dot"]),
            ("an-option-begun", ["--fo"], ["--format"]),
            ("output-file", ["-o", "m"], ["map.json"]),
            ("home-page-any-file", ["--home", "site"], ["site", "site.htm", "sites"]),
            ("diff-file", ["--diff", "ma"], ["map.json"]),
            ("base-dir-directories-only", ["--quiet", "si"], ["site", "sites"]),
            ("base-dir-after-double-dash", ["--", "-"], ["-old"]),
            ("nothing-for-a-host", ["--host", ""], []),
        ]
        for name, words, expected in cases:
            with self.subTest(name):
                self.assertEqual(complete(words, self.dir), expected)

    def test_offers_every_option_of_the_table(self):
        self.assertEqual(set(complete(["-"], self.dir)), table_options())

    def test_offers_every_format_of_the_table(self):
        self.assertEqual(complete(["--format", ""], self.dir), table_formats())

    def test_is_bound_to_the_program(self):
        result = run(["bash", "--norc", "--noprofile", "-c",
                      'source "$1" && complete -p veltrane-map', "bash", COMPLETION])
        self.assertEqual(result.stdout.strip(), "complete -F _veltrane_map veltrane-map")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", head[16:24])


class Install(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="veltrane-install-")
        result = run([CMAKE, "--install", BUILD_DIR, "--prefix", cls.prefix])
        assert result.returncode == 0, result.stdout + result.stderr

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix)

    def path(self, *parts):
        return os.path.join(self.prefix, *parts)

    def installed(self):
        files = set()
        for root, _, names in os.walk(self.prefix):
            files.update(os.path.relpath(os.path.join(root, n), self.prefix) for n in names)
        return files

    def test_puts_the_files_in_the_gnu_layout_and_nothing_else(self):
        expected = {"bin/veltrane-map", "share/man/man1/veltrane-map.1.gz",
                    "share/bash-completion/completions/veltrane-map"}
        if WINDOW_PROGRAM:
            app = "org.example.veltrane"
            expected |= {"bin/veltrane", "share/man/man1/veltrane.1.gz",
                         "share/applications/%s.desktop" % app,
                         "share/metainfo/%s.metainfo.xml" % app}
            expected |= {"share/icons/hicolor/%dx%d/apps/%s.png" % (s, s, app)
                         for s in ICON_SIZES}
        self.assertEqual(self.installed(), expected)

    def test_icons_are_pictures_of_the_size_their_folder_names(self):
        if not WINDOW_PROGRAM:
            self.skipTest("built without the window program")
        for size in ICON_SIZES:
            folder = self.path("share", "icons", "hicolor", "%dx%d" % (size, size), "apps")
            for name in os.listdir(folder):
                self.assertEqual(png_size(os.path.join(folder, name)), (size, size), name)

    def test_programs_run_from_the_prefix_and_name_neither_tree(self):
        programs = ["veltrane-map"] + (["veltrane"] if WINDOW_PROGRAM else [])
        trees = [os.path.realpath(d).encode() for d in (SOURCE_DIR, BUILD_DIR)]
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        for name in programs:
            with self.subTest(name):
                program = self.path("bin", name)
                version = run([program, "--version"], env)
                self.assertEqual(version.returncode, 0, version.stderr)
                self.assertRegex(version.stdout, r"^%s \(Veltrane\) \d+(\.\d+)+\n$" % name)
                if SANITIZED:
                    continue
                with open(program, "rb") as f:
                    data = f.read()
                for tree in trees:
                    self.assertFalse(tree in data, "%s names %s" % (name, tree.decode()))

    def test_the_window_program_without_a_display_says_so_in_one_line(self):
        if not WINDOW_PROGRAM or SANITIZED:
            self.skipTest("built without the window program, or sanitized")
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        # No display named, and one named that no X server answers at (an ssh
        # session whose forwarding is gone).
        for display in (None, "unix:/nonexistent/veltrane-test:0"):
            with self.subTest(display=display):
                if display is not None:
                    env["DISPLAY"] = display
                result = run([self.path("bin", "veltrane")], env)
                self.assertEqual((result.returncode, result.stderr),
                                 (1, "veltrane: no display; veltrane-map maps from the "
                                     "command line\n"))

    def test_menu_entry_and_appstream_file_validate(self):
        if not WINDOW_PROGRAM:
            self.skipTest("built without the window program")
        desktop = self.path("share", "applications", "org.example.veltrane.desktop")
        if shutil.which("desktop-file-validate"):
            result = run(["desktop-file-validate", desktop])
            self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))
        with open(desktop, encoding="utf-8") as f:
            entry = f.read()
        self.assertIn("\nExec=veltrane %f\n", entry)
        self.assertIn("\nIcon=org.example.veltrane\n", entry)
        if shutil.which("appstreamcli"):
            metainfo = self.path("share", "metainfo", "org.example.veltrane.metainfo.xml")
            result = run(["appstreamcli", "validate", "--no-net", "--pedantic", metainfo])
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            self.assertNotRegex(result.stdout, r"(?m)^[EWIP]: ")


if __name__ == "__main__":
    unittest.main()
