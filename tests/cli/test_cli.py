#!/usr/bin/env python3
"""velmora-cli run as a user would, on real temporary folders."""
import json
import os
import select
import subprocess
import sys
import tempfile
import time
import unittest

CLI = None  # the program under test, from the command line
# Files as earlier versions wrote them.
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "fixtures")


def run(*args, cwd=None, stdin=subprocess.DEVNULL):
    return subprocess.run([CLI, *args], cwd=cwd, stdin=stdin, capture_output=True)


class Folder:
    def __init__(self, *names, dirs=()):
        self.tmp = tempfile.TemporaryDirectory(prefix="velmora-cli-")
        self.path = self.tmp.name
        for name in names:
            with open(os.path.join(os.fsencode(self.path), os.fsencode(name)), "wb") as f:
                f.write(os.fsencode(name))
        for d in dirs:
            os.mkdir(os.path.join(self.path, d))

    def names(self):
        return sorted(os.fsdecode(n) for n in os.listdir(os.fsencode(self.path)))

    def read(self, name):
        with open(os.path.join(self.path, name), "rb") as f:
            return f.read()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.tmp.cleanup()


class ListTest(unittest.TestCase):
    def test_rows_are_the_two_lists_side_by_side(self):
        cases = [
            # files, the rows
            (["b.mkv", "A.avi", "c.txt"], ["A.avi\tc.txt", "b.mkv\t"]),
            (["Film.avi", "film.SRT"], []),
            (["Movie.avi", "Movie.srt", "Movie.sub", "x.srt"], ["\tMovie.sub", "\tx.srt"]),
            (["a.nfo", "a.idx"], []),
        ]
        for files, rows in cases:
            with self.subTest(files=files), Folder(*files) as f:
                r = run("list", f.path)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(r.stdout.decode().splitlines(), rows)

    def test_default_folder_is_the_current_one(self):
        with Folder("a.avi", "b.srt") as f:
            self.assertEqual(run("list", cwd=f.path).stdout, b"a.avi\tb.srt\n")

    def test_json_keeps_every_name_exactly(self):
        names = ["tab\there.avi", 'quote".avi', "back\\slash.mkv", "Амели.srt", "ß.ass"]
        with Folder(*names) as f:
            bad = os.path.join(os.fsencode(f.path), b"bad\xff.srt")
            open(bad, "wb").close()
            r = run("list", "--json", f.path)
            self.assertEqual(r.returncode, 0, r.stderr)
            data = json.loads(r.stdout)
            self.assertEqual(data["folder"], os.path.realpath(f.path))
            self.assertEqual(sorted(data["films"]), sorted(names[:3]))
            subs = data["subtitles"]
            self.assertIn("Амели.srt", subs)
            # The byte that is not UTF-8 comes back as Python's own escape for it.
            recovered = [s.encode("utf-8", "surrogateescape") for s in subs]
            self.assertIn(b"bad\xff.srt", recovered)


class PlanTest(unittest.TestCase):
    def test_plan_is_what_rename_all_then_does(self):
        for flags, after in [
            ([], ["1.avi", "2.avi", "3.avi", "1.srt", "2.sub", "2.idx"]),
            (["--film-as-subs"], ["a.srt", "b.sub", "a.avi", "b.avi", "3.avi", "b.idx"]),
        ]:
            with self.subTest(flags=flags), Folder("1.avi", "2.avi", "3.avi", "a.srt", "b.sub", "b.idx") as f:
                plan = run("plan", *flags, f.path)
                self.assertEqual(plan.returncode, 0, plan.stderr)
                planned = json.loads(run("plan", "--json", *flags, f.path).stdout)["renames"]
                r = run("rename-all", "--yes", *flags, f.path)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(f.names(), sorted(after))
                # Every planned rename happened: the old names are gone.
                for step in planned:
                    self.assertNotIn(step["from"], f.names())
                    self.assertIn(step["to"], f.names())
                    if step["index"]:
                        self.assertIn(step["index"]["to"], f.names())
                self.assertIn(b" -> ", plan.stdout)

    def test_the_index_follows_on_a_line_of_its_own(self):
        with Folder("A.avi", "B.sub", "B.idx") as f:
            self.assertEqual(run("plan", f.path).stdout.decode().splitlines(),
                             ["B.sub -> A.sub", "B.idx -> A.idx"])

    def test_a_long_list_and_plan_come_whole_and_in_order_wherever_they_go(self):
        # Far more than one write's worth: every line, in order, on stdout
        # for list and plan, and on stderr before rename-all's question.
        n = 1500
        films = [f"Фильм с длинным названием {k:04}.avi" for k in range(n)]
        subs = [f"{k:04}.srt" for k in range(n)]
        lines = [f"{s} -> {fl[:-4]}.srt" for s, fl in zip(subs, films)]
        with Folder(*films, *subs) as f:
            self.assertEqual(run("list", f.path).stdout, "".join(f"{a}\t{b}\n" for a, b in zip(films, subs)).encode())
            plan = run("plan", f.path)
            self.assertEqual(plan.returncode, 0, plan.stderr)
            self.assertEqual(plan.stdout.decode().splitlines(), lines)
            asked = run("rename-all", f.path)
            self.assertEqual(asked.returncode, 1)
            self.assertEqual(asked.stderr.decode().splitlines()[:n + 1], ["Будет переименовано:", *lines])
            self.assertEqual(len(f.names()), 2 * n)  # nothing renamed unasked


class IndexTest(unittest.TestCase):
    """A .sub moves only where its .idx can follow."""

    def test_an_index_whose_new_name_is_taken_keeps_the_pair(self):
        with Folder("Andrei.Rublev.1966.avi", "Andrei.Rublev.1966.idx", "rublev_rus.sub", "rublev_rus.idx") as f:
            self.assertEqual(run("plan", f.path).stdout.decode().splitlines(),
                             ["rublev_rus.sub -> Andrei.Rublev.1966.sub: не выйдет, Andrei.Rublev.1966.idx уже есть",
                              "rublev_rus.idx -> Andrei.Rublev.1966.idx"])
            data = json.loads(run("plan", "--json", f.path).stdout)
            self.assertEqual([s["outcome"] for s in data["renames"]], ["indextaken"])
            journal = f.path + ".journal"
            r = run("rename-all", "--yes", "--journal", journal, f.path)
            self.assertEqual(r.returncode, 1)
            self.assertEqual(r.stderr.decode().splitlines()[-1],
                             "Не удалось переименовать rublev_rus.sub вместе с его индексом rublev_rus.idx → "
                             "Andrei.Rublev.1966.idx. Файл с таким именем уже есть.")
            self.assertNotIn("Переименовано", r.stdout.decode())
            self.assertEqual(f.names(), ["Andrei.Rublev.1966.avi", "Andrei.Rublev.1966.idx", "rublev_rus.idx",
                                         "rublev_rus.sub"])
            self.assertEqual(run("undo", "--yes", journal).stdout.decode(), "Отменять нечего.\n")
            os.remove(journal)


class StopTest(unittest.TestCase):
    """The batch stops at the first rename whose target exists."""

    def folder(self):
        # a.avi leaves with a.srt, but a.srt stays on disk, in the way of
        # 2.srt, which the lists pair with a.mkv.
        return Folder("0.avi", "a.avi", "a.mkv", "a.srt", "1.srt", "2.srt", "3.srt")

    def test_plan_says_so_and_ends(self):
        with self.folder() as f:
            self.assertEqual(run("list", f.path).stdout.decode().splitlines(),
                             ["0.avi\t1.srt", "a.mkv\t2.srt", "\t3.srt"])
            lines = run("plan", f.path).stdout.decode().splitlines()
            self.assertEqual(lines, ["1.srt -> 0.srt", "2.srt -> a.srt: не выйдет, a.srt уже есть"])
            data = json.loads(run("plan", "--json", f.path).stdout)
            self.assertEqual([s["outcome"] for s in data["renames"]], ["ok", "exists"])

    def test_rename_all_stops_there_with_the_message(self):
        with self.folder() as f:
            r = run("rename-all", "--yes", f.path)
            self.assertEqual(r.returncode, 1)
            # The window's message, with the real reason and nothing that contradicts it.
            self.assertEqual(r.stderr.decode().splitlines()[-1],
                             "Не удалось переименовать 2.srt. Файл с таким именем (a.srt) уже есть.")
            self.assertEqual(f.names(), ["0.avi", "0.srt", "2.srt", "3.srt", "a.avi", "a.mkv", "a.srt"])
            self.assertEqual(f.read("a.srt"), b"a.srt")

    def test_a_later_pair_may_be_in_the_way_of_an_earlier_rename(self):
        # Two films of one base name: the second rename meets the first's result.
        with Folder("A.avi", "A.mkv", "x.srt", "y.srt") as f:
            data = json.loads(run("plan", "--json", f.path).stdout)
            self.assertEqual([(s["to"], s["outcome"]) for s in data["renames"]], [("A.srt", "ok"), ("A.srt", "exists")])
            self.assertEqual(run("rename-all", "--yes", f.path).returncode, 1)
            self.assertEqual(f.names(), ["A.avi", "A.mkv", "A.srt", "y.srt"])


class AskTest(unittest.TestCase):
    def test_no_terminal_and_no_yes_renames_nothing(self):
        with Folder("a.avi", "1.srt") as f:
            r = run("rename-all", f.path)
            self.assertEqual(r.returncode, 1)
            self.assertIn("--yes", r.stderr.decode())
            self.assertEqual(f.names(), ["1.srt", "a.avi"])

    def test_a_terminal_is_asked_once(self):
        import pty
        answers = [("y", True), ("n", False), ("д", True), ("Да", True), ("YES", True),
                   ("н", False), ("НЕТ", False), ("no", False)]
        for text, renamed in answers:
            answer = (text + "\n").encode()
            with self.subTest(answer=answer), Folder("a.avi", "b.avi", "1.srt", "2.srt") as f:
                master, slave = pty.openpty()
                try:
                    os.write(master, answer)
                    r = run("rename-all", f.path, stdin=slave)
                finally:
                    os.close(master)
                    os.close(slave)
                self.assertEqual(r.stderr.decode().count("(д/н)"), 1)
                self.assertNotIn("(д/н)", r.stdout.decode())
                self.assertEqual(r.returncode, 0 if renamed else 1)
                expected = ["a.avi", "a.srt", "b.avi", "b.srt"] if renamed else ["1.srt", "2.srt", "a.avi", "b.avi"]
                self.assertEqual(f.names(), expected)

    def test_an_answer_it_does_not_know_is_asked_again(self):
        import pty
        with Folder("a.avi", "1.srt") as f:
            master, slave = pty.openpty()
            try:
                os.write(master, "может\nд\n".encode())
                r = run("rename-all", f.path, stdin=slave)
            finally:
                os.close(master)
                os.close(slave)
            self.assertEqual(r.stderr.decode().count("(д/н)"), 2)
            self.assertEqual(r.returncode, 0)
            self.assertEqual(f.names(), ["a.avi", "a.srt"])

    def test_a_file_swapped_in_while_asked_is_refused(self):
        # Another file put under a name of the plan shown is not what the
        # user said yes to: the run stops there and the file keeps its name.
        import pty
        with Folder("a.avi", "b.avi", "1.srt", "2.srt") as f:
            master, slave = pty.openpty()
            p = None
            try:
                p = subprocess.Popen([CLI, "rename-all", f.path], stdin=slave,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                asked = b""
                while "(д/н)".encode() not in asked:
                    # A program that waits without asking, or after its
                    # answer, fails the test and does not hang the run.
                    ready, _, _ = select.select([p.stderr], [], [], 120)
                    if not ready:
                        self.fail("no question within two minutes: %r" % asked)
                    chunk = os.read(p.stderr.fileno(), 4096)
                    self.assertTrue(chunk, asked)
                    asked += chunk
                other = os.path.join(f.path, "other")  # made first: it cannot take the old file's inode
                with open(other, "wb") as o:
                    o.write(b"a stranger")
                os.replace(other, os.path.join(f.path, "1.srt"))
                os.write(master, "д\n".encode())
                try:
                    out, err = p.communicate(timeout=120)
                except subprocess.TimeoutExpired:
                    self.fail("still running two minutes after its answer")
            finally:
                if p and p.poll() is None:
                    p.kill()
                    p.communicate()
                os.close(master)
                os.close(slave)
            self.assertEqual(p.returncode, 1, err)
            self.assertIn("Под этим именем уже другой файл, а не тот, что был в списке.", err.decode())
            self.assertEqual(f.read("1.srt"), b"a stranger")
            self.assertEqual(f.names(), ["1.srt", "2.srt", "a.avi", "b.avi"])

    def test_nothing_to_rename(self):
        with Folder("a.avi") as f:
            r = run("rename-all", f.path)
            self.assertEqual(r.returncode, 0)


def read_all(fd):
    """What a pseudo-terminal's other end has shown, once the program ended."""
    shown = b""
    while True:
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            break
        if not chunk:
            break
        shown += chunk
    return shown


def asked_on_terminal(args, answer, stdout_to_file=True):
    """A command run as `velmora-cli ARGS > out.txt` from a terminal, `answer`
    typed there: its status, what the terminal showed (line ends as the
    program wrote them) and what the file got."""
    import pty
    master, slave = pty.openpty()
    try:
        os.write(master, answer.encode())
        with tempfile.TemporaryFile() as out:
            p = subprocess.run([CLI, *args], stdin=slave, stderr=slave,
                               stdout=out if stdout_to_file else slave)
            os.close(slave)
            slave = None
            out.seek(0)
            written = out.read()
        shown = read_all(master)
    finally:
        if slave is not None:
            os.close(slave)
        os.close(master)
    return p.returncode, shown.decode().replace("\r\n", "\n"), written.decode()


class StreamsTest(unittest.TestCase):
    """Questions and the plan before them go to the terminal (stderr); only
    results go to stdout, so that a file holds them alone."""

    def journal_of_one_rename(self, f):
        journal = os.path.join(f.path, "j.jsonl")
        self.assertEqual(run("rename-all", "--yes", "--journal", journal, f.path).returncode, 0)
        return journal

    def test_stdout_to_a_file_holds_only_the_results(self):
        cases = [
            # command, answer, status, the file, the terminal shows, the file never holds
            (["rename-all"], "д\n", 0, "1.srt → a.srt\nПереименовано файлов: 1\n",
             ["Будет переименовано:\n1.srt -> a.srt\n", "Переименовать? (д/н) "], ["->", "(д/н)", "Будет"]),
            (["rename-all"], "н\n", 1, "",
             ["Будет переименовано:\n1.srt -> a.srt\n", "(д/н)", "ничего не переименовано"], []),
            (["rename-all", "--quiet"], "д\n", 0, "", ["1.srt -> a.srt", "(д/н)"], []),
            (["rename-all", "--yes"], "", 0, "1.srt → a.srt\nПереименовано файлов: 1\n", [], ["(д/н)"]),
            (["undo"], "д\n", 0, "{folder}/a.srt → 1.srt\nВозвращено имён: 1\n",
             ["Будут возвращены прежние имена:\n{folder}/a.srt -> 1.srt\n", "Вернуть прежние имена? (д/н) "],
             ["->", "(д/н)", "Будут"]),
            (["undo"], "нет\n", 1, "", ["a.srt -> 1.srt", "(д/н)", "ничего не переименовано"], []),
        ]
        for args, answer, status, written, shown_parts, never in cases:
            with self.subTest(args=args, answer=answer), Folder("a.avi", "1.srt") as f:
                operand = [self.journal_of_one_rename(f)] if args[0] == "undo" else [f.path]
                got, shown, out = asked_on_terminal(args + operand, answer)
                self.assertEqual(got, status, shown)
                self.assertEqual(out, written.format(folder=f.path))
                for part in shown_parts:
                    self.assertIn(part.format(folder=f.path), shown)
                for part in never:
                    self.assertNotIn(part, out)
                if args == ["rename-all", "--yes"]:
                    self.assertEqual(shown, "")  # nothing asked, nothing to show but the results

    def test_on_one_terminal_the_plan_and_the_renames_done_are_told_apart(self):
        for command, parts in [
            ("rename-all", ["Будет переименовано:\n", "1.srt -> a.srt\n", "Переименовать? (д/н) ",
                            "Переименовано:\n", "1.srt → a.srt\n", "Переименовано файлов: 1\n"]),
            ("undo", ["Будут возвращены прежние имена:\n", "a.srt -> 1.srt\n", "Вернуть прежние имена? (д/н) ",
                      "Возвращены прежние имена:\n", "a.srt → 1.srt\n", "Возвращено имён: 1\n"]),
        ]:
            with self.subTest(command=command), Folder("a.avi", "1.srt") as f:
                operand = self.journal_of_one_rename(f) if command == "undo" else f.path
                status, shown, _ = asked_on_terminal([command, operand], "д\n", stdout_to_file=False)
                self.assertEqual(status, 0, shown)
                at = [shown.find(p) for p in parts]
                self.assertNotIn(-1, at, shown)
                self.assertEqual(at, sorted(at), shown)

    @staticmethod
    def columns(text):
        import unicodedata
        return sum(0 if unicodedata.combining(c) else 2 if unicodedata.east_asian_width(c) in "WF" else 1
                   for c in text)

    def test_list_lines_up_on_a_terminal_and_stays_tab_separated_in_a_pipe(self):
        cases = [
            ["a.avi", "Фильм.avi", "東京物語.mkv", "x.srt", "y.srt", "z.srt"],
            ["Ame\u0301lie.avi", "b.avi", "1.srt", "2.srt", "3.srt", "4.srt"],  # a combining accent
            ["Movie.avi", "Movie.srt", "Movie.sub", "x.srt"],  # subtitles only
            ["a.avi", "Long film name.mkv", "b.avi", "1.srt"],  # films only after the first row
        ]
        for files in cases:
            with self.subTest(files=files), Folder(*files) as f:
                piped = run("list", f.path).stdout.decode()
                rows = [line.split("\t") for line in piped.splitlines()]
                self.assertTrue(all(len(row) == 2 for row in rows), piped)
                width = max((self.columns(film) for film, _ in rows), default=0)
                status, shown = on_terminal(["list", f.path])
                self.assertEqual(status, 0)
                expected = "".join(film + (" " * (width - self.columns(film) + 2) + sub if sub else "") + "\r\n"
                                   for film, sub in rows)
                self.assertEqual(shown.decode(), expected)
                self.assertNotIn("\t", shown.decode())


class ReportTest(unittest.TestCase):
    def test_each_rename_is_printed_with_a_count(self):
        with Folder("A.avi", "B.avi", "x.sub", "x.idx", "y.srt") as f:
            r = run("rename-all", "--yes", f.path)
            self.assertEqual(r.returncode, 0, r.stderr)
            lines = r.stdout.decode().splitlines()
            self.assertEqual(lines[-4:], ["x.sub → A.sub", "x.idx → A.idx", "y.srt → B.srt",
                                          "Переименовано файлов: 3"])
        with Folder("A.avi", "x.srt") as f:
            r = run("rename", "A.avi", "x.srt", f.path)
            self.assertEqual(r.stdout.decode().splitlines(), ["x.srt → A.srt", "Переименовано файлов: 1"])

    def test_quiet_prints_nothing_on_success_but_errors_still(self):
        with Folder("A.avi", "x.srt") as f:
            r = run("rename-all", "--yes", "--quiet", f.path)
            self.assertEqual((r.returncode, r.stdout), (0, b""))
        # a.avi pairs with a.srt, which stays in the way of a.mkv's subtitle.
        with Folder("a.avi", "a.mkv", "a.srt", "x.srt") as f:
            r = run("rename", "--quiet", "a.mkv", "x.srt", f.path)
            self.assertEqual((r.returncode, r.stdout), (1, b""))
            self.assertIn("Не удалось переименовать x.srt", r.stderr.decode())
            self.assertIn("уже есть", r.stderr.decode())  # and why


class ProgressTest(unittest.TestCase):
    """A long run's progress line: on a terminal only. The run is made long
    by a reader that takes its time, so that the program's output fills the
    terminal's or the pipe's buffer and its writes wait for the reader."""
    PAIRS = 5000

    def folder(self):
        f = Folder()
        for k in range(self.PAIRS):
            for name in ("film%04d.avi" % k, "sub%04d.srt" % k):
                open(os.path.join(f.path, name), "wb").close()
        return f

    @staticmethod
    def slowly(fd):
        shown = b""
        while True:
            try:
                chunk = os.read(fd, 1024)
            except OSError:
                break
            if not chunk:
                break
            shown += chunk
            time.sleep(0.005)
        return shown

    def test_a_terminal_sees_one_line_rewritten_in_place(self):
        import pty
        with self.folder() as f:
            journal = os.path.join(f.path, "j.jsonl")
            for args, after in [(["rename-all", "--yes", "--journal", journal, f.path], "film0000.srt"),
                                (["undo", "--yes", journal], "sub0000.srt")]:
                with self.subTest(command=args[0]):
                    master, slave = pty.openpty()
                    try:
                        p = subprocess.Popen([CLI, *args], stdin=subprocess.DEVNULL, stdout=slave, stderr=slave)
                        os.close(slave)
                        shown = self.slowly(master)
                    finally:
                        os.close(master)
                    self.assertEqual(p.wait(), 0)
                    text = shown.decode()
                    self.assertIn("\rvelmora-cli: ", text, text[-300:])
                    self.assertRegex(text, r"velmora-cli: \d[\d ]* из 5 000, \d[\d ]* в секунду")
                    # Each line of output took the progress line's place; the
                    # last words are the report, on a line of their own.
                    self.assertRegex(text[-300:], r"\r +\r(Переименовано файлов|Возвращено имён): 5 000\r?\n$")
                    self.assertIn(after, f.names())

    def test_a_pipe_or_a_file_gets_none(self):
        with self.folder() as f, tempfile.TemporaryFile() as errors:
            p = subprocess.Popen([CLI, "rename-all", "--yes", f.path], stdin=subprocess.DEVNULL,
                                 stdout=subprocess.PIPE, stderr=errors)
            out = self.slowly(p.stdout.fileno())
            self.assertEqual(p.wait(), 0)
            errors.seek(0)
            self.assertEqual(errors.read(), b"")
            self.assertNotIn(b"\r", out)
            self.assertTrue(out.endswith("Переименовано файлов: 5 000\n".encode()), out[-300:])


class HostileTest(unittest.TestCase):
    TITLE = "\x1b]0;pwned\x07film.avi"

    def test_control_characters_are_escaped_on_a_terminal_only(self):
        with Folder(self.TITLE, "ok\x9b.srt") as f:
            # To a pipe: the bytes exactly.
            self.assertEqual(run("list", f.path).stdout, (self.TITLE + "\tok\x9b.srt\n").encode())
            status, shown = on_terminal(["list", f.path])
            self.assertEqual(status, 0)
            self.assertNotIn(b"\x1b", shown)
            self.assertNotIn(b"\x07", shown)
            self.assertIn(b"\\e]0;pwned\\x07film.avi", shown)
            self.assertIn(b"ok\\u009b.srt", shown)

    def test_json_escapes_every_control_character(self):
        with Folder(self.TITLE) as f:
            out = run("list", "--json", f.path).stdout
            self.assertNotIn(b"\x1b", out)
            self.assertEqual(json.loads(out)["films"], [self.TITLE])

    def test_a_folder_that_can_be_entered_but_not_read_is_an_error(self):
        # Root reads every folder: it asks as nobody, to whom the folder is
        # open for entering only.
        prefix = []
        if os.geteuid() == 0:
            import shutil
            if not shutil.which("setpriv"):
                self.skipTest("root, and no setpriv to be anyone else")
            prefix = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
        with Folder(dirs=["d"]) as f:
            d = os.path.join(f.path, "d")
            open(os.path.join(d, "a.avi"), "w").close()
            os.chmod(f.path, 0o711)
            os.chmod(d, 0o711 if prefix else 0o300)
            try:
                for args in (["list", d], ["rename-all", "--yes", d], ["plan", d]):
                    with self.subTest(args=args):
                        r = subprocess.run([*prefix, CLI, *args], stdin=subprocess.DEVNULL, capture_output=True)
                        self.assertEqual(r.returncode, 2, r.stderr)
                        self.assertIn("не удалось прочитать", r.stderr.decode())
            finally:
                os.chmod(d, 0o700)


def on_terminal(args, cwd=None):
    """What a command shows on a pseudo-terminal (both streams), and its status."""
    import pty
    master, slave = pty.openpty()
    try:
        p = subprocess.run([CLI, *args], cwd=cwd, stdout=slave, stderr=slave, stdin=subprocess.DEVNULL)
        os.close(slave)
        shown = b""
        while True:
            try:
                chunk = os.read(master, 4096)
            except OSError:
                break
            if not chunk:
                break
            shown += chunk
    finally:
        os.close(master)
    return p.returncode, shown


class HostileMessageTest(unittest.TestCase):
    """No message puts a raw control character on a terminal, wherever the name comes in."""

    NAMES = [b"\x1b]0;PWNED\x07 x.srt", b"c1\xc2\x9b.srt", b"raw\x9b\x9d.srt", "bidi\u202egnp.srt".encode()]

    def assertClean(self, shown):
        text = shown.decode("utf-8")  # a raw 0x9b or 0x9d byte would not decode
        for bad in ["\x1b", "\x07", "\x9b", "\x9d", "\u202e"]:
            self.assertNotIn(bad, text)

    def test_a_failed_rename_an_undo_failure_and_a_damaged_journal(self):
        for name in self.NAMES:
            # a.avi pairs with a.srt, which stays in the way of a.mkv's subtitle.
            with self.subTest(name=name), Folder("a.avi", "a.mkv", "a.srt", "b.avi") as f:
                folder = os.fsencode(f.path)
                open(os.path.join(folder, name), "wb").close()
                status, shown = on_terminal(["rename", "--", "a.mkv", os.fsdecode(name), f.path])
                self.assertEqual(status, 1)
                self.assertIn("Не удалось переименовать".encode(), shown)
                self.assertClean(shown)

                journal = os.path.join(f.path, "j.jsonl")
                self.assertEqual(run("rename", "--journal", journal, "--", "b.avi", os.fsdecode(name), f.path).returncode, 0)
                open(os.path.join(folder, name), "wb").close()  # its old name taken: the undo fails
                status, shown = on_terminal(["undo", "--yes", journal])
                self.assertEqual(status, 1)
                self.assertIn("Не удалось вернуть".encode(), shown)
                self.assertClean(shown)

                with open(journal, "ab") as g:
                    g.write(b'{"' + name.replace(b"\x1b", b"\\u001b").replace(b"\x07", b"\\u0007") + b'": 5}\n{}\n')
                status, shown = on_terminal(["undo", "--yes", journal])
                self.assertEqual(status, 2)
                self.assertIn("испорчен".encode(), shown)
                self.assertClean(shown)


    def test_the_plans_on_a_terminal(self):
        # plan, rename-all's plan before its question and undo's list of
        # what it gives back, each with the name in every place it shows.
        for name in self.NAMES:
            with self.subTest(name=name), Folder("b.avi") as f:
                open(os.path.join(os.fsencode(f.path), name), "wb").close()
                status, shown = on_terminal(["plan", f.path])
                self.assertEqual(status, 0)
                self.assertIn(b" -> ", shown)
                self.assertClean(shown)
                status, shown, _ = asked_on_terminal(["rename-all", f.path], "н\n", stdout_to_file=False)
                self.assertEqual(status, 1)
                self.assertIn("Будет переименовано".encode(), shown.encode())
                self.assertClean(shown.encode())
                journal = os.path.join(f.path, "j.jsonl")
                self.assertEqual(run("rename-all", "--yes", "--journal", journal, f.path).returncode, 0)
                status, shown, _ = asked_on_terminal(["undo", journal], "н\n", stdout_to_file=False)
                self.assertEqual(status, 1)
                self.assertIn("Будут возвращены".encode(), shown.encode())
                self.assertClean(shown.encode())


class RenameTest(unittest.TestCase):
    def test_one_pair_from_the_lists(self):
        with Folder("A.avi", "B.avi", "x.sub", "x.idx", "y.srt") as f:
            r = run("rename", "B.avi", "x.sub", f.path)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertEqual(f.names(), ["A.avi", "B.avi", "B.idx", "B.sub", "y.srt"])
            r = run("rename", "--film-as-subs", "A.avi", "y.srt", f.path)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertIn("y.avi", f.names())

    def test_a_name_not_in_its_list_is_refused(self):
        with Folder("A.avi", "A.srt", "B.avi", "x.srt") as f:
            for film, sub in [("A.avi", "x.srt"), ("B.avi", "A.srt"), ("x.srt", "B.avi"), ("../B.avi", "x.srt")]:
                with self.subTest(film=film, sub=sub):
                    r = run("rename", film, sub, f.path)
                    self.assertEqual(r.returncode, 1)
                    self.assertTrue(r.stderr)
            self.assertEqual(f.names(), ["A.avi", "A.srt", "B.avi", "x.srt"])


def journal_lines(path):
    with open(path, "rb") as f:
        return [json.loads(line) for line in f.read().decode("utf-8").splitlines()]


def done_lines(path):
    """The renames done: each one's "run" line, which follows its intent."""
    return [line for line in journal_lines(path) if "run" in line]


class JournalTest(unittest.TestCase):
    def test_written_and_read_back_exactly(self):
        subs = ["tab\there.srt", 'q"uote.srt', "Амели.srt"]
        with Folder("a.avi", "b.avi", "c.avi", "d.avi", *subs) as f:
            open(os.path.join(os.fsencode(f.path), b"bad\xff.srt"), "wb").close()
            before = f.names()
            journal = os.path.join(f.path, "..", os.path.basename(f.path) + ".jsonl")
            try:
                r = run("rename-all", "--yes", "--quiet", "--journal", journal, f.path)
                self.assertEqual(r.returncode, 0, r.stderr)
                # Each rename's intent, with the file's identity, comes before
                # its line, which names the same rename.
                every = journal_lines(journal)
                lines = done_lines(journal)
                intents = [line for line in every if "intent" in line]
                self.assertEqual(len(lines), 4)
                self.assertEqual([(i["old"], i["new"], i["file"]) for i in intents],
                                 [(l["old"], l["new"], l["file"]) for l in lines])
                for i, l in zip(intents, lines):
                    self.assertLess(every.index(i), every.index(l))
                self.assertEqual(len({line["run"] for line in lines} | {i["intent"] for i in intents}), 1)
                for line in lines:
                    self.assertEqual(line["folder"], os.path.realpath(f.path))
                    self.assertRegex(line["time"], r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$")
                    self.assertIn(line["new"], f.names())
                old = sorted(line["old"].encode("utf-8", "surrogateescape") for line in lines)
                self.assertEqual(old, sorted([s.encode() for s in subs] + [b"bad\xff.srt"]))

                r = run("undo", "--yes", journal)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(f.names(), before)
                self.assertEqual(journal_lines(journal)[-1]["undone"], lines[0]["run"])
            finally:
                os.remove(journal)

    def test_undo_the_last_run_then_all(self):
        with Folder("a.avi", "b.avi", "c.avi", "1.srt", "2.sub", "2.idx", "3.srt") as f:
            journal = os.path.join(f.path, "j.jsonl")
            for film, sub in [("a.avi", "1.srt"), ("b.avi", "2.sub"), ("c.avi", "3.srt")]:
                r = run("rename", "--journal", "j.jsonl", film, sub, cwd=f.path)
                self.assertEqual(r.returncode, 0, r.stderr)
            self.assertEqual(len({line["run"] for line in done_lines(journal)}), 3)

            r = run("undo", "--yes", journal)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertIn("3.srt", f.names())
            self.assertIn("a.srt", f.names())
            r = run("undo", "--yes", "--all", journal)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertEqual(f.names(), ["1.srt", "2.idx", "2.sub", "3.srt", "a.avi", "b.avi", "c.avi", "j.jsonl"])
            r = run("undo", "--yes", "--all", journal)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertEqual(f.names(), ["1.srt", "2.idx", "2.sub", "3.srt", "a.avi", "b.avi", "c.avi", "j.jsonl"])

    def test_an_undo_that_would_replace_stops(self):
        with Folder("a.avi", "b.avi", "1.srt", "2.srt") as f:
            journal = os.path.join(f.path, "j.jsonl")
            self.assertEqual(run("rename-all", "--yes", "--journal", journal, f.path).returncode, 0)
            with open(os.path.join(f.path, "1.srt"), "wb") as g:
                g.write(b"new here")
            r = run("undo", "--yes", journal)
            self.assertEqual(r.returncode, 1)
            self.assertIn("a.srt", r.stderr.decode())
            self.assertEqual(f.read("1.srt"), b"new here")
            self.assertIn("2.srt", f.names())  # the last rename went back
            os.remove(os.path.join(f.path, "1.srt"))
            self.assertEqual(run("undo", "--yes", journal).returncode, 0)
            self.assertEqual(f.names(), ["1.srt", "2.srt", "a.avi", "b.avi", "j.jsonl"])

    def test_a_stranger_under_a_new_name_stays_and_a_changed_folder_is_damage(self):
        with Folder("a.avi", "b.avi", "1.srt", "2.srt", dirs=["away", "other"]) as f:
            journal = os.path.join(f.path, "j.jsonl")
            self.assertEqual(run("rename-all", "--yes", "--journal", journal, f.path).returncode, 0)
            # b.srt moved away, and another file under its name.
            os.rename(os.path.join(f.path, "b.srt"), os.path.join(f.path, "away", "b.srt"))
            with open(os.path.join(f.path, "b.srt"), "wb") as g:
                g.write(b"a stranger")
            r = run("undo", "--yes", journal)
            self.assertEqual(r.returncode, 1)
            err = r.stderr.decode()
            self.assertIn(os.path.join(f.path, "b.srt"), err)
            self.assertIn("другой файл", err)
            self.assertEqual(f.read("b.srt"), b"a stranger")
            self.assertEqual(f.names(), ["a.avi", "a.srt", "away", "b.avi", "b.srt", "j.jsonl", "other"])

            # The same file in a folder velmora never touched, the journal's
            # folder pointed there: it stays too.
            os.remove(os.path.join(f.path, "b.srt"))
            other = os.path.join(f.path, "other")
            with open(os.path.join(other, "b.srt"), "wb") as g:
                g.write(b"never touched")
            with open(journal) as g:
                text = g.read()
            with open(journal, "w") as g:
                g.write(text.replace(json.dumps(f.path), json.dumps(other)))
            r = run("undo", "--yes", "--all", journal)
            self.assertEqual(r.returncode, 1, r.stderr)
            self.assertEqual(os.listdir(other), ["b.srt"])
            self.assertEqual(f.read("other/b.srt"), b"never touched")

    def test_errors_before_anything_is_touched(self):
        with Folder("a.avi", "1.srt") as f:
            missing = os.path.join(f.path, "missing", "j.jsonl")
            damaged = os.path.join(f.path, "damaged.jsonl")
            with open(damaged, "w") as g:
                g.write('{"run": "r", "folder": "/x", "old": "a", "new": "b"}\n{"run": 5}\n')
            for args, status in [
                (["rename-all", "--yes", "--journal", missing, f.path], 2),
                (["rename-all", "--yes", "--journal", f.path, f.path], 2),  # a folder
                (["undo", "--yes", missing], 2),
                (["undo", "--yes", damaged], 2),
                (["undo", damaged, damaged], 2),
                (["list", "--journal", damaged, f.path], 2),
                (["rename-all", "--all", f.path], 2),
                (["rename-all", "--journal"], 2),
            ]:
                with self.subTest(args=args):
                    r = run(*args)
                    self.assertEqual(r.returncode, status, r.stderr)
                    self.assertEqual(len(r.stderr.decode().strip().splitlines()), 1)
                    self.assertEqual(f.names(), ["1.srt", "a.avi", "damaged.jsonl"])
            self.assertIn("строка 2", run("undo", "--yes", damaged).stderr.decode())

    def test_a_run_that_cannot_be_undone_is_set_aside_and_all_goes_past_it(self):
        with Folder("a.avi", "1.srt", dirs=["gone"]) as f:
            gone = os.path.join(f.path, "gone")
            for name in ["b.avi", "2.srt"]:
                open(os.path.join(gone, name), "w").close()
            journal = os.path.join(f.path, "j.jsonl")
            self.assertEqual(run("rename-all", "--yes", "--journal", journal, f.path).returncode, 0)
            self.assertEqual(run("rename-all", "--yes", "--journal", journal, gone).returncode, 0)
            runs = [line["run"] for line in done_lines(journal)]
            import shutil
            shutil.rmtree(gone)

            r = run("undo", "--yes", journal)
            self.assertEqual(r.returncode, 1)
            self.assertIn(f"--skip-run {runs[1]}", r.stderr.decode())
            self.assertIn("a.srt", f.names())
            # --all gives back the run it can reach.
            r = run("undo", "--yes", "--all", journal)
            self.assertEqual(r.returncode, 1)
            self.assertEqual(f.names(), ["1.srt", "a.avi", "j.jsonl"])
            # Set aside, the run no longer stands in the way.
            r = run("undo", "--skip-run", runs[1], journal)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertEqual(journal_lines(journal)[-1]["setaside"], runs[1])
            r = run("undo", "--yes", "--all", journal)
            self.assertEqual((r.returncode, r.stdout.decode()), (0, "Отменять нечего.\n"))
            for args, status in [(["undo", "--skip-run", "nosuchrun", journal], 2),
                                 (["undo", "--skip-run", runs[1], "--all", journal], 2),
                                 (["rename-all", "--skip-run", runs[1], f.path], 2)]:
                with self.subTest(args=args):
                    self.assertEqual(run(*args).returncode, status)

    def test_an_older_run_that_touches_the_same_files_waits(self):
        # Run "two" moved run "one"'s result further, and its file is gone
        # since: "one" must not take the a.srt that stands there now, while
        # "three", which touches none of them, goes back.
        with Folder("a.srt", "c.srt") as f:
            journal = os.path.join(f.path, "j.jsonl")
            with open(journal, "w") as g:
                for run_id, old, new in [("one", "1.srt", "a.srt"), ("two", "a.srt", "b.srt"),
                                         ("three", "3.srt", "c.srt")]:
                    g.write(json.dumps({"run": run_id, "folder": f.path, "old": old, "new": new}) + "\n")
            r = run("undo", "--yes", "--all", journal)
            self.assertEqual(r.returncode, 1)
            err = r.stderr.decode()
            self.assertIn("--skip-run two", err)
            self.assertIn("one", err)
            self.assertEqual(f.names(), ["3.srt", "a.srt", "j.jsonl"])
            self.assertEqual(f.read("a.srt"), b"a.srt")

    def test_a_torn_last_line_is_passed_over_and_the_rest_undone(self):
        with Folder("a.avi", "b.avi", "1.srt", "2.srt") as f:
            journal = os.path.join(f.path, "j.jsonl")
            self.assertEqual(run("rename", "--journal", journal, "a.avi", "1.srt", f.path).returncode, 0)
            self.assertEqual(run("rename", "--journal", journal, "b.avi", "2.srt", f.path).returncode, 0)
            torn = len(journal_lines(journal)) + 1
            with open(journal, "ab") as g:
                g.write(b'{"run": "torn", "folder": "/x", "ol')
            r = run("undo", "--yes", "--all", journal)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertIn(f"строка {torn}", r.stderr.decode())
            self.assertEqual(f.names(), ["1.srt", "2.srt", "a.avi", "b.avi", "j.jsonl"])
            # The next line written starts on a line of its own.
            self.assertEqual(run("rename", "--journal", journal, "a.avi", "1.srt", f.path).returncode, 0)
            with open(journal, "rb") as g:
                text = g.read()
            self.assertIn(b'"ol\n{"undone"', text)
            r = run("undo", "--yes", journal)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertIn("1.srt", f.names())

    def test_a_journal_named_like_the_index_file_stays_the_journal(self):
        # The journal a.idx beside a.sub is no index file: the .sub moves
        # alone, the journal keeps its name and its lines, and undo gives the
        # .sub back.
        for command in (["rename-all", "--yes"], ["rename", "Film.avi", "a.sub"]):
            with self.subTest(command=command[0]), Folder("Film.avi", "a.sub") as f:
                open(os.path.join(f.path, "a.idx"), "wb").close()  # a journal with no run yet
                r = run("plan", "--journal", "a.idx", cwd=f.path)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertNotIn(b"a.idx", r.stdout)
                r = run(*command, "--journal", "a.idx", cwd=f.path)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(f.names(), ["Film.avi", "Film.sub", "a.idx"])
                self.assertEqual([(l["old"], l["new"]) for l in done_lines(os.path.join(f.path, "a.idx"))],
                                 [("a.sub", "Film.sub")])
                r = run("undo", "--yes", "a.idx", cwd=f.path)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(f.names(), ["Film.avi", "a.idx", "a.sub"])

    def test_a_journal_an_earlier_version_wrote_is_undone_and_set_aside(self):
        with open(os.path.join(FIXTURES, "journal.jsonl"), "rb") as g:
            old = g.read()
        with Folder() as f:
            journal = os.path.join(f.path, "j.jsonl")
            with open(journal, "wb") as g:
                g.write(old)
            # Its one run left, "r", renamed files that are not here.
            r = run("undo", "--yes", journal)
            self.assertEqual(r.returncode, 1)
            self.assertIn(b"--skip-run r " + os.fsencode(journal), r.stderr)
            r = run("undo", "--skip-run", "r", journal)
            self.assertEqual(r.returncode, 0, r.stderr)
            r = run("undo", "--yes", "--all", journal)
            self.assertEqual((r.returncode, r.stdout.decode()), (0, "Отменять нечего.\n"))
            with open(journal, "rb") as g:
                now = g.read()
            self.assertTrue(now.startswith(old))
            self.assertEqual(journal_lines(journal)[-1]["setaside"], "r")

    def test_undo_asks_like_rename_all(self):
        with Folder("a.avi", "1.srt") as f:
            journal = os.path.join(f.path, "j.jsonl")
            self.assertEqual(run("rename-all", "--yes", "--journal", journal, f.path).returncode, 0)
            r = run("undo", journal)
            self.assertEqual(r.returncode, 1)
            self.assertIn("a.srt", f.names())


class ByEpisodeTest(unittest.TestCase):
    """--by-episode: only the films and subtitles of one season and episode,
    opposite each other."""

    SEASON = ["The.Expanse.S01E01.1080p.x264-GRP.mkv", "The.Expanse.S01E02.1080p.x264-GRP.mkv",
              "The.Expanse.S01E10.1080p.x264-GRP.mkv", "The.Expanse.S02E02.mkv",
              "Expanse.1x1.srt", "Expanse.1x2.srt", "Expanse.1x10.srt", "Expanse.1x9.srt", "Expanse.3x2.srt"]
    FILMS = SEASON[:3]
    SUBTITLES = ["Expanse.1x1.srt", "Expanse.1x2.srt", "Expanse.1x10.srt"]

    def test_list_and_plan_line_up_the_episodes(self):
        with Folder(*self.SEASON) as f:
            plain = run("list", f.path).stdout.decode().splitlines()
            self.assertEqual(plain[1], "The.Expanse.S01E02.1080p.x264-GRP.mkv\tExpanse.1x10.srt")
            r = run("list", "--by-episode", f.path)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertEqual(r.stdout.decode().splitlines(),
                             [a + "\t" + b for a, b in zip(self.FILMS, self.SUBTITLES)])
            data = json.loads(run("list", "--by-episode", "--json", f.path).stdout)
            self.assertEqual((data["films"], data["subtitles"]), (self.FILMS, self.SUBTITLES))
            self.assertEqual(run("plan", "--by-episode", f.path).stdout.decode().splitlines(),
                             [b + " -> " + a[:-4] + ".srt" for a, b in zip(self.FILMS, self.SUBTITLES)])
            planned = json.loads(run("plan", "--by-episode", "--json", "--film-as-subs", f.path).stdout)
            self.assertEqual([(s["from"], s["to"]) for s in planned["renames"]],
                             [(a, b[:-4] + ".mkv") for a, b in zip(self.FILMS, self.SUBTITLES)])
            self.assertEqual(f.names(), sorted(self.SEASON))

    def test_rename_all_renames_episode_with_episode_and_the_journal_takes_it_back(self):
        with Folder(*self.SEASON) as f:
            journal = os.path.join(f.path, "..", os.path.basename(f.path) + ".journal")
            try:
                r = run("rename-all", "--by-episode", "--yes", "--journal", journal, f.path)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertIn("Переименовано файлов: 3", r.stdout.decode())
                for film, sub in zip(self.FILMS, self.SUBTITLES):
                    self.assertEqual(f.read(film[:-4] + ".srt"), sub.encode())
                # The decoys one episode and one season away kept their names.
                self.assertIn("Expanse.1x9.srt", f.names())
                self.assertIn("Expanse.3x2.srt", f.names())
                self.assertEqual(run("undo", "--yes", journal).returncode, 0)
                self.assertEqual(f.names(), sorted(self.SEASON))
            finally:
                if os.path.exists(journal):
                    os.remove(journal)

    def test_nothing_pairs_nothing_is_renamed(self):
        with Folder("Film.1917.mkv", "rus.srt", "Show.117.mkv", "Show.117.srt.txt") as f:
            self.assertEqual(run("list", "--by-episode", f.path).stdout, b"")
            r = run("rename-all", "--by-episode", "--yes", f.path)
            self.assertEqual((r.returncode, r.stdout.decode()), (0, "Переименовывать нечего.\n"))
            self.assertEqual(f.names(), sorted(["Film.1917.mkv", "rus.srt", "Show.117.mkv", "Show.117.srt.txt"]))

    def test_the_new_extensions_are_listed(self):
        with Folder("a.webm", "b.m4v", "c.ts", "d.m2ts", "e.flv", "f.ogv", "x.vtt", "y.sup", "z.tsv") as f:
            data = json.loads(run("list", "--json", f.path).stdout)
            self.assertEqual(data["films"], ["a.webm", "b.m4v", "c.ts", "d.m2ts", "e.flv", "f.ogv"])
            self.assertEqual(data["subtitles"], ["x.vtt", "y.sup"])


def tree(root):
    """Every file and folder below root, folders ending in "/"."""
    found = []
    for top, dirs, files in os.walk(root):
        rel = os.path.relpath(top, root)
        prefix = "" if rel == "." else rel + "/"
        found += [prefix + d + "/" for d in dirs] + [prefix + n for n in files]
    return sorted(found)


class FoldersTest(unittest.TestCase):
    """--keep-language and --subfolders, with each other and with --by-episode."""

    def make(self, root, names):
        for name in names:
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(name.encode())

    def test_a_subs_folder_moved_out_and_back_by_undo(self):
        files = ["Alpha.2009.1080p.mkv", "Beta.mkv", "Subs/Alpha.2009/alpha.rus.srt",
                 "Subs/Alpha.2009/alpha.eng.srt", "Subs/beta.rus.sub", "Subs/beta.rus.idx", "Subs/notes.txt.nfo",
                 "Extras/decoy.srt", "Subs/Alpha.2009/deeper/decoy.srt"]
        with Folder() as f:
            self.make(f.path, files)
            before = tree(f.path)
            options = ["--keep-language", "--subfolders"]
            listed = json.loads(run("list", *options, "--json", f.path).stdout)
            self.assertEqual(listed["films"], ["Alpha.2009.1080p.mkv", "Beta.mkv"])
            # One string a file, the group's two included.
            self.assertEqual(listed["subtitles"], ["Subs/Alpha.2009/alpha.eng.srt", "Subs/Alpha.2009/alpha.rus.srt",
                                                   "Subs/beta.rus.sub"])
            self.assertEqual(run("list", *options, f.path).stdout.decode().splitlines(),
                             ["Alpha.2009.1080p.mkv\tSubs/Alpha.2009/alpha.eng.srt + Subs/Alpha.2009/alpha.rus.srt",
                              "Beta.mkv\tSubs/beta.rus.sub"])
            self.assertEqual(run("plan", *options, f.path).stdout.decode().splitlines(),
                             ["Subs/Alpha.2009/alpha.eng.srt -> Alpha.2009.1080p.eng.srt",
                              "Subs/Alpha.2009/alpha.rus.srt -> Alpha.2009.1080p.rus.srt",
                              "Subs/beta.rus.sub -> Beta.rus.sub",
                              "Subs/beta.rus.idx -> Beta.rus.idx"])
            journal = f.path + ".journal"
            try:
                r = run("rename-all", *options, "--yes", "--journal", journal, f.path)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertIn("Переименовано файлов: 4", r.stdout.decode())
                self.assertEqual(f.read("Alpha.2009.1080p.rus.srt"), b"Subs/Alpha.2009/alpha.rus.srt")
                self.assertEqual(f.read("Beta.rus.idx"), b"Subs/beta.rus.idx")
                # The emptied folders stay, and nothing else in them moved.
                self.assertEqual(tree(f.path), sorted([
                    "Alpha.2009.1080p.mkv", "Alpha.2009.1080p.eng.srt", "Alpha.2009.1080p.rus.srt", "Beta.mkv",
                    "Beta.rus.sub", "Beta.rus.idx", "Subs/", "Subs/Alpha.2009/", "Subs/Alpha.2009/deeper/",
                    "Subs/Alpha.2009/deeper/decoy.srt", "Subs/notes.txt.nfo", "Extras/", "Extras/decoy.srt"]))
                r = run("undo", "--yes", journal)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(tree(f.path), before)
            finally:
                if os.path.exists(journal):
                    os.remove(journal)

    def test_a_name_taken_by_an_earlier_pair_stops_the_run_and_undo_gives_back_the_rest(self):
        # Two films of one base name: the second pair's subtitle would take
        # the name the first one's was given.
        with Folder("Alpha.avi", "Alpha.mkv", "x.rus.srt", "y.rus.srt") as f:
            plan = run("plan", "--keep-language", f.path).stdout.decode().splitlines()
            self.assertEqual(plan, ["x.rus.srt -> Alpha.rus.srt",
                                    "y.rus.srt -> Alpha.rus.srt: не выйдет, Alpha.rus.srt уже есть"])
            journal = f.path + ".journal"
            try:
                r = run("rename-all", "--keep-language", "--yes", "--journal", journal, f.path)
                self.assertEqual(r.returncode, 1)
                self.assertIn("Не удалось переименовать y.rus.srt. Файл с таким именем (Alpha.rus.srt) уже есть.", r.stderr.decode())
                self.assertEqual(f.read("Alpha.rus.srt"), b"x.rus.srt")
                self.assertEqual(run("undo", "--yes", journal).returncode, 0)
                self.assertEqual(f.names(), ["Alpha.avi", "Alpha.mkv", "x.rus.srt", "y.rus.srt"])
            finally:
                if os.path.exists(journal):
                    os.remove(journal)

    def test_an_anime_season_by_episode_with_tags(self):
        season = ["[Grp] Title - 01 [1080p][1A2B3C4D].mkv", "[Grp] Title - 02 [1080p][5E6F7A8B].mkv",
                  "[Grp] Title - 03 [1080p][9C0D1E2F].mkv", "Title - 01.rus.ass", "Title - 01.eng.ass",
                  "Title - 02.rus.ass", "Title - 02.ass", "Title - NCED.ass", "Title - 03.rus.ass", "Title - 03.srt",
                  "Other 4.mkv"]
        with Folder(*season) as f:
            # Without the options only the first episode pairs: the others
            # have two subtitles of their number.
            self.assertEqual(run("list", "--by-episode", f.path).stdout.decode(),
                             "[Grp] Title - 01 [1080p][1A2B3C4D].mkv\tTitle - 01.rus.ass\n")
            r = run("list", "--by-episode", "--keep-language", "--json", f.path)
            listed = json.loads(r.stdout)
            self.assertEqual(listed["films"], season[:3])
            self.assertEqual(listed["subtitles"], ["Title - 01.eng.ass", "Title - 01.rus.ass", "Title - 02.ass",
                                                   "Title - 02.rus.ass", "Title - 03.rus.ass", "Title - 03.srt"])
            r = run("rename-all", "--by-episode", "--keep-language", "--yes", f.path)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertIn("Переименовано файлов: 6", r.stdout.decode())
            self.assertEqual(f.read("[Grp] Title - 02 [1080p][5E6F7A8B].rus.ass"), b"Title - 02.rus.ass")
            self.assertIn("Title - NCED.ass", f.names())
            self.assertIn("Other 4.mkv", f.names())

    def test_off_the_lists_are_as_always(self):
        with Folder("Film.mkv", "Film.rus.srt", "Film.eng.srt") as f:
            os.mkdir(os.path.join(f.path, "Subs"))
            self.make(f.path, ["Subs/x.srt"])
            self.assertEqual(run("list", f.path).stdout.decode().splitlines(),
                             ["Film.mkv\tFilm.eng.srt", "\tFilm.rus.srt"])


def help_usages():
    """Each usage of --help as (command, the rest), its options' further
    lines (indented, beginning with "[") joined to it."""
    import re
    usages, open_ = [], False
    for line in run("--help").stdout.decode().splitlines():
        m = re.match(r"\s+velmora-cli ([a-z-]+)(.*)", line)
        if m:
            usages.append([m.group(1), m.group(2)])
            open_ = True
        elif open_ and re.match(r"\s+\[", line):
            usages[-1][1] += " " + line.strip()
        else:
            open_ = False
    return [tuple(u) for u in usages]


class UsageTest(unittest.TestCase):
    def test_usage_errors_and_missing_folders(self):
        with Folder("a.avi") as f:
            missing = os.path.join(f.path, "missing")
            for args in [[], ["frobnicate"], ["list", "--bogus"], ["list", "a", "b"], ["rename", "a.avi"],
                         ["plan", "--yes"], ["rename-all", "--json"], ["rename", "--by-episode", "a.avi", "b.srt"],
                         ["undo", "--by-episode", "journal"], ["list", missing],
                         ["rename-all", "--yes", missing]]:
                with self.subTest(args=args):
                    r = run(*args)
                    self.assertEqual(r.returncode, 2, r.stderr)
                    self.assertEqual(len(r.stderr.decode().strip().splitlines()), 1)
                    self.assertEqual(r.stdout, b"")

    def test_an_unknown_command_names_itself(self):
        r = run("frobnicate")
        self.assertEqual(r.returncode, 2)
        self.assertIn("frobnicate", r.stderr.decode())

    def test_the_manual_and_the_help_name_the_same_options_for_each_command(self):
        import re
        def options(text):
            return frozenset(re.findall(r"--[a-z-]+", text))
        helped = {}
        for command, usage in help_usages():
            helped.setdefault(command, set()).add(options(usage))
        man = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "man")
        for manual, heading in [("velmora-cli.1.in", ".SH SYNOPSIS"), ("ru/velmora-cli.1.in", ".SH СИНТАКСИС")]:
            with self.subTest(manual=manual):
                with open(os.path.join(man, manual), encoding="utf-8") as f:
                    roff = f.read().replace("\\-", "-")
                synopsis = roff.split(heading)[1].split(".SH")[0]
                shown = {}
                for usage in synopsis.split(".br"):
                    m = re.match(r"\s*\.B velmora-cli ([a-z-]+)(.*)", usage, re.S)
                    if m:
                        shown.setdefault(m.group(1), set()).add(options(m.group(2)))
                self.assertEqual(helped, shown)

    def helped_options(self):
        """Each command with every option its --help usage lines show."""
        import re
        helped = {}
        for command, usage in help_usages():
            helped.setdefault(command, set()).update(re.findall(r"--[a-z-]+", usage))
        return helped

    def test_an_option_is_refused_by_the_commands_the_help_does_not_show_it_for(self):
        helped = self.helped_options()
        values = {"--journal": ["j.jsonl"], "--skip-run": ["run"]}
        for option in sorted(set().union(*helped.values())):
            takers = {c for c, shown in helped.items() if option in shown}
            for command in sorted(set(helped) - takers):
                with self.subTest(option=option, command=command):
                    r = run(command, option, *values.get(option, []), "x")
                    self.assertEqual(r.returncode, 2, r.stderr)
                    why = r.stderr.decode().split("; ")[0]
                    if " не нужен " in why:
                        self.assertEqual(why, f"velmora-cli: {option} не нужен {command}")
                    else:
                        said = why.split(" бывает только у ")[1].replace(" и ", ", ").split(", ")
                        self.assertEqual(set(said), takers, why)

    def test_the_bash_completion_offers_what_the_help_shows(self):
        import re
        helped = self.helped_options()
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "velmora-cli.bash")
        with open(script) as f:
            text = f.read()
        offered = {m.group(1): set(re.findall(r"--[a-z-]+", m.group(2)))
                   for m in re.finditer(r"^\s+([a-z-]+)\) options\+=\"([^\"]*)\"", text, re.M)}
        self.assertEqual(offered, helped)
        commands = re.search(r'compgen -W "([a-z -]+)" -- "\$cur"', text).group(1).split()
        self.assertEqual(commands, list(helped))

    def test_help_and_version(self):
        for flag in ["--help", "--version"]:
            r = run(flag)
            self.assertEqual(r.returncode, 0)
            self.assertTrue(r.stdout)
        version = run("--version").stdout.decode()
        self.assertRegex(version, r"^velmora-cli [0-9]+\.[0-9]+\.[0-9]+\nCopyright .*\n.*MIT")


if __name__ == "__main__":
    CLI = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=1)
