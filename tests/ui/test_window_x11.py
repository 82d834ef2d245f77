#!/usr/bin/env python3
"""The real window under a real X server, driven with real key presses and
clicks (xdotool), as a user drives it."""
import ctypes
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import unittest

VELMORA = None  # the program under test, from the command line
# How long a state may take to come: a guard against a hang, not a
# measurement. A loaded machine and a sanitized build start slowly.
PATIENCE = 300.0


def xconnect(display):
    """A client connection to the display, set up as Xlib sets one up, and
    the root window's id; None while the server refuses."""
    path = "/tmp/.X11-unix/X" + display
    for address in ("\0" + path, path):  # abstract first, as libxcb does
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            s.settimeout(PATIENCE)
            s.connect(address)
            s.sendall(struct.pack("<cxHHHHxx", b"l", 11, 0, 0, 0))
            head = recvall(s, 8)
            if head[0] != 1:
                raise OSError("refused")
            body = recvall(s, struct.unpack_from("<H", head, 6)[0] * 4)
            vendor, formats = struct.unpack_from("<H", body, 16)[0], body[21]
            root = struct.unpack_from("<I", body, 32 + (vendor + 3) // 4 * 4 + 8 * formats)[0]
            return s, root
        except OSError:
            s.close()
    return None


def dieswithtest():
    """In the child: ends it with the test, so that a test killed by its
    guard leaves no server or window behind."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def recvall(s, n):
    data = b""
    while len(data) < n:
        more = s.recv(n - len(data))
        if not more:
            raise OSError("closed")
        data += more
    return data


def wait_for(what, seconds=PATIENCE):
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

        self.startx()
        self.app = None
        self.errors = os.path.join(self.root, "stderr")

    def startx(self):
        """A fresh X server of the test's own. The test holds a client of its
        own on it for the whole case, so that the server never resets as a
        program's last window goes: a program started in that moment could
        be refused."""
        r, w = os.pipe()
        self.xlog = os.path.join(self.root, "xvfb.log")
        with open(self.xlog, "wb") as log:
            self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x800x24",
                                          "-nolisten", "tcp"], pass_fds=(w,), stdout=subprocess.DEVNULL,
                                         stderr=log, preexec_fn=dieswithtest)
        os.close(w)
        with os.fdopen(r) as f:
            display = f.readline().strip()
        if not display:
            self.xvfb.kill()
            self.fail("the X server did not start" + self.xvfblog())
        self.env = dict(os.environ, DISPLAY=":" + display, LC_ALL="C.UTF-8")
        self.env.pop("QT_QPA_PLATFORM", None)
        held = wait_for(lambda: self.xvfb.poll() is None and xconnect(display), 30)
        if not held:
            self.xvfb.kill()
            self.fail("the X server at :%s takes no client%s" % (display, self.xvfblog()))
        self.holder, self.rootwindow = held

    def folder(self, name, files):
        """A folder of the test's own holding these files, each its name as
        its content, with the folders their names go through."""
        folder = os.path.join(self.root, name)
        os.mkdir(folder)
        for file in files:
            os.makedirs(os.path.dirname(os.path.join(folder, file)), exist_ok=True)
            with open(os.path.join(folder, file), "w") as f:
                f.write(file)
        return folder

    def xvfblog(self):
        with open(self.xlog, errors="replace") as f:
            return "\n--- Xvfb's stderr:\n" + f.read()

    def tearDown(self):
        try:
            self.stop()
        finally:
            self.holder.close()
            self.xvfb.terminate()
            self.xvfb.wait()
            self.tmp.cleanup()

    def launch(self, *args):
        with open(self.errors, "ab") as log:
            self.app = subprocess.Popen([self.velmora, *args], cwd=self.start, env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=log, preexec_fn=dieswithtest)

    def stop(self):
        """Ends the program; one that ended by itself, crashed or not, fails."""
        if not self.app:
            return
        ended = self.app.poll()
        self.app.kill()
        self.app.wait()
        self.app = None
        if ended is not None:
            self.fail("velmora ended by itself with %d%s" % (ended, self.stderr()))

    def stderr(self):
        try:
            with open(self.errors, errors="replace") as f:
                text = f.read()
        except FileNotFoundError:
            text = ""
        said = "\n--- velmora's stderr:\n" + text if text else "\n(velmora wrote nothing to stderr)"
        return said + (self.xvfblog() if self.xvfb.poll() is not None else "")

    def wait(self, what, state):
        """Waits for `state`, a function, to be true; fails with `what` (a
        text, or a function that gives it) and the program's stderr when it
        does not come."""
        value = wait_for(lambda: self.app.poll() is not None or state())
        if not value or self.app.poll() is not None:
            self.fail((what() if callable(what) else what) + self.stderr())
        return value

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True).stdout

    def shown(self, title):
        return self.xdotool("search", "--onlyvisible", "--name", "^" + title + "$").split()

    def window(self, title):
        """The window of that title once it is shown and the keyboard's keys
        go to it."""
        found = self.wait("no window " + title, lambda: self.shown(title))[0]
        self.wait("the keys never went to the window " + title, lambda: self.keysgoto(found))
        return found

    def keysgoto(self, win):
        focus = self.xdotool("getwindowfocus", "-f").strip()
        if focus == win:
            return True
        # With no window manager the focus may be the pointer's (PointerRoot),
        # or the root window's once an earlier program's window has gone: the
        # keys go to the window under the pointer.
        pointer = dict(line.split("=", 1) for line in self.xdotool("getmouselocation", "--shell").split())
        return focus in ("1", str(self.rootwindow)) and pointer.get("WINDOW") == win

    def gone(self, title):
        self.wait("the window %s stayed" % title, lambda: not self.shown(title))

    def visible(self):
        return set(self.xdotool("search", "--onlyvisible", "--name", "").split())

    def geometry(self, win):
        shell = dict(line.split("=") for line in self.xdotool("getwindowgeometry", "--shell", win).split())
        return int(shell["X"]), int(shell["Y"])

    def cwd(self):
        return os.readlink("/proc/%d/cwd" % self.app.pid)

    def test_typing_completes_and_a_pair_is_renamed_with_the_keyboard(self):
        # Started elsewhere with no argument: the history's folder is opened.
        self.launch()
        win = self.window("Велмора")
        self.wait("the history's folder was not opened", lambda: self.cwd() == self.films)
        x, y = self.geometry(win)

        # Into the folder box, emptied; then the start of the remembered folder.
        self.xdotool("mousemove", str(x + 300), str(y + 18), "click", "1")
        self.xdotool("key", "ctrl+a", "BackSpace")
        typed = os.path.join(self.root, "Fi")
        self.xdotool("type", "--delay", "30", typed)
        self.wait("typing did not complete to " + self.films, lambda: self.cwd() == self.films)

        # "Переименовать выделенные", then Enter in the question: its first
        # button has the focus.
        self.xdotool("mousemove", str(x + 21 + 80), str(y + 440 + 24), "click", "1")
        self.window("Переименовать")
        self.xdotool("key", "Return")
        self.wait("the pair was not renamed",
                  lambda: sorted(os.listdir(self.films)) == ["Film.avi", "Film.srt"])

    def test_a_held_enter_answers_no_question(self):
        # Six pairs, focus on "Переименовать выделенные"; Enter held past the
        # keyboard's repeat delay opens one question and answers nothing.
        folder = os.path.join(self.root, "Six")
        os.mkdir(folder)
        names = ["Film.%d.avi" % k for k in range(6)] + ["sub%d.srt" % k for k in range(6)]
        for name in names:
            open(os.path.join(folder, name), "w").close()
        self.launch(folder)
        win = self.window("Велмора")
        x, y = self.geometry(win)
        self.xdotool("mousemove", str(x + 100), str(y + 150), "click", "1")
        self.xdotool("key", "Tab", "Tab")
        self.xdotool("keydown", "Return")
        self.window("Переименовать")
        time.sleep(1.5)  # the key held, its repeats coming
        self.xdotool("keyup", "Return")
        # A wrong answer would show by now; the repeats come before the
        # press below in any case, so it answers what they left open.
        time.sleep(0.5)
        self.assertEqual(sorted(os.listdir(folder)), sorted(names))
        self.assertTrue(self.shown("Переименовать"))

        # One real press answers the open question, once.
        self.xdotool("key", "Return")
        self.wait("the press answered nothing", lambda: "Film.0.srt" in os.listdir(folder))
        self.gone("Переименовать")
        time.sleep(0.5)
        self.assertEqual(sorted(os.listdir(folder)), sorted(set(names) - {"sub0.srt"} | {"Film.0.srt"}))

    def test_the_lists_menu_and_f6_line_up_the_episodes_for_the_run_of_all_pairs(self):
        # Sorted by name, 1x10 comes before 1x2: only the episode view lines
        # them up with their films.
        films = ["Show.S01E01.720p.mkv", "Show.S01E02.720p.mkv", "Show.S01E10.720p.mkv"]
        subtitles = ["show.1x1.srt", "show.1x2.srt", "show.1x10.srt"]
        for how in ("menu", "F6"):
            with self.subTest(how=how):
                folder = self.folder("Series " + how, films + subtitles + ["show.1x3.srt"])
                self.launch(folder)
                win = self.window("Велмора")
                self.wait("the folder was not entered", lambda: self.cwd() == folder)
                x, y = self.geometry(win)
                if how == "menu":
                    # A right click on the film list, then its one entry once
                    # the menu is up; the next click waits for it to go.
                    before = self.visible()
                    self.xdotool("mousemove", str(x + 200), str(y + 64 + 100), "click", "3")
                    menu = self.wait("no menu", lambda: self.visible() - before)
                    self.xdotool("mousemove_relative", "20", "10", "click", "1")
                    self.wait("the menu stayed", lambda: not (self.visible() & menu))
                else:
                    self.xdotool("mousemove", str(x + 700), str(y + 64 + 100), "click", "1")
                    self.xdotool("key", "F6")
                # "Переименовать все в этом порядке": "ДА для всех" ticked and
                # "Да, давай уже" in its one question.
                self.xdotool("mousemove", str(x + 210 + 100), str(y + 440 + 24), "click", "1")
                dialog = self.window("Переименовать")
                self.xdotool("mousemove", "--window", dialog, "30", "128", "click", "1")
                self.xdotool("mousemove", "--window", dialog, "176", "128", "click", "1")
                want = sorted(films + [f[:16] + ".srt" for f in films] + ["show.1x3.srt"])
                self.wait(lambda: "the folder holds %s" % os.listdir(folder),
                          lambda: sorted(os.listdir(folder)) == want)
                for film, sub in zip(films, subtitles):
                    with open(os.path.join(folder, film[:16] + ".srt")) as f:
                        self.assertEqual(f.read(), sub)
                self.stop()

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
                folder = self.folder("Options " + how, films + subtitles)
                before = tree(folder)
                switches = ["--keep-language", "--subfolders"] if how == "switch" else []
                self.launch(*switches, folder)
                title = "Велмора — метки языков, папки субтитров"
                if how == "menu":
                    win = self.window("Велмора")
                    self.assertTrue(wait_for(lambda: self.cwd() == folder))
                    x, y = self.geometry(win)
                    # The menu's second and third entries, each once the menu
                    # is up: from then on the program gives every key it gets
                    # to the menu, grabbed or not. Then F7 off and on again.
                    for down in (2, 3):
                        shown = self.visible()
                        self.xdotool("mousemove", str(x + 200), str(y + 64 + 100), "click", "3")
                        menu = self.wait("no menu", lambda: self.visible() - shown)
                        self.xdotool("key", *["Down"] * down, "Return")
                        self.wait("the menu stayed", lambda: not (self.visible() & menu))
                    self.window(title)
                    self.xdotool("key", "F7")
                    self.window("Велмора — папки субтитров")
                    self.xdotool("key", "F7")
                else:
                    win = self.window(title)
                    self.assertTrue(wait_for(lambda: self.cwd() == folder))
                    x, y = self.geometry(win)
                win = self.window(title)
                # "Переименовать все в этом порядке": "ДА для всех" ticked and
                # "Да, давай уже" in its one question, the group's in one.
                self.xdotool("mousemove", str(x + 210 + 100), str(y + 440 + 24), "click", "1")
                dialog = self.window("Переименовать")
                self.xdotool("mousemove", "--window", dialog, "30", "128", "click", "1")
                self.xdotool("mousemove", "--window", dialog, "176", "128", "click", "1")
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

    def test_entries_moved_by_keys_and_a_drag_then_the_plan_window_starts_the_run(self):
        # Films named by title, subtitles by number: lined up by hand.
        folder = self.folder("Order", ["Alpha.avi", "Beta.avi", "Gamma.avi", "1.srt", "2.srt", "3.srt"])
        self.launch(folder)
        win = self.window("Велмора")
        self.wait("the folder was not entered", lambda: self.cwd() == folder)
        x, y = self.geometry(win)
        row = lambda k: y + 70 + 13 * k  # the middle of a list's row k

        # 3.srt to the top with Alt+Up twice; the second press at the top
        # already, a third does nothing.
        self.xdotool("mousemove", str(x + 600), str(row(2)), "click", "1")
        self.xdotool("key", "alt+Up", "alt+Up", "alt+Up")
        # Gamma.avi dragged above Alpha.avi, the pointer moving as a hand does.
        self.xdotool("mousemove", str(x + 100), str(row(2)), "mousedown", "1")
        for k in range(1, 21):
            self.xdotool("mousemove", str(x + 100), str(row(2) - 2 * k))
            time.sleep(0.03)
        self.xdotool("mousemove", str(x + 100), str(row(0) - 5))
        time.sleep(0.3)
        self.xdotool("mouseup", "1")
        # Alt+Down and Alt+Up on Beta.avi leave it where it was.
        self.xdotool("mousemove", str(x + 100), str(row(2)), "click", "1")
        self.xdotool("key", "alt+Up", "alt+Down")

        # F9: the plan window; its start renames in that order, asking nothing.
        self.xdotool("key", "F9")
        plan = self.wait("no plan window", lambda: self.shown("Что будет переименовано"))[0]
        shot = os.environ.get("VELMORA_SCREENSHOT")
        if shot:
            subprocess.run(["import", "-window", "root", shot], env=self.env, check=False)
        self.assertEqual(sorted(os.listdir(folder)), ["1.srt", "2.srt", "3.srt", "Alpha.avi", "Beta.avi", "Gamma.avi"])
        self.xdotool("mousemove", "--window", plan, "110", "368", "click", "1")
        self.wait("the caption did not say how the run ended", lambda: self.shown("Велмора — переименовано 3 из 3"))
        for film, sub in (("Gamma", "3.srt"), ("Alpha", "1.srt"), ("Beta", "2.srt")):
            with open(os.path.join(folder, film + ".srt")) as f:
                self.assertEqual(f.read(), sub)
        self.assertFalse(self.shown("Переименовать"))
        # The next command takes the summary away.
        self.xdotool("mousemove", str(x + 100), str(row(0)), "click", "1")
        self.xdotool("key", "F5")
        self.wait("the summary stayed after F5", lambda: self.shown("Велмора"))


if __name__ == "__main__":
    VELMORA = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=1)
