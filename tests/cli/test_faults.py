#!/usr/bin/env python3
"""velmora-cli's journal and undo under kills, signals, failing system calls
and odd journal files, on real temporary folders. A shim loaded with
LD_PRELOAD (faultshim.cpp) makes the system calls fail as a test says."""
import json
import os
import re
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import unittest

CLI = None
SHIM = None


def run(*args, cwd=None, faults=None, timeout=60):
    env = dict(os.environ)
    if faults:
        env["LD_PRELOAD"] = SHIM
        env.update({f"VELMORA_FAULT_{k}": str(v) for k, v in faults.items()})
    return subprocess.run([CLI, *args], cwd=cwd, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=timeout)


class Folder:
    def __init__(self, *names, root=None):
        self.tmp = tempfile.TemporaryDirectory(prefix="velmora-faults-", dir=root)
        self.path = self.tmp.name
        for name in names:
            self.write(name, name)

    def write(self, name, content):
        with open(os.path.join(self.path, name), "w") as f:
            f.write(content)

    def state(self):
        """Each name with its content: what must come back exactly."""
        out = {}
        for name in os.listdir(self.path):
            p = os.path.join(self.path, name)
            if os.path.isfile(p) and not name.endswith(".jsonl"):
                with open(p, "rb") as f:
                    out[name] = f.read()
        return out

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.tmp.cleanup()


def lines(path):
    with open(path, "rb") as f:
        return [json.loads(line) for line in f.read().decode().splitlines() if line.strip()]


def renames(path):
    return [line for line in lines(path) if "run" in line]


FILES = ["a.avi", "b.avi", "c.avi", "d.avi", "1.srt", "2.sub", "2.idx", "3.srt", "4.ass"]


class OneListingTest(unittest.TestCase):
    """Each command reads the folder once: rename-all's plan is made from the
    lists its renames then follow, and is what they do."""

    def test_each_command_reads_the_folder_once(self):
        import pty
        for args in (["list"], ["plan"], ["rename-all"], ["rename-all", "--yes"]):
            with self.subTest(args=args), Folder(*FILES) as f, tempfile.TemporaryDirectory() as out:
                count = os.path.join(out, "listings")
                env = dict(os.environ, LD_PRELOAD=SHIM, VELMORA_FAULT_LISTINGS=count)
                master, slave = pty.openpty()  # the question is asked on a terminal
                try:
                    os.write(master, "д\n".encode())
                    r = subprocess.run([CLI, *args, f.path], env=env, stdin=slave, capture_output=True, timeout=60)
                finally:
                    os.close(master)
                    os.close(slave)
                self.assertEqual(r.returncode, 0, r.stderr.decode())
                with open(count) as c:
                    self.assertEqual(c.read().count("listed"), 1)
                if args == ["rename-all"]:
                    plan = [line.split(" -> ") for line in r.stderr.decode().splitlines() if " -> " in line]
                    self.assertTrue(plan)
                    names = set(os.listdir(f.path))
                    for old, new in plan:
                        self.assertIn(new, names)
                        self.assertNotIn(old, names)


class OneStatTest(unittest.TestCase):
    def test_a_rename_takes_its_file_s_identity_once(self):
        # One statx a rename takes the file's identity, for the journal and
        # for the check against what was shown; the rename itself asks no
        # more, with the journal or without.
        pairs = 40
        names = [n for i in range(pairs) for n in (f"film{i:02}.avi", f"sub{i:02}.srt")]
        for journal in (False, True):
            with self.subTest(journal=journal), Folder(*names) as f, tempfile.TemporaryDirectory() as out:
                count = os.path.join(out, "stats")
                args = ["rename-all", "--yes", "--quiet"] + (["--journal", os.path.join(out, "j.jsonl")] if journal else [])
                env = dict(os.environ, LD_PRELOAD=SHIM, VELMORA_FAULT_STATS=count)
                r = subprocess.run([CLI, *args, f.path], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                                   timeout=60)
                self.assertEqual(r.returncode, 0, r.stderr.decode())
                self.assertEqual(len([n for n in os.listdir(f.path) if n.startswith("film")]), 2 * pairs)
                with open(count) as c:
                    stats = c.read().count("stat")
                self.assertGreaterEqual(stats, pairs)  # each file's identity is taken
                self.assertLessEqual(stats, pairs + 4)


class JournalInTheFolderTest(unittest.TestCase):
    def test_the_journal_is_never_one_of_the_renamed_files(self):
        # The journal made before the listing, or there already under a
        # subtitle's name, relative or absolute: plan with it and rename-all
        # agree, and the pairs are the folder's own.
        for journal, existing in [("journal.txt", False), ("00.srt", True), ("e00.txt", False)]:
            for absolute in (False, True):
                with self.subTest(journal=journal, absolute=absolute), \
                        Folder("e01.avi", "e02.avi", "s01.srt", "s02.srt") as f:
                    if existing:
                        f.write(journal, "")
                    path = os.path.join(f.path, journal) if absolute else journal
                    plan = json.loads(run("plan", "--json", "--journal", path, cwd=f.path).stdout)["renames"]
                    self.assertEqual([(s["from"], s["to"]) for s in plan],
                                     [("s01.srt", "e01.srt"), ("s02.srt", "e02.srt")])
                    r = run("rename-all", "--yes", "--journal", path, cwd=f.path)
                    self.assertEqual(r.returncode, 0, r.stderr)
                    state = f.state()
                    self.assertEqual(state["e01.srt"], b"s01.srt")
                    self.assertEqual(state["e02.srt"], b"s02.srt")
                    self.assertIn(journal, state)
                    self.assertEqual(len(renames(os.path.join(f.path, journal))), 2)
                    r = run("undo", "--yes", path, cwd=f.path)
                    self.assertEqual(r.returncode, 0, r.stderr)
                    self.assertEqual(sorted(f.state()), sorted(["e01.avi", "e02.avi", "s01.srt", "s02.srt", journal]))


class KillTest(unittest.TestCase):
    """A kill can come between any rename and its line or mark."""

    def journal_of_two_runs(self, f):
        journal = os.path.join(f.path, "j.jsonl")
        r = run("rename", "--journal", journal, "a.avi", "1.srt", f.path)
        self.assertEqual(r.returncode, 0, r.stderr)
        r = run("rename-all", "--yes", "--journal", journal, f.path)
        self.assertEqual(r.returncode, 0, r.stderr)
        return journal

    def test_an_undo_killed_after_any_rename_is_finished_by_the_next(self):
        # The no-replace rename, and the claim of the new name that a file
        # system with neither it nor hard links leaves.
        for way in ({}, {"RENAMEAT2": "EINVAL", "LINK": "EPERM"}):
            for k in range(1, 6):
                with self.subTest(way=way, kill_after=k), Folder(*FILES) as f:
                    before = f.state()
                    journal = self.journal_of_two_runs(f)
                    faults = dict(way, SIGNAL=signal.SIGKILL, SIGNAL_AFTER=k)
                    r = run("undo", "--yes", "--all", journal, faults=faults)
                    self.assertEqual(r.returncode, -signal.SIGKILL, r.stderr)
                    r = run("undo", "--yes", "--all", journal)
                    self.assertEqual(r.returncode, 0, r.stderr)
                    self.assertEqual(f.state(), before)
                    self.assertIn("Отменять нечего", run("undo", "--yes", "--all", journal).stdout.decode())

    def test_a_run_killed_after_any_of_its_first_renames_is_given_back_whole(self):
        # The kill comes after the rename, before its line: the intent,
        # synced before it, is what undo knows it by. The no-replace rename,
        # and the claim of the new name that leaves a moment with both.
        for way in ({}, {"RENAMEAT2": "EINVAL", "LINK": "EPERM"}):
            for k in range(1, 6):
                with self.subTest(way=way, kill_after=k), Folder(*FILES) as f:
                    before = f.state()
                    journal = os.path.join(f.path, "j.jsonl")
                    r = run("rename-all", "--yes", "--journal", journal, f.path,
                            faults=dict(way, SIGNAL=signal.SIGKILL, SIGNAL_AFTER=k))
                    self.assertEqual(r.returncode, -signal.SIGKILL, r.stderr)
                    self.assertEqual(len([n for n in before if n not in f.state()]), k)
                    r = run("undo", "--yes", "--all", journal)
                    self.assertEqual(r.returncode, 0, r.stderr)
                    self.assertEqual(f.state(), before)
                    self.assertIn("Отменять нечего", run("undo", "--yes", "--all", journal).stdout.decode())

    def test_a_long_run_killed_while_its_next_batch_is_written_ahead_is_given_back_whole(self):
        # Past the first batches the next one's intents are being written and
        # synced on a thread of their own when the kill comes: a torn line
        # at the end at worst, and every rename done still known.
        pairs = 2500
        names = [f"e{k:04}.avi" for k in range(pairs)] + [f"s{k:04}.srt" for k in range(pairs)]
        for k in (1002, 1500, 2400):
            with self.subTest(kill_after=k), Folder(*names) as f:
                before = f.state()
                journal = os.path.join(f.path, "j.jsonl")
                r = run("rename-all", "--yes", "--quiet", "--journal", journal, f.path,
                        faults={"SIGNAL": signal.SIGKILL, "SIGNAL_AFTER": k}, timeout=300)
                self.assertEqual(r.returncode, -signal.SIGKILL, r.stderr)
                after = f.state()
                self.assertEqual(len([n for n in before if n not in after]), k)
                r = run("undo", "--yes", "--all", "--quiet", journal, timeout=300)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(f.state(), before)

    def test_the_intents_are_on_the_disk_before_their_renames(self):
        # Traced as it runs, threads too: every file's rename comes after a
        # write that holds its intent and after an fdatasync begun after that
        # write has returned. A run of a few pairs, and one long enough for
        # batches written ahead while the one before is renamed.
        if not shutil.which("strace"):
            self.skipTest("no strace")
        for pairs in (12, 2500):
            names = [f"e{k:04}" for k in range(pairs)]
            with self.subTest(pairs=pairs), Folder(*[n + ".avi" for n in names],
                                                   *[f"s{k:04}.srt" for k in range(pairs)]) as f:
                journal = os.path.join(f.path, "j.jsonl")
                trace = os.path.join(f.path, "trace")
                r = subprocess.run(["strace", "-f", "-qq", "-s", "10000000", "-o", trace, "-e",
                                    "trace=write,fdatasync,fsync,rename,renameat,renameat2", CLI, "rename-all",
                                    "--yes", "--quiet", "--journal", journal, f.path], stdin=subprocess.DEVNULL,
                                   capture_output=True,
                                   # A leak check cannot work under a tracer (the sanitizers' build).
                                   env=dict(os.environ,
                                            ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0"))
                self.assertEqual(r.returncode, 0, r.stderr)
                with open(trace) as g:
                    calls = [line.split(None, 1) for line in g.read().splitlines()]  # thread, call
                intent = {}   # each file's intent: the line where its write returned
                written = {}  # a write begun and not yet returned: its thread's intents
                synced = -1   # the last write returned before a sync that has ended
                lastwrite = -1
                pending = {}  # a sync begun: the last write returned before it
                renamed = 0
                for at, (tid, line) in enumerate(calls):
                    if line.startswith("write(") and '\\"intent\\"' in line:
                        olds = re.findall(r'\\"intent\\".*?\\"old\\": \\"(.*?)\\"', line)
                        if "<unfinished" in line:
                            written[tid] = olds
                        else:
                            for old in olds:
                                intent.setdefault(old, at)
                            lastwrite = at
                    elif line.startswith("<... write resumed>") and tid in written:
                        for old in written.pop(tid):
                            intent.setdefault(old, at)
                        lastwrite = at
                    elif line.startswith("fdatasync("):
                        if "<unfinished" in line:
                            pending[tid] = lastwrite
                        else:
                            synced = lastwrite
                    elif line.startswith("<... fdatasync resumed>"):
                        synced = pending.pop(tid)
                    elif "rename" in line.split("(")[0] and not line.startswith("<..."):
                        old = line.split('"')[1]
                        self.assertIn(old, intent, f"no intent written before {line}")
                        self.assertLessEqual(intent[old], synced, f"not synced before {line}")
                        renamed += 1
                self.assertEqual(renamed, pairs)

    def test_a_stop_signal_finishes_the_rename_in_hand_and_writes_it_down(self):
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            for k in (1, 2, 3):
                with self.subTest(signal=sig, after=k), Folder(*FILES) as f:
                    before = f.state()
                    journal = os.path.join(f.path, "j.jsonl")
                    r = run("rename-all", "--yes", "--journal", journal, f.path, faults={"SIGNAL": sig, "SIGNAL_AFTER": k})
                    self.assertEqual(r.returncode, 128 + sig, r.stderr)
                    done = [n for n in before if n not in f.state()]
                    self.assertEqual(len(done), k)  # nothing after the rename in hand, not its index file
                    self.assertEqual(sorted(line["old"] for line in renames(journal)), sorted(done))
                    self.assertIn(f"Переименовано файлов: {k}", r.stdout.decode())
                    r = run("undo", "--yes", journal)
                    self.assertEqual(r.returncode, 0, r.stderr)
                    self.assertEqual(f.state(), before)

    def test_a_stop_signal_during_undo_leaves_a_journal_the_next_undo_finishes(self):
        with Folder(*FILES) as f:
            before = f.state()
            journal = KillTest.journal_of_two_runs(self, f)
            r = run("undo", "--yes", "--all", journal, faults={"SIGNAL": signal.SIGINT, "SIGNAL_AFTER": 2})
            self.assertEqual(r.returncode, 130, r.stderr)
            self.assertIn("Возвращено имён: 2", r.stdout.decode())
            self.assertEqual(len([line for line in lines(journal) if "old" in line and "undone" in line]), 2)
            r = run("undo", "--yes", "--all", journal)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertEqual(f.state(), before)


class SecondWriterTest(unittest.TestCase):
    """One writer of a journal at a time: the second waits briefly, then
    stops before it touches anything."""

    def stopped(self, p):
        # The shim stops the first writer after its first rename; it holds
        # the journal meanwhile.
        while True:
            with open(f"/proc/{p.pid}/stat") as g:
                if g.read().rsplit(")", 1)[1].split()[0] == "T":
                    return
            if p.poll() is not None:
                self.fail(f"the first writer ended: {p.returncode}")
            os.sched_yield()

    def test_a_second_writer_stops_naming_the_journal(self):
        for first, second in [("undo", "undo"), ("rename-all", "undo"), ("undo", "rename-all"),
                              ("rename-all", "rename")]:
            with self.subTest(first=first, second=second), Folder(*FILES) as f:
                before = f.state()
                journal = os.path.join(f.path, "j.jsonl")
                if first == "undo":
                    KillTest.journal_of_two_runs(self, f)
                args = {"undo": ["undo", "--yes", "--all", journal],
                        "rename-all": ["rename-all", "--yes", "--journal", journal, f.path],
                        "rename": ["rename", "--journal", journal, "d.avi", "4.ass", f.path]}
                env = dict(os.environ, LD_PRELOAD=SHIM, VELMORA_FAULT_SIGNAL=str(int(signal.SIGSTOP)),
                           VELMORA_FAULT_SIGNAL_AFTER="1")
                p = subprocess.Popen([CLI, *args[first]], env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                try:
                    self.stopped(p)
                    held = f.state()
                    with open(journal, "rb") as g:
                        text = g.read()
                    r = run(*args[second])
                    self.assertEqual(r.returncode, 2, r.stderr)
                    self.assertIn(f"журналом {journal} занят", r.stderr.decode())
                    self.assertEqual(f.state(), held)
                    with open(journal, "rb") as g:
                        self.assertEqual(g.read(), text)
                finally:
                    p.send_signal(signal.SIGCONT)
                    out, err = p.communicate(timeout=60)
                self.assertEqual(p.returncode, 0, err)
                # The journal is sound: the next undo takes everything back.
                r = run("undo", "--yes", "--all", journal)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(f.state(), before)

class FullDiskTest(unittest.TestCase):
    def test_a_batch_that_cannot_be_written_is_never_renamed(self):
        # The writes of a run: the first pair's intent; the first pair's line
        # with the intents of the pairs ahead (the .sub with its .idx, z.srt);
        # the last lines. Whichever fails, nothing is renamed that has no
        # intent on the disk, and undo gives back all that was renamed.
        done = [("x.srt", "A.srt"), ("y.sub", "B.sub"), ("y.idx", "B.idx"), ("z.srt", "C.srt")]
        for error, why in [("ENOSPC", "нет места"), ("EIO", "ошибка ввода-вывода"), ("EDQUOT", "нет места")]:
            for k, renamed, status in [(0, 0, 1), (1, 1, 1), (2, 4, 0)]:
                with self.subTest(error=error, failing_write=k + 1), \
                        Folder("A.avi", "B.avi", "C.avi", "x.srt", "y.sub", "y.idx", "z.srt") as f:
                    before = f.state()
                    journal = os.path.join(f.path, "j.jsonl")
                    r = run("rename-all", "--yes", "--journal", journal, f.path,
                            faults={"WRITE": error, "WRITE_AFTER": k})
                    self.assertEqual(r.returncode, status, r.stderr)
                    if status:
                        self.assertIn(f"не удалось записать в журнал {journal}", r.stderr.decode())
                        self.assertIn(why, r.stderr.decode())
                    expected = dict(before)
                    for old, new in done[:renamed]:
                        expected[new] = expected.pop(old)
                    self.assertEqual(f.state(), expected)
                    with open(journal, "rb") as g:
                        text = g.read()
                    self.assertTrue(text == b"" or text.endswith(b"\n"))  # the torn half was cut back
                    r = run("undo", "--yes", "--all", journal)
                    self.assertEqual(r.returncode, 0, r.stderr)
                    self.assertEqual(f.state(), before)

    def test_a_batch_written_ahead_that_failed_is_never_renamed_and_is_said(self):
        # The third write is the batch ahead, written on a thread of its own
        # while the second batch is renamed; it fails half-way. The run stops
        # before any rename of that batch (or, stopped by a signal first,
        # says the failure as it ends), and undo gives back all.
        pairs = 2500
        names = [f"e{k:04}.avi" for k in range(pairs)] + [f"s{k:04}.srt" for k in range(pairs)]
        for stop, status in [(None, 1), (signal.SIGINT, 128 + signal.SIGINT)]:
            with self.subTest(stop=stop), Folder(*names) as f:
                before = f.state()
                journal = os.path.join(f.path, "j.jsonl")
                faults = {"WRITE": "ENOSPC", "WRITE_AFTER": 2}
                if stop:
                    faults.update(SIGNAL=stop, SIGNAL_AFTER=3)
                r = run("rename-all", "--yes", "--quiet", "--journal", journal, f.path, faults=faults, timeout=300)
                self.assertEqual(r.returncode, status, r.stderr)
                self.assertIn(f"не удалось записать в журнал {journal}", r.stderr.decode())
                self.assertIn("нет места", r.stderr.decode())
                after = f.state()
                gone = [n for n in before if n not in after]
                intents = [line["old"] for line in lines(journal) if "intent" in line]
                self.assertTrue(0 < len(gone) < pairs)
                self.assertLessEqual(set(gone), set(intents))
                if stop:
                    self.assertEqual(len(gone), 3)
                else:  # the second batch whole, and nothing of the third
                    self.assertEqual(sorted(gone), sorted(intents))
                r = run("undo", "--yes", "--all", "--quiet", journal, timeout=300)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(f.state(), before)

    def test_a_mark_that_cannot_be_written_is_recognised_next_time(self):
        with Folder(*FILES) as f:
            before = f.state()
            journal = KillTest.journal_of_two_runs(self, f)
            r = run("undo", "--yes", "--all", journal, faults={"WRITE": "ENOSPC", "WRITE_AFTER": 1})
            self.assertEqual(r.returncode, 1, r.stderr)
            self.assertIn("нет места", r.stderr.decode())
            r = run("undo", "--yes", "--all", journal)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertEqual(f.state(), before)

    def test_a_mark_that_fails_at_any_point_of_an_undo(self):
        # Each rename's mark, and each run's mark once all of it is back: the
        # undo says so and stops; the next undo gives back the rest, the one
        # without its mark neither renamed twice nor lost.
        done = [("1.srt", "a.srt"), ("2.sub", "b.sub"), ("2.idx", "b.idx"), ("3.srt", "c.srt"), ("4.ass", "d.ass")]
        # The marks in the order written: four renames of the second run, the
        # run, the first run's rename, the run; how many are back when each fails.
        back = [1, 2, 3, 4, 4, 5, 5]
        for k, n in enumerate(back):
            with self.subTest(failing_mark=k + 1), Folder(*FILES) as f:
                before = f.state()
                journal = KillTest.journal_of_two_runs(self, f)
                r = run("undo", "--yes", "--all", journal, faults={"WRITE": "ENOSPC", "WRITE_AFTER": k})
                self.assertEqual(r.returncode, 1, r.stderr)
                self.assertIn("не удалось отметить отмену в журнале", r.stderr.decode())
                self.assertIn(f"Возвращено имён: {n}", r.stdout.decode())
                expected = dict(before)
                for old, new in done[:len(done) - n]:
                    expected[new] = expected.pop(old)
                self.assertEqual(f.state(), expected)
                r = run("undo", "--yes", "--all", journal)
                self.assertEqual((r.returncode, r.stderr), (0, b""))
                self.assertEqual(f.state(), before)
                self.assertIn("Отменять нечего", run("undo", "--yes", "--all", journal).stdout.decode())

    def test_a_run_that_cannot_be_set_aside_stays_to_be_undone(self):
        with Folder("a.avi", "1.srt") as f:
            before = f.state()
            journal = os.path.join(f.path, "j.jsonl")
            self.assertEqual(run("rename-all", "--yes", "--journal", journal, f.path).returncode, 0)
            after = f.state()
            runid = renames(journal)[0]["run"]
            written = len(lines(journal))
            r = run("undo", "--skip-run", runid, journal, faults={"WRITE": "ENOSPC"})
            self.assertEqual(r.returncode, 2, r.stderr)
            self.assertIn("нет места", r.stderr.decode())
            self.assertEqual(f.state(), after)
            self.assertEqual(len(lines(journal)), written)
            r = run("undo", "--yes", journal)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertEqual(f.state(), before)

    def test_a_real_full_disk(self):
        mount = tempfile.mkdtemp(prefix="velmora-tmpfs-")
        try:
            r = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", mount], capture_output=True)
            if r.returncode != 0:
                self.skipTest("no tmpfs to be mounted here")
            try:
                with Folder(*FILES, root=mount) as f:
                    before = f.state()
                    journal = os.path.join(mount, "j.jsonl")
                    # Fill the disk: the journal's first line may not fit,
                    # or fit torn.
                    try:
                        with open(os.path.join(mount, "filler"), "wb") as g:
                            while True:
                                g.write(b"x" * 64)
                                g.flush()
                    except OSError:
                        pass
                    r = run("rename-all", "--yes", "--journal", journal, f.path)
                    self.assertEqual(r.returncode, 1, r.stderr)
                    self.assertIn("нет места", r.stderr.decode())
                    os.remove(os.path.join(mount, "filler"))
                    r = run("undo", "--yes", "--all", journal)
                    self.assertEqual(r.returncode, 0, r.stderr)
                    # Nothing was renamed without its intent on the disk.
                    self.assertEqual(f.state(), before)
            finally:
                subprocess.run(["umount", mount])
        finally:
            os.rmdir(mount)


class OutOfMemoryTest(unittest.TestCase):
    def test_memory_that_runs_out_is_said_and_renames_nothing(self):
        # Names of more than 2 MB need a large block of the system's for the
        # listing; the system refuses it. Each command says so and ends as
        # an error, with nothing half-printed and no file touched.
        with Folder() as f, tempfile.TemporaryDirectory() as out:
            for i in range(9000):
                open(os.path.join(f.path, "F" * 240 + f"{i:05}.avi"), "w").close()
            f.write("a.srt", "a")
            before = sorted(os.listdir(f.path))
            journal = os.path.join(out, "j.jsonl")
            for args in (["list"], ["plan"], ["rename-all", "--yes", "--journal", journal]):
                with self.subTest(command=args[0]):
                    r = run(*args, f.path, faults={"MMAP_OVER": 4 << 20})
                    self.assertEqual(r.returncode, 2, r.stderr)
                    self.assertEqual(r.stdout, b"")
                    self.assertEqual(r.stderr.decode(), "velmora-cli: не хватило памяти\n")
                    self.assertEqual(sorted(os.listdir(f.path)), before)
            self.assertFalse(os.path.exists(journal) and os.path.getsize(journal) > 0)
            # Without the fault the same folder lists.
            r = run("list", f.path)
            self.assertEqual(r.returncode, 0, r.stderr)
            rows = r.stdout.decode().splitlines()
            self.assertEqual((len(rows), rows[0]), (9000, "F" * 240 + "00000.avi\ta.srt"))


class OddJournalTest(unittest.TestCase):
    def test_only_a_regular_file_is_a_journal(self):
        with Folder("a.avi", "1.srt") as f:
            fifo = os.path.join(f.path, "fifo")
            os.mkfifo(fifo)
            for journal in [fifo, "/dev/null", f.path]:
                for args in (["rename-all", "--yes", "--journal", journal, f.path], ["undo", "--yes", journal],
                             ["rename", "--journal", journal, "a.avi", "1.srt", f.path]):
                    with self.subTest(args=args):
                        r = run(*args, timeout=20)
                        self.assertEqual(r.returncode, 2, r.stderr)
                        self.assertEqual(len(r.stderr.decode().strip().splitlines()), 1)
                        self.assertEqual(sorted(f.state()), ["1.srt", "a.avi"])


class StickyFolderTest(unittest.TestCase):
    def test_never_two_names(self):
        # Without a no-replace rename the hard-link way is taken. When the old
        # name may not be removed, the file must not end up under two names.
        with Folder("A.avi") as f:
            f.write("x.srt", "x.srt")
            r = run("rename-all", "--yes", f.path, faults={"RENAMEAT2": "EINVAL", "UNLINK": "EPERM", "UNLINK_COUNT": 1})
            self.assertEqual(r.returncode, 1, r.stderr)
            self.assertIn("прав доступа", r.stderr.decode())
            self.assertEqual(sorted(f.state()), ["A.avi", "x.srt"])
            self.assertEqual(os.stat(os.path.join(f.path, "x.srt")).st_nlink, 1)

    def test_a_sticky_folder_as_a_user_who_does_not_own_the_file(self):
        if os.geteuid() != 0 or not shutil.which("setpriv"):
            self.skipTest("needs root to make a file of another user, and setpriv")
        with Folder("A.avi") as f:
            os.chmod(f.path, 0o1777)
            f.write("x.srt", "x.srt")
            os.chmod(os.path.join(f.path, "x.srt"), 0o666)  # nobody may write it, but it is root's
            shim = os.path.join(f.path, "shim.so")  # where nobody can load it from
            shutil.copy(SHIM, shim)
            os.chmod(shim, 0o755)
            env = dict(os.environ, LD_PRELOAD=shim, VELMORA_FAULT_RENAMEAT2="EINVAL")
            r = subprocess.run(["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", CLI, "rename-all",
                                "--yes", f.path], env=env, stdin=subprocess.DEVNULL, capture_output=True)
            self.assertEqual(r.returncode, 1, r.stderr)
            self.assertIn("прав доступа", r.stderr.decode())
            self.assertNotIn("уже есть", r.stderr.decode())
            self.assertNotIn("A.srt", f.state())
            self.assertEqual(os.stat(os.path.join(f.path, "x.srt")).st_nlink, 1)


if __name__ == "__main__":
    CLI = os.path.abspath(sys.argv.pop(1))
    SHIM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=1)
