#!/usr/bin/env python3
"""The release in dist/ as scripts/release.sh writes it: the portable zip,
the setup program and the MSI installed and removed under Wine, SHA256SUMS,
and every version the packages and programs show equal to project(VERSION)."""
import glob
import gzip
import hashlib
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

# How long a started program may take to reach the state a test waits for:
# a guard against a hang, not a measurement; Wine starts slowly on a loaded
# machine.
PATIENCE = 300
DIST = None  # from the command line
SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
WINE = shutil.which("wine") or "wine"
# What velmora lists, from the README: a file of these in the folder it
# starts in shows up in its lists.
LISTED = {".avi", ".mp4", ".mpg", ".mpeg", ".mkv", ".wmv", ".divx", ".mov", ".srt", ".ssa", ".ass", ".sub", ".txt"}


def project_version():
    with open(os.path.join(SOURCE, "CMakeLists.txt")) as f:
        full = re.search(r"project\(velmora VERSION ([0-9.]+)", f.read()).group(1)
    return full, ".".join(full.split(".")[:3])


FULL_VERSION, VERSION = project_version()
NAME = f"velmora-{VERSION}-win64"


def run(*args, **kw):
    kw.setdefault("capture_output", True)
    kw.setdefault("stdin", subprocess.DEVNULL)
    return subprocess.run(list(args), **kw)


def dist(pattern):
    found = glob.glob(os.path.join(DIST, pattern))
    assert len(found) == 1, (pattern, found)
    return found[0]


def pe_sections(data):
    """The section names of a PE image, and whether it keeps a symbol table."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    assert data[pe:pe + 4] == b"PE\0\0"
    _, count, _, symbols, nsymbols, optsize, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
    table = pe + 24 + optsize
    names = [data[table + 40 * i:table + 40 * i + 8].rstrip(b"\0").decode() for i in range(count)]
    return names, symbols != 0 or nsymbols != 0


def shortcut_strings(data):
    """The name, relative path, working folder, arguments and icon of a
    shell link (.lnk), those it holds."""
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = 0x4C
    if flags & 0x1:  # the target's ID list
        at += 2 + struct.unpack_from("<H", data, at)[0]
    if flags & 0x2:  # the link info
        at += struct.unpack_from("<I", data, at)[0]
    unicode = flags & 0x80
    out = {}
    for bit, key in [(0x4, "name"), (0x8, "relative"), (0x10, "workdir"), (0x20, "arguments"), (0x40, "icon")]:
        if flags & bit:
            count = struct.unpack_from("<H", data, at)[0]
            size = count * (2 if unicode else 1)
            raw = data[at + 2:at + 2 + size]
            out[key] = raw.decode("utf-16-le" if unicode else "cp1252").rstrip("\0")  # Wine counts the NUL
            at += 2 + size
    return out


def version_record(data):
    """FileVersion and ProductVersion of a PE's version record."""
    out = {}
    for key in ["FileVersion", "ProductVersion"]:
        m = re.search(re.escape(key.encode("utf-16-le")) + rb"(?:\0\0)+((?:[0-9.]\0)+)\0\0", data)
        out[key] = m.group(1).decode("utf-16-le") if m else None
    return out


class ZipTest(unittest.TestCase):
    def test_one_top_folder_stripped_programs_and_a_readme_out_of_the_list(self):
        path = dist("*.zip")
        self.assertEqual(os.path.basename(path), NAME + ".zip")
        with zipfile.ZipFile(path) as z:
            files = {i.filename for i in z.infolist() if not i.is_dir()}
            self.assertEqual(files, {f"{NAME}/{f}" for f in
                                     ["velmora.exe", "velmora-cli.exe", "doc/readme.txt", "doc/license.txt"]})
            # Nothing beside velmora.exe that it would list when it starts in
            # its own folder.
            beside = [f for f in files if f.count("/") == 1]
            self.assertFalse([f for f in beside if os.path.splitext(f)[1].lower() in LISTED], beside)
            for exe in ["velmora.exe", "velmora-cli.exe"]:
                with self.subTest(exe=exe):
                    names, symbols = pe_sections(z.read(f"{NAME}/{exe}"))
                    self.assertFalse(symbols, "a symbol table")
                    self.assertFalse([n for n in names if n.startswith("/") or n.startswith(".debug")], names)
            readme = z.read(f"{NAME}/doc/readme.txt")
            licence = z.read(f"{NAME}/doc/license.txt")
        for text in (readme, licence):
            self.assertEqual(text.count(b"\n"), text.count(b"\r\n"), "a line end that is not CR LF")
            self.assertGreater(text.count(b"\r\n"), 10)
        readme = readme.decode("utf-8-sig")
        self.assertTrue(readme.startswith(f"velmora {VERSION} "), readme[:40])
        for said in ["%APPDATA%\\velmora\\velmora.cnf", "рядом с velmora.exe", "PowerShell", "cmd", "PATH", "MIT",
                     NAME + ".zip", NAME + ".msi", NAME + "-setup.exe", "--journal"]:
            self.assertIn(said, readme)
        self.assertIn(b"MIT License", licence)


class SumsTest(unittest.TestCase):
    def test_every_package_is_summed_and_the_sums_hold(self):
        with open(os.path.join(DIST, "SHA256SUMS")) as f:
            lines = f.read().splitlines()
        summed = {}
        for line in lines:
            digest, name = re.fullmatch(r"([0-9a-f]{64})  (\S+)", line).groups()
            summed[name] = digest
        self.assertTrue({os.path.basename(dist(p)) for p in ["*.deb", "*.zip", "*.msi", "*-setup.exe"]} <= set(summed),
                        summed)
        for name, digest in summed.items():
            with open(os.path.join(DIST, name), "rb") as f:
                self.assertEqual(hashlib.sha256(f.read()).hexdigest(), digest, name)


class VersionsTest(unittest.TestCase):
    """Every version shown is project(VERSION): the four numbers where Windows
    asks for four, the first three elsewhere."""

    def test_every_generated_version(self):
        deb = dist("*.deb")
        self.assertRegex(os.path.basename(deb), rf"^velmora_{re.escape(VERSION)}_[a-z0-9]+\.deb$")
        self.assertEqual(run("dpkg-deb", "-f", deb, "Version").stdout.decode().strip(), VERSION)
        self.assertEqual(os.path.basename(dist("*.msi")), NAME + ".msi")
        with tempfile.TemporaryDirectory() as root:
            self.assertEqual(run("dpkg-deb", "-x", deb, root).returncode, 0)
            with gzip.open(os.path.join(root, "usr/share/doc/velmora/changelog.gz"), "rt") as f:
                self.assertTrue(f.readline().startswith(f"velmora ({VERSION}) "))
            with open(os.path.join(root, "usr/share/metainfo/org.velmora.velmora.metainfo.xml")) as f:
                releases = re.findall(r'<release version="([^"]+)"', f.read())
            self.assertEqual(releases[0], VERSION)
            for page in ["velmora", "velmora-cli"]:
                with gzip.open(os.path.join(root, f"usr/share/man/man1/{page}.1.gz"), "rt") as f:
                    self.assertIn(f'"velmora {VERSION}"', f.readline())
            for program, name in [("velmora", "velmora"), ("velmora-cli", "velmora-cli")]:
                r = run(os.path.join(root, "usr/bin", program), "--version", env={"LC_ALL": "C.UTF-8"})
                self.assertTrue(r.stdout.decode().startswith(f"{name} {VERSION}\n"), r.stdout)
        with open(os.path.join(SOURCE, "CHANGELOG.md")) as f:
            self.assertEqual(re.search(r"^## ([0-9.]+) ", f.read(), re.M).group(1), VERSION)
        with zipfile.ZipFile(dist("*.zip")) as z:
            data = z.read(f"{NAME}/velmora.exe")
            self.assertEqual(version_record(data), {"FileVersion": FULL_VERSION, "ProductVersion": FULL_VERSION})
            self.assertIn(f'name="velmora" version="{FULL_VERSION}"'.encode(), data)  # the manifest
            readme = z.read(f"{NAME}/doc/readme.txt").decode("utf-8-sig")
            self.assertTrue(readme.startswith(f"velmora {VERSION} "))
        self.assertEqual(os.path.basename(dist("*-setup.exe")), NAME + "-setup.exe")
        with open(dist("*-setup.exe"), "rb") as f:
            self.assertEqual(version_record(f.read()), {"FileVersion": FULL_VERSION, "ProductVersion": FULL_VERSION})
        r = run("msiinfo", "export", dist("*.msi"), "Property")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn(f"ProductVersion\t{FULL_VERSION}", r.stdout.decode("cp1251"))


class WinePrefix(unittest.TestCase):
    """A Wine prefix of the test's own, as a fresh Windows."""

    def wine(self, *args, **kw):
        return run(WINE, *args, env=self.env, timeout=300, **kw)

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="velmora-install-")
        self.prefix = os.path.join(self.tmp.name, "wine")
        self.drive = os.path.join(self.prefix, "drive_c")
        # No menu entries on the host, no runtimes offered for download.
        self.env = dict(os.environ, WINEPREFIX=self.prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d")

    def tearDown(self):
        run("wineserver", "-k", env=self.env)
        run("wineserver", "-w", env=self.env)
        self.tmp.cleanup()

    def registry(self):
        with open(os.path.join(self.prefix, "system.reg"), encoding="utf-8", errors="replace") as f:
            return f.read()

    def histories(self):
        return glob.glob(os.path.join(self.drive, "users", "*", "AppData", "Roaming", "velmora", "velmora.cnf"))

    def check_started_remembers_in_appdata(self, exe):
        """Started on a folder, velmora remembers it in the user's %APPDATA%,
        not in Program Files, which it would be let to write under Wine."""
        films = os.path.join(self.tmp.name, "films")
        os.mkdir(films)
        for name in ["Film.avi", "rus.srt"]:
            open(os.path.join(films, name), "w").close()
        app = subprocess.Popen([WINE, exe, "Z:" + films.replace("/", "\\")],
                               env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + PATIENCE
            history = []
            # The file is made before its record goes in: wait for the record.
            def written(paths):
                return [h for h in paths if os.path.exists(h) and os.path.getsize(h) >= 256]
            while time.monotonic() < deadline and app.poll() is None and not written(history):
                history = self.histories()
                time.sleep(0.2)
            self.assertEqual(len(history), 1, "no history in %APPDATA%\\velmora")
            self.assertIsNone(app.poll(), "velmora.exe ended")
            with open(history[0], "rb") as f:
                record = f.read()
            self.assertEqual(len(record), 256)
            self.assertTrue(record[1:1 + record[0]].endswith(b"\\films"), record[:80])
        finally:
            app.kill()
            run("wineserver", "-k", env=self.env)
            app.wait()
        self.assertFalse(os.path.exists(os.path.join(os.path.dirname(exe), "velmora.cnf")))
        return history[0]


class SetupTest(WinePrefix):
    """The setup program under Wine as /S runs it, which is what its pages do
    once the user has clicked through them: installed, started, removed."""

    def test_installs_starts_from_its_shortcut_and_uninstalls_leaving_only_the_history(self):
        setup = dist("*-setup.exe")
        r = self.wine(setup, "/S")
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        installed = os.path.join(self.drive, "Program Files", "velmora")
        files = ["velmora.exe", "velmora-cli.exe", "doc/readme.txt", "doc/license.txt", "uninstall.exe"]
        for f in files:
            self.assertTrue(os.path.isfile(os.path.join(installed, f)), f)
        self.assertEqual(sorted(os.listdir(installed)), ["doc", "uninstall.exe", "velmora-cli.exe", "velmora.exe"])

        # Apps & Features: name, version, publisher, icon, size, and how to
        # remove it, in the 64-bit view of the registry.
        entry = re.search(r'\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\velmora\][^\[]*',
                          self.registry())
        self.assertTrue(entry, "no entry in Apps & Features")
        entry = entry.group(0)
        where = "C:\\\\Program Files\\\\velmora"
        for value in ['"DisplayName"="' + "".join(f"\\x{ord(c):x}" for c in "Велмора") + '"',
                      f'"DisplayVersion"="{FULL_VERSION}"',
                      '"Publisher"="The velmora developers"',
                      f'"DisplayIcon"="{where}\\\\velmora.exe,0"',
                      f'"InstallLocation"="{where}"',
                      f'"UninstallString"="\\"{where}\\\\uninstall.exe\\""',
                      f'"QuietUninstallString"="\\"{where}\\\\uninstall.exe\\" /S"',
                      '"NoModify"=dword:00000001', '"NoRepair"=dword:00000001']:
            self.assertIn(value, entry)
        size = int(re.search(r'"EstimatedSize"=dword:([0-9a-f]{8})', entry).group(1), 16)
        total = sum(os.path.getsize(os.path.join(installed, f)) for f in files)
        self.assertLessEqual(abs(size - total // 1024), len(files), (size, total))

        # The Start-menu entry of all users, starting in the user's Videos,
        # or Documents where Videos is missing, and not in Program Files,
        # where the first window would list nothing.
        shortcut = os.path.join(self.drive, "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs",
                                "Велмора.lnk")
        self.assertTrue(os.path.isfile(shortcut), "no Start-menu entry")
        with open(shortcut, "rb") as f:
            link = shortcut_strings(f.read())
        videos = glob.glob(os.path.join(self.drive, "users", "*", "Videos"))
        self.assertEqual(link.get("workdir"), "%USERPROFILE%\\Videos" if videos else "%USERPROFILE%\\Documents")
        # Started from it, velmora.exe shows its window: Wine finds the folder.
        # (Its output not captured: velmora.exe would hold the pipes open.)
        r = self.wine("start", "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Велмора.lnk",
                      capture_output=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.assertEqual(r.returncode, 0)
        deadline = time.monotonic() + PATIENCE
        shown = b""
        while time.monotonic() < deadline and not shown:
            shown = run("xdotool", "search", "--onlyvisible", "--name", "^Велмора$").stdout.strip()
            time.sleep(0.2)
        self.assertTrue(shown, "no window Велмора from the shortcut")
        run("wineserver", "-k", env=self.env)
        run("wineserver", "-w", env=self.env)

        r = self.wine(os.path.join(installed, "velmora-cli.exe"), "--version")
        self.assertTrue(r.stdout.decode().startswith(f"velmora-cli {VERSION}"), r.stdout)
        history = self.check_started_remembers_in_appdata(os.path.join(installed, "velmora.exe"))

        # The uninstaller runs from a copy of itself, so that it can remove
        # its own file: the prefix is waited for.
        r = self.wine(os.path.join(installed, "uninstall.exe"), "/S")
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        run("wineserver", "-w", env=self.env)
        self.assertFalse(os.path.exists(installed), os.listdir(installed) if os.path.exists(installed) else "")
        self.assertFalse(os.path.exists(shortcut), "the Start-menu entry stayed")
        self.assertNotIn("The velmora developers", self.registry())
        self.assertTrue(os.path.isfile(history), "the user's history went with the program")

    def test_installs_into_the_folder_chosen(self):
        r = self.wine(dist("*-setup.exe"), "/S", "/D=C:\\Программы\\Велмора")
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        chosen = os.path.join(self.drive, "Программы", "Велмора")
        self.assertTrue(os.path.isfile(os.path.join(chosen, "velmora.exe")))
        self.assertFalse(os.path.exists(os.path.join(self.drive, "Program Files", "velmora")))
        where = "".join(f"\\x{ord(c):x}" if ord(c) > 127 else c for c in "C:\\\\Программы\\\\Велмора")
        self.assertIn(f'"InstallLocation"="{where}"', self.registry())
        r = self.wine(os.path.join(chosen, "uninstall.exe"), "/S")
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        run("wineserver", "-w", env=self.env)
        self.assertFalse(os.path.exists(chosen))
        self.assertNotIn("The velmora developers", self.registry())


class MsiTest(WinePrefix):
    """The MSI under Wine, for silent installs: installed quietly, started,
    removed quietly."""

    def test_installs_starts_and_uninstalls_leaving_only_the_history(self):
        msi = dist("*.msi")
        winmsi = "Z:" + msi.replace("/", "\\")
        r = self.wine("msiexec", "/i", winmsi, "/qn")
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        drive = os.path.join(self.prefix, "drive_c")
        installed = os.path.join(drive, "Program Files", "velmora")
        for f in ["velmora.exe", "velmora-cli.exe", "doc/readme.txt", "doc/license.txt"]:
            self.assertTrue(os.path.isfile(os.path.join(installed, f)), f)
        # In the Start menu of all users, or, as Wine places it, of the user.
        shortcut = os.path.join("Microsoft", "Windows", "Start Menu", "Programs", "Велмора.lnk")
        shortcuts = [os.path.join(drive, "ProgramData", shortcut)] + \
            glob.glob(os.path.join(drive, "users", "*", "AppData", "Roaming", glob.escape(shortcut)))
        self.assertEqual(len([s for s in shortcuts if os.path.isfile(s)]), 1, "no Start-menu entry")
        # Apps & Features: the name, version, publisher and icon.
        uninstall = re.search(r'\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\\{[0-9A-F-]+\}\][^\[]*',
                              self.registry())
        self.assertTrue(uninstall, "no entry in Apps & Features")
        entry = uninstall.group(0)
        self.assertIn(f'"DisplayVersion"="{FULL_VERSION}"', entry)
        self.assertIn('"Publisher"="The velmora developers"', entry)
        self.assertIn('"DisplayName"="' + "".join(f"\\x{ord(c):x}" for c in "Велмора") + '"', entry)
        # The icon of the entry: the product's icon, registered with it.
        self.assertRegex(self.registry(), r'"ProductIcon"="[^"]*velmora\.ico"')

        r = self.wine(os.path.join(installed, "velmora-cli.exe"), "--version")
        self.assertTrue(r.stdout.decode().startswith(f"velmora-cli {VERSION}"), r.stdout)
        history = self.check_started_remembers_in_appdata(os.path.join(installed, "velmora.exe"))

        r = self.wine("msiexec", "/x", winmsi, "/qn")
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertFalse(os.path.exists(installed), os.listdir(installed) if os.path.exists(installed) else "")
        self.assertFalse([s for s in shortcuts if os.path.exists(s)], "the Start-menu entry stayed")
        self.assertNotIn("The velmora developers", self.registry())
        self.assertTrue(os.path.isfile(history), "the user's history went with the program")


if __name__ == "__main__":
    DIST = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=1)
