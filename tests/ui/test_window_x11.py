#!/usr/bin/env python3
"""The real window under a real X server, driven with real key presses and
clicks (xdotool), as a user drives it."""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

VELMORA = None  # the program under test, from the command line


def wait_for(what, seconds=10.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = what()
        if value:
            return value
        time.sleep(0.05)
    return what()


@unittest.skipUnless(shutil.which("Xvfb") and shutil.which("xdotool"), "needs Xvfb and xdotool")
class WindowTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="velmora-x11-")
        self.root = self.tmp.name
        # A program folder of its own, so that its history is the test's.
        exe = os.path.join(self.root, "exe")
        os.mkdir(exe)
        self.velmora = os.path.join(exe, "velmora")
        shutil.copy(VELMORA, self.velmora)
        self.films = os.path.join(self.root, "Films A")
        os.mkdir(self.films)
        for name in ("Film.avi", "rus.srt"):
            open(os.path.join(self.films, name), "w").close()
        self.start = os.path.join(self.root, "start")
        os.mkdir(self.start)
        record = os.fsencode(self.films)
        with open(os.path.join(exe, "velmora.cnf"), "wb") as f:
            f.write((bytes([len(record)]) + record).ljust(256, b"\0"))

        r, w = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                                     pass_fds=(w,), stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            self.env = dict(os.environ, DISPLAY=":" + f.readline().strip(), LC_ALL="C.UTF-8")
        self.env.pop("QT_QPA_PLATFORM", None)
        self.app = None

    def tearDown(self):
        if self.app:
            self.app.kill()
            self.app.wait()
        self.xvfb.kill()
        self.xvfb.wait()
        self.tmp.cleanup()

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True).stdout

    def window(self, title):
        found = wait_for(lambda: self.xdotool("search", "--onlyvisible", "--name", "^" + title + "$").split(), 20)
        self.assertTrue(found, "no window " + title)
        return found[0]

    def geometry(self, win):
        shell = dict(line.split("=") for line in self.xdotool("getwindowgeometry", "--shell", win).split())
        return int(shell["X"]), int(shell["Y"])

    def cwd(self):
        return os.readlink("/proc/%d/cwd" % self.app.pid)

    def test_typing_completes_and_a_pair_is_renamed_with_the_keyboard(self):
        # Started elsewhere with no argument: the history's folder is opened.
        self.app = subprocess.Popen([self.velmora], cwd=self.start, env=self.env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        win = self.window("Велмора")
        self.assertTrue(wait_for(lambda: self.cwd() == self.films))
        x, y = self.geometry(win)

        # Into the folder box, emptied; then the start of the remembered folder.
        self.xdotool("mousemove", str(x + 300), str(y + 18), "click", "1")
        self.xdotool("key", "ctrl+a", "BackSpace")
        typed = os.path.join(self.root, "Fi")
        self.xdotool("type", "--delay", "30", typed)
        self.assertTrue(wait_for(lambda: self.cwd() == self.films), self.cwd())

        # "Переименовать выделенные", then Enter in the question: its first
        # button has the focus.
        self.xdotool("mousemove", str(x + 21 + 80), str(y + 440 + 24), "click", "1")
        self.window("Переименовать")
        self.xdotool("key", "Return")
        self.assertTrue(wait_for(lambda: sorted(os.listdir(self.films)) == ["Film.avi", "Film.srt"]),
                        os.listdir(self.films))

    def test_a_held_enter_answers_no_question(self):
        # Six pairs, focus on "Переименовать выделенные"; Enter held past the
        # keyboard's repeat delay opens one question and answers nothing.
        folder = os.path.join(self.root, "Six")
        os.mkdir(folder)
        names = ["Film.%d.avi" % k for k in range(6)] + ["sub%d.srt" % k for k in range(6)]
        for name in names:
            open(os.path.join(folder, name), "w").close()
        self.app = subprocess.Popen([self.velmora, folder], cwd=self.start, env=self.env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        win = self.window("Велмора")
        x, y = self.geometry(win)
        self.xdotool("mousemove", str(x + 100), str(y + 150), "click", "1")
        self.xdotool("key", "Tab", "Tab")
        self.xdotool("keydown", "Return")
        self.window("Переименовать")
        time.sleep(1.5)
        self.xdotool("keyup", "Return")
        time.sleep(0.5)
        self.assertEqual(sorted(os.listdir(folder)), sorted(names))
        self.assertTrue(self.xdotool("search", "--onlyvisible", "--name", "^Переименовать$").split())

        # One real press answers the open question, once.
        self.xdotool("key", "Return")
        self.assertTrue(wait_for(lambda: "Film.0.srt" in os.listdir(folder)), os.listdir(folder))
        time.sleep(0.5)
        self.assertEqual(sorted(os.listdir(folder)), sorted(set(names) - {"sub0.srt"} | {"Film.0.srt"}))


    def test_the_lists_menu_and_f6_line_up_the_episodes_for_the_run_of_all_pairs(self):
        # Sorted by name, 1x10 comes before 1x2: only the episode view lines
        # them up with their films.
        films = ["Show.S01E01.720p.mkv", "Show.S01E02.720p.mkv", "Show.S01E10.720p.mkv"]
        subtitles = ["show.1x1.srt", "show.1x2.srt", "show.1x10.srt"]
        for how in ("menu", "F6"):
            with self.subTest(how=how):
                folder = os.path.join(self.root, "Series " + how)
                os.mkdir(folder)
                for name in films + subtitles + ["show.1x3.srt"]:
                    with open(os.path.join(folder, name), "w") as f:
                        f.write(name)
                self.app = subprocess.Popen([self.velmora, folder], cwd=self.start, env=self.env,
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                win = self.window("Велмора")
                self.assertTrue(wait_for(lambda: self.cwd() == folder))
                x, y = self.geometry(win)
                if how == "menu":
                    # A right click on the film list, then its one entry.
                    self.xdotool("mousemove", str(x + 200), str(y + 64 + 100), "click", "3")
                    time.sleep(0.5)
                    self.xdotool("mousemove_relative", "20", "10", "click", "1")
                else:
                    self.xdotool("mousemove", str(x + 700), str(y + 64 + 100), "click", "1")
                    self.xdotool("key", "F6")
                # "Переименовать все в этом порядке", yes to each question.
                time.sleep(0.5)
                self.xdotool("mousemove", str(x + 210 + 100), str(y + 440 + 24), "click", "1")
                for _ in films:
                    self.window("Переименовать")
                    self.xdotool("key", "Return")
                    time.sleep(0.3)
                want = sorted(films + [f[:16] + ".srt" for f in films] + ["show.1x3.srt"])
                self.assertTrue(wait_for(lambda: sorted(os.listdir(folder)) == want), os.listdir(folder))
                for film, sub in zip(films, subtitles):
                    with open(os.path.join(folder, film[:16] + ".srt")) as f:
                        self.assertEqual(f.read(), sub)
                self.app.kill()
                self.app.wait()
                self.app = None

    def test_the_options_by_the_menu_and_by_the_switch_rename_and_undo(self):
        # A film per group of tagged subtitles, one of them in a Subs folder.
        films = ["Alpha.2009.1080p.mkv", "Beta.720p.mkv"]
        subtitles = ["Subs/alpha.2009.rus.srt", "alpha.2009.eng.srt", "Subs/beta.srt"]
        renamed = ["Alpha.2009.1080p.eng.srt", "Alpha.2009.1080p.rus.srt", "Beta.720p.srt"]

        def tree(folder):
            found = []
            for top, dirs, files in os.walk(folder):
                rel = os.path.relpath(top, folder)
                found += [os.path.normpath(os.path.join(rel, n)) for n in dirs + files]
            return sorted(found)

        for how in ("menu", "switch"):
            with self.subTest(how=how):
                folder = os.path.join(self.root, "Options " + how)
                for name in films + subtitles:
                    os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
                    with open(os.path.join(folder, name), "w") as f:
                        f.write(name)
                before = tree(folder)
                switches = ["--keep-language", "--subfolders"] if how == "switch" else []
                self.app = subprocess.Popen([self.velmora, *switches, folder], cwd=self.start, env=self.env,
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                title = "Велмора — метки языков, папки субтитров"
                if how == "menu":
                    win = self.window("Велмора")
                    self.assertTrue(wait_for(lambda: self.cwd() == folder))
                    x, y = self.geometry(win)
                    # The menu's second and third entries, then F7 and F8
                    # off and on again.
                    for down in (2, 3):
                        self.xdotool("mousemove", str(x + 200), str(y + 64 + 100), "click", "3")
                        time.sleep(0.5)
                        self.xdotool("key", *["Down"] * down, "Return")
                    self.window(title)
                    self.xdotool("key", "F7")
                    self.window("Велмора — папки субтитров")
                    self.xdotool("key", "F7")
                else:
                    win = self.window(title)
                    self.assertTrue(wait_for(lambda: self.cwd() == folder))
                    x, y = self.geometry(win)
                win = self.window(title)
                # "Переименовать все в этом порядке", yes to each question:
                # one a film, the group's in one.
                self.xdotool("mousemove", str(x + 210 + 100), str(y + 440 + 24), "click", "1")
                for _ in films:
                    self.window("Переименовать")
                    self.xdotool("key", "Return")
                    time.sleep(0.3)
                want = sorted(films + renamed + ["Subs"])
                self.assertTrue(wait_for(lambda: tree(folder) == want), tree(folder))
                with open(os.path.join(folder, "Alpha.2009.1080p.rus.srt")) as f:
                    self.assertEqual(f.read(), "Subs/alpha.2009.rus.srt")
                # Ctrl+Z gives them back, into the Subs folder too.
                self.xdotool("key", "ctrl+z")
                self.window("Отменить переименование")
                self.xdotool("key", "Return")
                self.assertTrue(wait_for(lambda: tree(folder) == before), tree(folder))
                self.app.kill()
                self.app.wait()
                self.app = None


if __name__ == "__main__":
    VELMORA = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=1)
