#!/usr/bin/env python3
"""The Debian package as built: its files and control data, the checks of
Debian's own tools, and the installed programs run from a scratch root."""
import collections
import os
import re
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

DEB = None  # the package under test, from the command line
SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ICON_SIZES = [16, 32, 48, 64, 128, 256]
EXPECTED_FILES = {
    "usr/bin/velmora",
    "usr/bin/velmora-cli",
    "usr/share/applications/velmora.desktop",
    "usr/share/metainfo/org.velmora.velmora.metainfo.xml",
    "usr/share/man/man1/velmora.1.gz",
    "usr/share/man/man1/velmora-cli.1.gz",
    "usr/share/bash-completion/completions/velmora-cli",
    "usr/share/doc/velmora/changelog.gz",
    "usr/share/doc/velmora/copyright",
} | {f"usr/share/icons/hicolor/{n}x{n}/apps/velmora.png" for n in ICON_SIZES}


def run(*args, **kw):
    kw.setdefault("capture_output", True)
    kw.setdefault("stdin", subprocess.DEVNULL)
    return subprocess.run(list(args), **kw)


class Root:
    """The package's files unpacked by dpkg -x into a fresh folder that any
    user may enter."""

    def __init__(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="velmora-root-")
        self.path = self.tmp.name
        os.chmod(self.path, 0o755)
        r = run("dpkg-deb", "-x", DEB, self.path)
        if r.returncode != 0:
            raise RuntimeError(r.stderr.decode())

    def __call__(self, *parts):
        return os.path.join(self.path, *parts)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        # A test may have taken write rights away from a folder.
        for top, dirs, _ in os.walk(self.path):
            for d in dirs:
                os.chmod(os.path.join(top, d), 0o755)
        self.tmp.cleanup()


def read_xpm():
    with open(os.path.join(SOURCE, "res", "velmora.xpm")) as f:
        quoted = re.findall(r'"([^"]*)"', f.read())
    width, height, colours, _ = map(int, quoted[0].split())
    palette = {}
    for line in quoted[1:1 + colours]:
        m = re.search(r"#([0-9A-Fa-f]{6})", line)
        palette[line[0]] = tuple(bytes.fromhex(m.group(1))) if m else None
    rows = quoted[1 + colours:1 + colours + height]
    return [[palette[c] for c in row] for row in rows]


def read_png(path):
    """Width, height and rows of RGB pixels of an 8-bit palette PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "no PNG signature"
    pos, chunks = 8, {}
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc, = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        assert zlib.crc32(kind + body) == crc, f"bad CRC in {kind}"
        chunks[kind] = chunks.get(kind, b"") + body
        pos += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    assert (depth, colour) == (8, 3), "expected 8-bit palette"
    plte = chunks[b"PLTE"]
    raw = zlib.decompress(chunks[b"IDAT"])
    rows = []
    for y in range(height):
        line = raw[y * (width + 1):(y + 1) * (width + 1)]
        assert line[0] == 0, "expected filter 0"
        rows.append([tuple(plte[3 * i:3 * i + 3]) for i in line[1:]])
    return width, height, rows


class ContentsTest(unittest.TestCase):
    def test_file_list_owners_and_modes(self):
        r = run("dpkg-deb", "-c", DEB)
        self.assertEqual(r.returncode, 0, r.stderr)
        files = {}
        for line in r.stdout.decode().splitlines():
            mode, owner, _size, _date, _time, path = line.split(None, 5)
            path = path[2:] if path.startswith("./") else path
            self.assertEqual(owner, "root/root", path)
            if mode.startswith("d"):
                self.assertEqual(mode, "drwxr-xr-x", path)
            else:
                files[path] = mode
        self.assertEqual(set(files), EXPECTED_FILES)
        for path, mode in files.items():
            self.assertEqual(mode, "-rwxr-xr-x" if path.startswith("usr/bin/") else "-rw-r--r--", path)

    def test_control_and_dependencies_read_off_the_binaries(self):
        fields = {}
        for name in ["Package", "Version", "Architecture", "Section", "Depends"]:
            fields[name] = run("dpkg-deb", "-f", DEB, name).stdout.decode().strip()
        self.assertEqual(fields["Package"], "velmora")
        self.assertEqual(fields["Version"], "1.0.0")
        self.assertEqual(fields["Architecture"], run("dpkg", "--print-architecture").stdout.decode().strip())
        self.assertEqual(os.path.basename(DEB), f"velmora_1.0.0_{fields['Architecture']}.deb")
        depends = {}
        for dep in fields["Depends"].split(","):
            m = re.fullmatch(r"\s*([a-z0-9.+-]+)\s*\(>= [^)]+\)\s*", dep)
            self.assertTrue(m, f"a dependency without its version: {dep!r}")
            depends[m.group(1)] = dep
        icu = [d for d in depends if re.fullmatch(r"libicu\d+", d)]
        self.assertEqual(len(icu), 1, depends)
        self.assertEqual(set(depends) - set(icu),
                         {"libc6", "libgcc-s1", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6"})

    def test_icons_are_the_drawing_scaled_without_blur(self):
        drawing = read_xpm()
        with Root() as root:
            for size in ICON_SIZES:
                with self.subTest(size=size):
                    width, height, rows = read_png(root(f"usr/share/icons/hicolor/{size}x{size}/apps/velmora.png"))
                    self.assertEqual((width, height), (size, size))
                    # Every pixel is the drawing's pixel that covers it: no
                    # colour in between, no pixel moved.
                    for y in range(size):
                        for x in range(size):
                            self.assertEqual(rows[y][x], drawing[y * 32 // size][x * 32 // size], (x, y))


class ToolsTest(unittest.TestCase):
    """What Debian's and the desktops' own tools say of the installed files."""

    def test_desktop_entry(self):
        with Root() as root:
            entry = root("usr/share/applications/velmora.desktop")
            r = run("desktop-file-validate", entry)
            self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
            self.assertEqual(r.stdout + r.stderr, b"")
            with open(entry) as f:
                keys = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
            self.assertEqual(keys["Exec"], "velmora %f")  # a dropped or opened folder is the argument
            self.assertIn("inode/directory", keys["MimeType"].split(";"))
            self.assertTrue(os.path.exists(root("usr/bin", keys["Exec"].split()[0])))
            self.assertTrue(os.path.exists(root(f"usr/share/icons/hicolor/48x48/apps/{keys['Icon']}.png")))

    def test_appstream_metainfo(self):
        with Root() as root:
            info = root("usr/share/metainfo/org.velmora.velmora.metainfo.xml")
            r = run("appstreamcli", "validate", "--no-net", "--pedantic", info)
            self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
            with open(info) as f:
                text = f.read()
            launchable = re.search(r'<launchable type="desktop-id">([^<]+)</launchable>', text).group(1)
            self.assertTrue(os.path.exists(root("usr/share/applications", launchable)))
            for binary in re.findall(r"<binary>([^<]+)</binary>", text):
                self.assertTrue(os.path.exists(root("usr/bin", binary)), binary)

    def test_manual_pages_render_cleanly_and_name_the_whole_surface(self):
        with Root() as root:
            for page in ["velmora", "velmora-cli"]:
                path = root(f"usr/share/man/man1/{page}.1.gz")
                env = dict(os.environ, MANWIDTH="80", MANROFFSEQ="", LC_ALL="C.UTF-8")
                r = run("man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", path, env=env)
                self.assertEqual((r.returncode, r.stderr), (0, b""), page)
                text = run("man", "-l", path, env=dict(env, MAN_KEEP_FORMATTING="")).stdout.decode()
                self.assertIn(page, text)
            text = run("man", "-l", root("usr/share/man/man1/velmora-cli.1.gz"),
                       env=dict(os.environ, MANWIDTH="200", LC_ALL="C.UTF-8")).stdout.decode()
            text = re.sub(r"‐\n\s*", "", text)  # no word broken at a line's end
            for word in ["list", "plan", "rename-all", "rename", "undo", "--json", "--film-as-subs", "--yes",
                         "-y", "--quiet", "--journal", "--all", "--skip-run", "--help", "-h", "--version"]:
                self.assertRegex(text, r"(?<![\w-])" + re.escape(word) + r"(?![\w-])")

    def complete(self, line, cwd, completion):
        """What bash completion offers at the end of the line, sorted."""
        words = line.split(" ")
        script = f"""
            source /usr/share/bash-completion/bash_completion
            source {completion}
            COMP_WORDS=({' '.join(f"'{w}'" for w in words)})
            COMP_CWORD={len(words) - 1}
            COMP_LINE='{line}'
            COMP_POINT={len(line)}
            _velmora_cli velmora-cli '{words[-1]}' '{words[-2]}'
            printf '%s\\n' "${{COMPREPLY[@]}}"
        """
        r = run("bash", "--norc", "--noprofile", "-c", script, cwd=cwd)
        self.assertEqual(r.returncode, 0, r.stderr)
        return sorted(filter(None, r.stdout.decode().splitlines()))

    def test_bash_completion(self):
        cases = [
            ("velmora-cli ", ["list", "plan", "rename", "rename-all", "undo"]),
            ("velmora-cli re", ["rename", "rename-all"]),
            ("velmora-cli -", ["--help", "--version", "-h"]),
            ("velmora-cli plan -", ["--film-as-subs", "--help", "--journal", "--json", "--version", "-h"]),
            ("velmora-cli rename-all --", ["--film-as-subs", "--help", "--journal", "--quiet", "--version",
                                           "--yes"]),
            ("velmora-cli undo --a", ["--all"]),
            ("velmora-cli undo -", ["--all", "--help", "--quiet", "--skip-run", "--version", "--yes", "-h", "-y"]),
            ("velmora-cli undo j", ["journal.txt"]),  # the journal, a file
            ("velmora-cli undo --skip-run R j", ["journal.txt"]),
            ("velmora-cli list ", ["-odd", "Films"]),  # folders only
            ("velmora-cli --json list F", ["Films"]),  # the option before the command
            ("velmora-cli rename F", ["Film.avi", "Films"]),  # its files, then the folder
            ("velmora-cli rename-all --journal j", ["journal.txt"]),
            ("velmora-cli rename-all --journal journal.txt F", ["Films"]),
            ("velmora-cli rename-all -- -", ["-odd"]),  # after -- a dash begins a name
        ]
        with Root() as root, tempfile.TemporaryDirectory() as cwd:
            for name in ["Film.avi", "journal.txt"]:
                open(os.path.join(cwd, name), "w").close()
            os.mkdir(os.path.join(cwd, "Films"))
            os.mkdir(os.path.join(cwd, "-odd"))
            completion = root("usr/share/bash-completion/completions/velmora-cli")
            for line, offered in cases:
                with self.subTest(line=line):
                    self.assertEqual(self.complete(line, cwd, completion), offered)


class LintianTest(unittest.TestCase):
    def test_no_errors_and_no_warnings(self):
        r = run("lintian", "--pedantic", "--display-info", DEB)
        tags = [line for line in r.stdout.decode().splitlines() if re.match(r"[EW]: ", line)]
        self.assertEqual(tags, [], r.stdout.decode())
        self.assertIn(r.returncode, (0, 2), r.stderr)  # 2: tags below warnings only


class Folder:
    """A folder of films and subtitles, and where the renames go."""

    def __init__(self, parent, name, files):
        self.path = os.path.join(parent, name)
        os.mkdir(self.path)
        for f in files:
            with open(os.path.join(self.path, f), "w") as out:
                out.write(f)

    def names(self):
        return sorted(os.listdir(self.path))


class InstalledTest(unittest.TestCase):
    """The installed velmora-cli, run from the scratch root on a real folder."""

    def test_lists_plans_and_renames(self):
        with Root() as root:
            cli = root("usr/bin/velmora-cli")
            films = Folder(root.path, "films",
                           ["Film.avi", "rus.srt", "Série.mkv", "série.eng.sub", "série.eng.idx", "cover.jpg"])
            r = run(cli, "list", films.path)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertEqual(r.stdout.decode().splitlines(), ["Film.avi\trus.srt", "Série.mkv\tsérie.eng.sub"])
            r = run(cli, "plan", "--json", films.path)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertIn('"to": "Film.srt"', r.stdout.decode())
            r = run(cli, "rename-all", films.path)  # no terminal and no --yes: nothing happens
            self.assertEqual(r.returncode, 1)
            r = run(cli, "rename-all", "--yes", films.path)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertEqual(films.names(), sorted(["Film.avi", "Film.srt", "Série.mkv", "Série.sub", "Série.idx",
                                                    "cover.jpg"]))
            self.assertEqual(run(cli, "list", films.path).stdout, b"")
            r = run(cli, "--version")
            self.assertEqual(r.returncode, 0)
            self.assertTrue(r.stdout.startswith(b"velmora-cli 1.0.0"), r.stdout)
            self.assertEqual(run(cli, "--bogus").returncode, 2)


class User:
    """Who runs the window: as root, a throwaway user with no rights to the
    installed files; else the user running the tests, with the installed
    executable's folder made read-only."""

    UID = 54321

    def __init__(self, root):
        self.root = root
        self.privileged = os.geteuid() == 0
        self.home = os.path.join(root.path, "home")
        os.mkdir(self.home, 0o700)
        self.own(self.home)

    def own(self, path):
        if self.privileged:
            os.chown(path, self.UID, self.UID)

    def readonly(self, folder):
        if not self.privileged:
            os.chmod(folder, 0o555)

    def command(self, *args):
        if self.privileged:
            return ["setpriv", f"--reuid={self.UID}", f"--regid={self.UID}", "--clear-groups", "--", *args]
        return list(args)

    def start(self, exe, folder, xdg):
        """Starts the window on the folder until it has remembered it, then
        ends it. Where the history should be and where it must not be,
        whether the window was still up when it was written, and its output."""
        env = {"PATH": "/usr/bin:/bin", "HOME": self.home, "LC_ALL": "C.UTF-8", "QT_QPA_PLATFORM": "offscreen",
               "XDG_RUNTIME_DIR": self.home}
        if xdg is not None:
            env["XDG_CONFIG_HOME"] = xdg
        configured = os.path.join(xdg if xdg and xdg.startswith("/") else os.path.join(self.home, ".config"),
                                  "velmora", "velmora.cnf")
        beside = os.path.join(os.path.dirname(exe), "velmora.cnf")
        p = subprocess.Popen(self.command(exe, folder), env=env, cwd=self.home, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        try:
            deadline = time.monotonic() + 30  # a bound on the wait, not a measurement
            while time.monotonic() < deadline and p.poll() is None:
                if os.path.exists(configured) or os.path.exists(beside):
                    break
                time.sleep(0.1)
            running = p.poll() is None
        finally:
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
            try:
                out = p.communicate(timeout=10)[0]
            except subprocess.TimeoutExpired:
                p.kill()
                out = p.communicate()[0]
        return Started(configured, beside, running, out.decode(errors="replace"))


Started = collections.namedtuple("Started", "configured beside running output")


class HistoryTest(unittest.TestCase):
    """Where the installed window keeps its history."""

    def check_one_record(self, path, folder):
        with open(path, "rb") as f:
            data = f.read()
        self.assertEqual(len(data), 256)
        self.assertEqual(data[1:1 + data[0]], folder.encode())

    def test_installed_read_only_the_history_goes_to_the_config_folder(self):
        for xdg in ["config", None, "relative/config"]:  # absolute, unset, not absolute
            with self.subTest(XDG_CONFIG_HOME=xdg), Root() as root:
                user = User(root)
                films = Folder(root.path, "films", ["Film.avi", "rus.srt"])
                if xdg == "config":
                    xdg = os.path.join(root.path, "config")
                    os.mkdir(xdg)
                    user.own(xdg)
                user.readonly(root("usr/bin"))
                s = user.start(root("usr/bin/velmora"), films.path, xdg)
                self.assertTrue(s.running, s.output)
                self.assertTrue(os.path.exists(s.configured), s.output)
                self.check_one_record(s.configured, films.path)
                self.assertEqual(stat.S_IMODE(os.stat(os.path.dirname(s.configured)).st_mode), 0o700)
                self.assertFalse(os.path.exists(s.beside))
                self.assertFalse(os.path.exists(os.path.join(films.path, "velmora.cnf")))

    def test_a_copy_in_a_writable_folder_keeps_its_history_beside_it(self):
        with Root() as root:
            user = User(root)
            films = Folder(root.path, "films", ["Film.avi", "rus.srt"])
            portable = os.path.join(root.path, "portable")
            os.mkdir(portable)
            shutil.copy(root("usr/bin/velmora"), portable)
            user.own(portable)
            s = user.start(os.path.join(portable, "velmora"), films.path, os.path.join(root.path, "config"))
            self.assertTrue(s.running, s.output)
            self.assertTrue(os.path.exists(s.beside), s.output)
            self.check_one_record(s.beside, films.path)
            self.assertFalse(os.path.exists(os.path.join(root.path, "config")))


if __name__ == "__main__":
    DEB = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=1)
