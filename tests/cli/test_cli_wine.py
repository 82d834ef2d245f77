#!/usr/bin/env python3
"""velmora-cli.exe under Wine, redirected and on a console.

Redirected, its output must be the names' UTF-8 bytes exactly; started on a
terminal, Wine gives it a console, and what the terminal then shows must be
the names as they are, whatever the console's code page, with the answer to
the question typed at that console.
"""
import fcntl
import os
import pty
import re
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import tty
import unittest

CLI = None  # velmora-cli.exe, from the command line
WINE = os.environ.get("VELMORA_WINE", "wine")
# Seconds for one run: a guard that fails a hung run instead of blocking the
# suite, not a measurement; Wine starts slowly on a loaded machine.
TIMEOUT = 300

FILMS = ["Амели.avi", "Café.mkv", "東京物語.mp4"]
SUBS = ["amelie.rus.srt", "cafe.srt", "tokyo.srt"]
# The lists sorted without regard to case, side by side.
ROWS = [
    ("Café.mkv", "amelie.rus.srt"),
    ("Амели.avi", "cafe.srt"),
    ("東京物語.mp4", "tokyo.srt"),
]
PLAN = ["amelie.rus.srt -> Café.srt", "cafe.srt -> Амели.srt", "tokyo.srt -> 東京物語.srt"]
RENAMED = ["Café.srt", "Амели.srt", "東京物語.srt"]
MOVES = [line.replace(" -> ", " → ") for line in PLAN]


class Folder:
    def __init__(self, *names):
        self.tmp = tempfile.TemporaryDirectory(prefix="velmora-wine-")
        self.path = self.tmp.name
        for name in names:
            open(os.path.join(self.path, name), "wb").close()

    def names(self):
        return sorted(os.listdir(self.path))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.tmp.cleanup()


def piped(args, cwd):
    """Runs with every standard stream redirected: input from NUL."""
    return subprocess.run([WINE, CLI, *args], cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=TIMEOUT)


class Screen:
    """Just enough of a terminal to show what the console drew: the cursor
    moves, erasures and line ends it sends; every character one cell, as in
    the console's own buffer."""

    def __init__(self):
        self.lines = [[]]
        self.row = self.col = 0

    def put(self, ch):
        line = self.lines[self.row]
        while len(line) <= self.col:
            line.append(" ")
        line[self.col] = ch
        self.col += 1

    def feed(self, text):
        i = 0
        while i < len(text):
            ch = text[i]
            if ch == "\x1b":
                csi = re.match(r"\x1b\[([?0-9;]*)([@-~])", text[i:])
                osc = re.match(r"\x1b\][^\x07\x1b]*(\x07|\x1b\\)", text[i:])
                if csi:
                    self.csi(csi.group(1), csi.group(2))
                    i += csi.end()
                elif osc:
                    i += osc.end()
                else:
                    i += 2
                continue
            if ch == "\r":
                self.col = 0
            elif ch == "\n":
                self.row += 1
                while len(self.lines) <= self.row:
                    self.lines.append([])
            elif ch == "\b":
                self.col = max(0, self.col - 1)
            elif ch == "\t":
                self.col = (self.col // 8 + 1) * 8
            elif ch == "\x07":
                pass
            else:
                self.put(ch)
            i += 1

    def csi(self, params, final):
        if params.startswith("?"):
            return  # modes: the cursor shown or hidden
        nums = [int(p) if p else 0 for p in params.split(";")] if params else []
        n = nums[0] if nums and nums[0] else 1
        if final == "C":
            self.col += n
        elif final == "D":
            self.col = max(0, self.col - n)
        elif final == "A":
            self.row = max(0, self.row - n)
        elif final == "B":
            self.row += n
        elif final == "G":
            self.col = n - 1
        elif final in "Hf":
            self.row = (nums[0] if nums and nums[0] else 1) - 1
            self.col = (nums[1] if len(nums) > 1 and nums[1] else 1) - 1
        elif final == "K":
            mode = nums[0] if nums else 0
            line = self.lines[self.row] if self.row < len(self.lines) else []
            if mode == 0:
                del line[self.col:]
            elif mode == 1:
                line[: self.col + 1] = [" "] * min(len(line), self.col + 1)
            else:
                line.clear()
        elif final == "J":
            mode = nums[0] if nums else 0
            if mode == 2:
                self.lines = [[] for _ in self.lines]
            elif mode == 0:
                del self.lines[self.row + 1:]
                del self.lines[self.row][self.col:]
        while len(self.lines) <= self.row:
            self.lines.append([])

    def text(self):
        rows = ["".join(line).rstrip() for line in self.lines]
        while rows and not rows[-1]:
            rows.pop()
        return rows


def columns(text):
    """The columns a name takes on a terminal: two for a wide character."""
    import unicodedata
    return sum(0 if unicodedata.combining(ch) else 2 if unicodedata.east_asian_width(ch) in "WF" else 1
               for ch in text)


class Console:
    """velmora-cli.exe started on a pseudo-terminal, so that Wine gives it a
    console whose output comes back here as a terminal's input."""

    def __init__(self, args, cwd, stdout=None):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                os.chdir(cwd)
                if stdout:  # `> stdout`, the console still there for the rest
                    out = os.open(stdout, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
                    os.dup2(out, 1)
                    os.close(out)
                # Wide enough that no row wraps.
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 200, 0, 0))
                # Raw from the start, as the console sets it up: what is typed
                # before that would else be echoed and its Enter turned into
                # a line feed by the terminal itself.
                tty.setraw(0)
                os.execvp(WINE, [WINE, CLI, *args])
            finally:
                os._exit(127)
        self.raw = b""
        self.deadline = time.monotonic() + TIMEOUT
        self.status = None

    def screen(self):
        s = Screen()
        # Wine's own word on a crash of one of its processes (seen once, on a
        # fresh prefix, before the program printed anything) is no output of
        # the program's; the program's exit status is checked on its own.
        raw = re.sub(rb"wine: [^\r\n]*(\r?\n)?", b"", self.raw)
        s.feed(raw.decode("utf-8", "replace"))
        return s.text()

    def read(self, until=None):
        """Reads what the terminal gets until `until` shows on screen, or to
        the end of the program."""
        while time.monotonic() < self.deadline:
            if until and any(until in row for row in self.screen()):
                return True
            ready, _, _ = select.select([self.fd], [], [], 0.5)
            if not ready:
                continue
            try:
                data = os.read(self.fd, 65536)
            except OSError:  # the terminal's other end closed
                data = b""
            if not data:
                return until is None
            self.raw += data
        return False

    def type(self, text):
        os.write(self.fd, text.encode("utf-8"))

    def finish(self):
        ended = self.read()
        if not ended:
            os.kill(self.pid, signal.SIGKILL)
        _, status = os.waitpid(self.pid, 0)
        os.close(self.fd)
        self.status = os.waitstatus_to_exitcode(status)
        if not ended:
            raise AssertionError("velmora-cli.exe did not end; the terminal shows:\n" + "\n".join(self.screen()))
        return self.status


def onconsole(args, cwd):
    c = Console(args, cwd)
    c.finish()
    return c


class Redirected(unittest.TestCase):
    """A pipe gets the UTF-8 bytes; the C library ends each line with CR LF
    as Windows programs' text output does."""

    def test_list_and_plan_are_utf8_bytes(self):
        cases = [
            (["list"], ["\t".join(r) for r in ROWS]),
            (["plan"], PLAN),
        ]
        for args, lines in cases:
            with self.subTest(args=args), Folder(*FILMS, *SUBS) as f:
                r = piped(args, f.path)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(r.stdout, "".join(line + "\r\n" for line in lines).encode("utf-8"))

    def test_rename_all_prints_utf8_and_renames(self):
        with Folder(*FILMS, *SUBS) as f:
            r = piped(["rename-all", "--yes"], f.path)
            self.assertEqual(r.returncode, 0, r.stderr)
            # Nothing was asked, so no plan: the renames done alone.
            expected = MOVES + ["Переименовано файлов: 3"]
            self.assertEqual(r.stdout, "".join(line + "\r\n" for line in expected).encode("utf-8"))
            self.assertEqual(f.names(), sorted(FILMS + RENAMED))

    def test_nul_for_input_is_no_one_to_ask(self):
        # NUL is a character device, not a console: nobody can answer there.
        with Folder(*FILMS, *SUBS) as f:
            r = piped(["rename-all"], f.path)
            self.assertEqual(r.returncode, 1)
            self.assertIn("спросить некого".encode("utf-8"), r.stderr)
            self.assertEqual(f.names(), sorted(FILMS + SUBS))

    def test_control_characters_go_out_raw(self):
        with Folder(*FILMS, *SUBS) as f:
            r = piped(["rename", "x\x1b[31m.avi", "cafe.srt"], f.path)
            self.assertEqual(r.returncode, 1)
            self.assertIn("«x\x1b[31m.avi»".encode("utf-8"), r.stderr)


class OnConsole(unittest.TestCase):
    """The terminal shows every name as it is, at the console's code page
    whatever it is."""

    def test_list_plan_and_rename_all_show_the_names(self):
        # The list's columns lined up by the names' width on a terminal: a
        # wide character takes two columns there (the screen here counts
        # one cell a character, as the console's buffer does).
        width = max(columns(film) for film, _ in ROWS)
        cases = [
            (["list"], [film + " " * (width - columns(film) + 2) + sub for film, sub in ROWS]),
            (["plan"], PLAN),
            (["rename-all", "--yes"], MOVES + ["Переименовано файлов: 3"]),
        ]
        for args, screen in cases:
            with self.subTest(args=args), Folder(*FILMS, *SUBS) as f:
                c = onconsole(args, f.path)
                self.assertEqual(c.status, 0, c.screen())
                self.assertEqual(c.screen(), screen)

    def test_the_question_is_answered_at_the_console(self):
        cases = [
            # typed, the exit status, the folder afterwards
            ("д", 0, sorted(FILMS + RENAMED)),
            ("Да", 0, sorted(FILMS + RENAMED)),
            ("н", 1, sorted(FILMS + SUBS)),
        ]
        for typed, status, after in cases:
            with self.subTest(typed=typed), Folder(*FILMS, *SUBS) as f:
                c = Console(["rename-all"], f.path)
                self.assertTrue(c.read(until="(д/н)"), c.screen())
                c.type(typed + "\r")
                self.assertEqual(c.finish(), status, c.screen())
                self.assertEqual(f.names(), after)
                # The plan under its heading, the answer echoed after the
                # question as typed, then the renames done under theirs.
                question = ["Будет переименовано:", *PLAN, "Переименовать? (д/н) " + typed]
                if status == 0:
                    self.assertEqual(c.screen(), question + ["Переименовано:", *MOVES, "Переименовано файлов: 3"])
                else:
                    self.assertEqual(c.screen(), question + ["velmora-cli: ничего не переименовано"])

    def test_stdout_to_a_file_still_asks_at_the_console_and_gets_only_the_results(self):
        cases = [
            # typed, the exit status, the file
            ("д", 0, MOVES + ["Переименовано файлов: 3"]),
            ("н", 1, []),
        ]
        for typed, status, written in cases:
            with self.subTest(typed=typed), Folder(*FILMS, *SUBS) as f, \
                    tempfile.TemporaryDirectory(prefix="velmora-wine-out-") as d:
                out = os.path.join(d, "out.txt")
                c = Console(["rename-all"], f.path, stdout=out)
                self.assertTrue(c.read(until="(д/н)"), c.screen())
                c.type(typed + "\r")
                self.assertEqual(c.finish(), status, c.screen())
                with open(out, "rb") as g:
                    self.assertEqual(g.read(), "".join(line + "\r\n" for line in written).encode("utf-8"))
                screen = c.screen()
                self.assertEqual(screen[: len(PLAN) + 2],
                                 ["Будет переименовано:", *PLAN, "Переименовать? (д/н) " + typed])
                self.assertNotIn("Переименовано:", screen)

    def test_an_unknown_answer_asks_again(self):
        with Folder(*FILMS, *SUBS) as f:
            c = Console(["rename-all"], f.path)
            self.assertTrue(c.read(until="(д/н)"), c.screen())
            c.type("может\r")
            self.assertTrue(c.read(until="(д/н) может"), c.screen())
            c.raw = b""
            c.type("н\r")
            self.assertEqual(c.finish(), 1)
            self.assertEqual(f.names(), sorted(FILMS + SUBS))

    def test_control_characters_are_escaped(self):
        # The error goes to standard error, a console too.
        with Folder(*FILMS, *SUBS) as f:
            c = onconsole(["rename", "x\x1b[31m\x07.avi", "cafe.srt"], f.path)
            self.assertEqual(c.status, 1)
            self.assertNotIn(b"\x1b[31m", c.raw)
            self.assertEqual(c.screen(), ["velmora-cli: фильма «x\\e[31m\\x07.avi» нет в списке фильмов без пары"])

    def test_output_and_errors_keep_their_order(self):
        # Both films would take one name: the first rename is printed on
        # standard output, then the refused second on standard error.
        with Folder("Café.avi", "Ωmega.avi", "東京.avi", "Амели.srt", "Амели.sub", "Зорро.srt") as f:
            c = onconsole(["rename-all", "--yes", "--film-as-subs"], f.path)
            self.assertEqual(c.status, 1, c.screen())
            self.assertEqual(c.screen(), [
                "Café.avi → Амели.avi",
                "Не удалось переименовать Ωmega.avi. Файл с таким именем (Амели.avi) уже есть.",
            ])

if __name__ == "__main__":
    CLI = sys.argv.pop(1)
    unittest.main()
