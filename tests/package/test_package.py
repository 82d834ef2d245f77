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
ICON_SIZES = [16, 24, 32, 48, 64, 128, 256]
# How long a started program may take to reach the state a test waits for:
# a guard against a hang, not a measurement.
PATIENCE = 300


def project_version():
    """The four numbers of project(VERSION) in CMakeLists.txt, and the three
    a user sees."""
    with open(os.path.join(SOURCE, "CMakeLists.txt")) as f:
        full = re.search(r"project\(velmora VERSION ([0-9.]+)", f.read()).group(1)
    return full, ".".join(full.split(".")[:3])


FULL_VERSION, VERSION = project_version()
EXPECTED_FILES = {
    "usr/bin/velmora",
    "usr/bin/velmora-cli",
    "usr/share/applications/velmora.desktop",
    "usr/share/metainfo/org.velmora.velmora.metainfo.xml",
    "usr/share/man/man1/velmora.1.gz",
    "usr/share/man/man1/velmora-cli.1.gz",
    "usr/share/man/ru/man1/velmora.1.gz",
    "usr/share/man/ru/man1/velmora-cli.1.gz",
    "usr/share/bash-completion/completions/velmora-cli",
    "usr/share/doc/velmora/changelog.gz",
    "usr/share/doc/velmora/copyright",
    "usr/share/icons/hicolor/scalable/apps/velmora.svg",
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


def read_png(path):
    """Width, height and rows of (R, G, B) pixels of an 8-bit RGB or RGBA
    PNG, as rsvg-convert writes them."""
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
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"])
    assert depth == 8 and colour in (2, 6) and interlace == 0, (depth, colour, interlace)
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(chunks[b"IDAT"])
    stride = width * bpp
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(width)])
        previous = line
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
        for name in ["Package", "Version", "Architecture", "Section", "Depends", "Recommends"]:
            fields[name] = run("dpkg-deb", "-f", DEB, name).stdout.decode().strip()
        self.assertEqual(fields["Package"], "velmora")
        self.assertEqual(fields["Version"], VERSION)
        self.assertEqual(fields["Architecture"], run("dpkg", "--print-architecture").stdout.decode().strip())
        self.assertEqual(os.path.basename(DEB), f"velmora_{VERSION}_{fields['Architecture']}.deb")
        # Qt's own buttons and the folder picker in Russian.
        self.assertEqual(fields["Recommends"], "qt6-translations-l10n")
        depends = {}
        for dep in fields["Depends"].split(","):
            m = re.fullmatch(r"\s*([a-z0-9.+-]+)\s*\(>= [^)]+\)\s*", dep)
            self.assertTrue(m, f"a dependency without its version: {dep!r}")
            depends[m.group(1)] = dep
        # ICU's tables are built in: neither program loads ICU itself.
        self.assertEqual(set(depends),
                         {"libc6", "libgcc-s1", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6"})

    def test_velmora_cli_loads_only_the_c_library(self):
        # Its C++ run time and ICU's tables are built in.
        with Root() as root:
            r = run("readelf", "-d", root("usr/bin/velmora-cli"))
            self.assertEqual(r.returncode, 0, r.stderr)
            needed = set(re.findall(r"\(NEEDED\)\s+Shared library: \[([^]]+)\]", r.stdout.decode()))
            self.assertEqual({n for n in needed if not n.startswith("ld-")}, {"libc.so.6"})

    def test_icons_are_the_drawing_rendered_at_each_size(self):
        # Points of the design, as fractions of the side: the frame, the
        # white ground, the red arrow's shaft (upper half) and the blue one's
        # (lower half).
        points = {(0.02, 0.02): (0, 0, 128), (0.5, 0.05): (0, 0, 128), (0.5, 0.5): (255, 255, 255),
                  (0.5, 0.33): (255, 0, 0), (0.5, 0.67): (0, 0, 255), (0.12, 0.9): (255, 255, 255)}
        with Root() as root:
            for size in ICON_SIZES:
                with self.subTest(size=size):
                    width, height, rows = read_png(root(f"usr/share/icons/hicolor/{size}x{size}/apps/velmora.png"))
                    self.assertEqual((width, height), (size, size))
                    if size >= 48:
                        for (fx, fy), colour in points.items():
                            self.assertEqual(rows[int(fy * size)][int(fx * size)], colour, (fx, fy))
                    if size >= 128:
                        # Drawn at that size, not blown up: the arrows' slanted
                        # edges are smooth, with shades between the colours.
                        shades = {p for row in rows for p in row}
                        self.assertGreater(len(shades), 20)
            with open(root("usr/share/icons/hicolor/scalable/apps/velmora.svg")) as f:
                self.assertIn('viewBox="0 0 32 32"', f.read())


class ToolsTest(unittest.TestCase):
    """What Debian's and the desktops' own tools say of the installed files."""

    def test_desktop_entry(self):
        with Root() as root:
            entry = root("usr/share/applications/velmora.desktop")
            r = run("desktop-file-validate", entry)
            self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
            self.assertEqual(r.stdout + r.stderr, b"")
            with open(entry, encoding="utf-8") as f:
                keys = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
            self.assertEqual(keys["Exec"], "velmora %f")  # a folder dropped on the entry is the argument
            # Claiming folders would make velmora the desktop's folder opener.
            self.assertNotIn("MimeType", keys)
            self.assertEqual(keys["Name[ru]"], "Велмора")
            self.assertIn("Comment[ru]", keys)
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
                for man in ["man1", "ru/man1"]:
                    path = root(f"usr/share/man/{man}/{page}.1.gz")
                    env = dict(os.environ, MANWIDTH="80", MANROFFSEQ="", LC_ALL="C.UTF-8")
                    r = run("man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", path, env=env)
                    self.assertEqual((r.returncode, r.stderr), (0, b""), (man, page))
                    text = run("man", "-l", path, env=dict(env, MAN_KEEP_FORMATTING="")).stdout.decode()
                    self.assertIn(page, text)
            # The Russian pages: the same surface, in Russian.
            for page, said in [("velmora", ["Ctrl+Z", "F5", "F6", "КЛАВИШИ", "перетащенный", "--help", "--version",
                                            "$XDG_CONFIG_HOME/velmora/velmora.cnf"]),
                               ("velmora-cli", ["rename-all", "--journal", "--skip-run", "КЛЮЧИ", "журнал"])]:
                text = run("man", "-l", root(f"usr/share/man/ru/man1/{page}.1.gz"),
                           env=dict(os.environ, MANWIDTH="200", LC_ALL="C.UTF-8")).stdout.decode()
                text = re.sub(r"‐\n\s*", "", text)
                for word in said:
                    self.assertIn(word, text, page)
            text = run("man", "-l", root("usr/share/man/man1/velmora-cli.1.gz"),
                       env=dict(os.environ, MANWIDTH="200", LC_ALL="C.UTF-8")).stdout.decode()
            text = re.sub(r"‐\n\s*", "", text)  # no word broken at a line's end
            for word in ["list", "plan", "rename-all", "rename", "undo", "--json", "--film-as-subs", "--by-episode", "--yes",
                         "-y", "--quiet", "--journal", "--all", "--skip-run", "--help", "-h", "--version"]:
                self.assertRegex(text, r"(?<![\w-])" + re.escape(word) + r"(?![\w-])")
            text = run("man", "-l", root("usr/share/man/man1/velmora.1.gz"),
                       env=dict(os.environ, MANWIDTH="200", LC_ALL="C.UTF-8")).stdout.decode()
            text = re.sub(r"‐\n\s*", "", text)
            for said in ["Ctrl+Z", "F5", "dropped", "--help", "--version", "velmora.cnf",
                         "$XDG_CONFIG_HOME/velmora/velmora.cnf", "~/.config/velmora/velmora.cnf"]:
                self.assertIn(said, text)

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
            ("velmora-cli plan -", ["--by-episode", "--film-as-subs", "--help", "--journal", "--json",
                                    "--keep-language", "--subfolders", "--version", "-h"]),
            ("velmora-cli rename-all --", ["--by-episode", "--film-as-subs", "--help", "--journal",
                                           "--keep-language", "--quiet", "--subfolders", "--version", "--yes"]),
            ("velmora-cli list --b", ["--by-episode"]),
            ("velmora-cli rename --b", []),  # one pair named: no order to choose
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
            self.assertTrue(r.stdout.startswith(f"velmora-cli {VERSION}\n".encode()), r.stdout)
            self.assertEqual(run(cli, "--bogus").returncode, 2)

    def test_the_window_answers_help_and_version_without_a_display(self):
        env = {"PATH": "/usr/bin:/bin", "LC_ALL": "C.UTF-8", "HOME": "/nonexistent",
               "XDG_CONFIG_HOME": "/config/here"}
        with Root() as root:
            velmora = root("usr/bin/velmora")
            r = run(velmora, "--version", env=env)
            self.assertEqual((r.returncode, r.stderr), (0, b""))
            self.assertTrue(r.stdout.decode().startswith(f"velmora {VERSION}\n"), r.stdout)
            self.assertIn("MIT", r.stdout.decode())
            r = run(velmora, "--help", env=env)
            self.assertEqual((r.returncode, r.stderr), (0, b""))
            self.assertIn("/config/here/velmora/velmora.cnf", r.stdout.decode())  # installed: never /usr/bin
            r = run(velmora, "--bogus", env=env)
            self.assertEqual(r.returncode, 2)
            self.assertIn("--bogus", r.stderr.decode())
            r = run(velmora, env=env)  # the window itself still needs a display
            self.assertEqual(r.returncode, 1)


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
            deadline = time.monotonic() + PATIENCE
            # Until a whole record is in: the file is made (and locked)
            # before its record goes in.
            def written(path):
                return os.path.exists(path) and os.path.getsize(path) >= 256
            while time.monotonic() < deadline and p.poll() is None:
                if written(configured) or written(beside):
                    break
                time.sleep(0.1)
            running = p.poll() is None
        finally:
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
            try:
                out = p.communicate(timeout=PATIENCE)[0]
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

    def test_installed_the_history_goes_to_the_config_folder(self):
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

    def test_installed_it_never_writes_beside_itself_even_where_it_may(self):
        # Root may write /usr/bin, and a copy may sit in a folder of the
        # user's own: the packaged build keeps the history in the config
        # folder all the same, so that apt remove leaves nothing behind.
        with Root() as root:
            films = Folder(root.path, "films", ["Film.avi", "rus.srt"])
            portable = os.path.join(root.path, "portable")
            os.mkdir(portable)
            shutil.copy(root("usr/bin/velmora"), portable)
            user = User(root)
            user.own(portable)
            config = os.path.join(root.path, "config")
            os.mkdir(config)
            user.own(config)
            s = user.start(os.path.join(portable, "velmora"), films.path, config)
            self.assertTrue(s.running, s.output)
            self.check_one_record(s.configured, films.path)
            self.assertFalse(os.path.exists(s.beside))
            if os.geteuid() == 0:
                # Root itself, with /usr/bin its own to write.
                config = os.path.join(root.path, "rootconfig")
                home = os.path.join(root.path, "roothome")
                os.mkdir(home)
                env = {"PATH": "/usr/bin:/bin", "HOME": home, "LC_ALL": "C.UTF-8", "QT_QPA_PLATFORM": "offscreen",
                       "XDG_RUNTIME_DIR": home, "XDG_CONFIG_HOME": config}
                p = subprocess.Popen([root("usr/bin/velmora"), films.path], env=env, cwd=home,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                try:
                    deadline = time.monotonic() + PATIENCE
                    cnf = os.path.join(config, "velmora", "velmora.cnf")
                    # The file is made before its record goes in: wait for the record.
                    while (time.monotonic() < deadline and p.poll() is None
                           and not (os.path.exists(cnf) and os.path.getsize(cnf) >= 256)):
                        time.sleep(0.1)
                finally:
                    p.terminate()
                    p.wait(timeout=PATIENCE)
                self.check_one_record(cnf, films.path)
                self.assertFalse(os.path.exists(root("usr/bin/velmora.cnf")))


if __name__ == "__main__":
    DEB = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=1)
