#!/usr/bin/env python3
"""The command line on a terminal and under a signal, run for real over a generated cabinet.

On a pseudo-terminal a run shows one progress line rewritten in place and the errors above it;
in a pipe it writes every status line as always. Ctrl+C (SIGINT), SIGTERM or SIGHUP halfway through
ends the run with 130, 143 or 129 and its summary, and every output file that exists is complete.
A second signal ends the program at once, and leaves no temporary file behind.

Usage: terminal_test.py DRAVLIN MAKE_BENCH_CABINET
"""
import fcntl
import os
import pty
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest

DRAVLIN = ""
GENERATOR = ""


def cabinet_of(root, messages):
    subprocess.run([GENERATOR, "--messages", str(messages), root], check=True, stdout=subprocess.DEVNULL)
    cabinet = os.path.join(root, "CABINET")
    # A message whose common header is cut short: every run reports it as an error.
    folder = sorted(d for d in os.listdir(cabinet) if os.path.isdir(os.path.join(cabinet, d)))[0]
    with open(os.path.join(cabinet, folder, "BROKEN.MSG"), "wb") as broken:
        broken.write(b"VIS000\x01\x00\x00\x02\x00\x00")
    return cabinet


def run_on_terminal(args):
    """Runs dravlin with its error stream on a pseudo-terminal; what the terminal received."""
    master, slave = pty.openpty()
    process = subprocess.Popen([DRAVLIN] + args, stdout=subprocess.DEVNULL, stderr=slave)
    os.close(slave)
    received = b""
    while True:
        ready, _, _ = select.select([master], [], [], 60)
        if not ready:
            break
        try:
            chunk = os.read(master, 65536)
        except OSError:  # the terminal closed with the program
            break
        if not chunk:
            break
        received += chunk
    os.close(master)
    return process.wait(), received.decode("utf-8", "replace")


class WithCabinet(unittest.TestCase):
    """Tests over one generated cabinet of MESSAGES messages, made once for the class."""
    MESSAGES = 400

    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="dravlin-%s-" % cls.__name__.lower())
        cls.cabinet = cabinet_of(os.path.join(cls.root, "cim"), cls.MESSAGES)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root)


class Terminal(WithCabinet):

    def convert(self, *options, out="out"):
        target = os.path.join(self.root, out)
        shutil.rmtree(target, ignore_errors=True)
        return ["convert", "--cabinet", self.cabinet, "-d", target, *options]

    def test_a_terminal_shows_one_progress_line_and_the_errors(self):
        status, screen = run_on_terminal(self.convert())
        self.assertEqual(status, 1, screen)
        self.assertIn("\r\x1b[K", screen)
        self.assertRegex(screen, r"\d+/\d+ files, \d+ converted, 1 error, [\d.]+ MB read, [\d.]+ MB/s, \d+:\d\d")
        self.assertNotIn("Ok...", screen)
        self.assertIn("BROKEN.MSG: Error reading message header...", screen)
        # The summary ends it, the progress line cleared before it.
        self.assertRegex(screen, r"\r\x1b\[K\d+ files, \d+ converted, 1 error\r?\n$")

    def test_verbose_shows_every_line_and_quiet_only_the_errors(self):
        _, verbose = run_on_terminal(self.convert("-v"))
        self.assertIn("Ok...", verbose)
        _, quiet = run_on_terminal(self.convert("-q"))
        self.assertNotIn("Ok...", quiet)
        self.assertNotIn(" MB/s", quiet)
        self.assertIn("BROKEN.MSG: Error reading message header...", quiet)

    def test_a_pipe_gets_every_line_as_always(self):
        run = subprocess.run([DRAVLIN] + self.convert(), stderr=subprocess.PIPE, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertNotIn("\r", run.stderr)
        lines = run.stderr.splitlines()
        self.assertTrue(all(re.search(r": (Ok\.\.\.|Error reading message header\.\.\.)$", line) for line in lines[:-1]))
        self.assertRegex(lines[-1], r"^\d+ files, \d+ converted, 1 error$")


class Interruption(unittest.TestCase):
    def test_a_signal_stops_the_run_after_the_file_in_progress(self):
        for sig, expected in ((signal.SIGINT, 130), (signal.SIGTERM, 143), (signal.SIGHUP, 129)):
            with self.subTest(signal=sig), tempfile.TemporaryDirectory(prefix="dravlin-signal-") as root:
                cabinet = cabinet_of(os.path.join(root, "cim"), 6000)
                reference = os.path.join(root, "reference")
                subprocess.run([DRAVLIN, "convert", "--cabinet", cabinet, "-d", reference, "-q"],
                               stderr=subprocess.DEVNULL)
                out = os.path.join(root, "out")
                process = subprocess.Popen([DRAVLIN, "convert", "--cabinet", cabinet, "-d", out, "-j", "2"],
                                           stderr=subprocess.PIPE, text=True)
                seen = 0
                for _ in process.stderr:
                    seen += 1
                    if seen == 200:
                        process.send_signal(sig)
                        break
                rest = process.stderr.read()
                process.stderr.close()
                self.assertEqual(process.wait(), expected, rest)
                self.assertIn("dravlin: interrupted: the run stopped after the file in progress\n", rest)
                summary = rest.splitlines()[-1]
                converted = int(re.match(r"^(\d+) files, (\d+) converted", summary).group(2))
                written = []
                for directory, _, names in os.walk(out):
                    for name in names:
                        self.assertFalse(name.startswith("."), "a temporary file stayed: " + name)
                        written.append(os.path.relpath(os.path.join(directory, name), out))
                total = sum(len(names) for _, _, names in os.walk(reference))
                self.assertLess(len(written), total, "the run stopped before the end")
                self.assertEqual(len(written), converted)
                for name in written:
                    with open(os.path.join(out, name), "rb") as got, open(os.path.join(reference, name), "rb") as want:
                        self.assertEqual(got.read(), want.read(), name)


class EndingSignal(WithCabinet):
    """Where no terminal watches, status lines go out in blocks; a signal that ends the program
    writes the lines held, so the log names every output file that the run put in place."""
    MESSAGES = 6000

    def ended_after_300_files(self, out, ending):
        """Runs convert -d -j 1 into out, ends it with the signal once 300 files are there, and
        gives the status lines it wrote."""
        log_path = out + ".log"
        with open(log_path, "wb") as log:
            process = subprocess.Popen([DRAVLIN, "convert", "--cabinet", self.cabinet, "-d", out, "-j", "1"],
                                       stderr=log)
            deadline = time.monotonic() + 60
            while len(files_below(out) if os.path.isdir(out) else []) < 300 and time.monotonic() < deadline:
                time.sleep(0.005)
            process.send_signal(ending)
            self.assertEqual(process.wait(), -ending)
        with open(log_path, "rb") as log:
            return log.read().decode()

    def test_the_lines_held_are_written_when_a_signal_ends_the_program(self):
        out = os.path.join(self.root, "ending")
        text = self.ended_after_300_files(out, signal.SIGUSR1)
        self.assertTrue(text.endswith("\n"), "whole lines only")
        # Each output file is named after its folder's directory and its source.
        reported = {os.path.join(*line.split(": ")[0].split(os.sep)[-2:]) for line in text.splitlines()}
        written = files_below(out)
        self.assertGreaterEqual(len(written), 300)
        # The file in progress may have been put in place just before its line was due.
        unreported = [f for f in written if f not in reported]
        self.assertLessEqual(len(unreported), 1, unreported)

    def test_a_kill_leaves_at_most_the_file_in_flight_unnamed(self):
        """No handler runs for SIGKILL: each output file's line goes out before the next file is
        put in place, so the log holds back only the file in flight."""
        out = os.path.join(self.root, "killed")
        text = self.ended_after_300_files(out, signal.SIGKILL)
        reported = {os.path.join(*line.split(": ")[0].split(os.sep)[-2:]) for line in text.splitlines()}
        # Only whole files have a name of their own; the one being written is hidden.
        written = [f for f in files_below(out) if not os.path.basename(f).startswith(".")]
        self.assertGreaterEqual(len(written), 300)
        self.assertLess(len(written), self.MESSAGES, "killed before the end")
        unreported = [f for f in written if f not in reported]
        self.assertLessEqual(len(unreported), 1, unreported)


def start_with_small_pipe(args):
    """Starts dravlin with its error stream on a pipe that holds one page. Unread, its status
    lines soon fill that, so a full pipe means that the program waits in a write."""
    read_end, write_end = os.pipe()
    fcntl.fcntl(read_end, fcntl.F_SETPIPE_SZ, 4096)
    process = subprocess.Popen([DRAVLIN] + args, stderr=write_end)
    os.close(write_end)
    process.stderr = os.fdopen(read_end, "rb")
    return process


def wait_until_blocked(process):
    """Waits until the program waits on its error stream, a pipe nobody reads (see above)."""
    deadline = time.monotonic() + 60
    while process.poll() is None and time.monotonic() < deadline:
        count = struct.unpack("i", fcntl.ioctl(process.stderr.fileno(), termios.FIONREAD, b"\0\0\0\0"))[0]
        if count >= 4096:
            break
        time.sleep(0.01)
    time.sleep(0.05)


def files_below(directory):
    """Every file below directory by its relative path, hidden ones included."""
    return sorted(os.path.relpath(os.path.join(parent, name), directory)
                  for parent, _, names in os.walk(directory) for name in names)


class SecondSignal(WithCabinet):
    """A second signal during a run once left hidden temporary files of many megabytes: now only
    whole files stay."""
    MESSAGES = 6000

    def test_no_signal_leaves_a_temporary_file(self):
        runs = {
            "-o": lambda out: ["convert", "--cabinet", self.cabinet, "-o", os.path.join(out, "all.txt")],
            "-d -j 8": lambda out: ["convert", "--cabinet", self.cabinet, "-d", out, "-j", "8"],
            "--mbox": lambda out: ["export", "--cabinet", self.cabinet, "--mbox", out, "-j", "4"],
            "--eml": lambda out: ["export", "--cabinet", self.cabinet, "--eml", out, "-j", "4"],
            "--maildir": lambda out: ["export", "--cabinet", self.cabinet, "--maildir", out, "-j", "4"],
        }
        signals = ((signal.SIGINT, signal.SIGINT), (signal.SIGTERM, signal.SIGHUP), (signal.SIGHUP, signal.SIGINT))
        out = os.path.join(self.root, "out")
        reference = os.path.join(self.root, "reference")
        for name, args in runs.items():
            shutil.rmtree(reference, ignore_errors=True)
            if name != "-o":
                subprocess.run([DRAVLIN] + args(reference), stderr=subprocess.DEVNULL, check=False)
            for first, second in signals:
                with self.subTest(run=name, signals=(first, second)):
                    shutil.rmtree(out, ignore_errors=True)
                    os.makedirs(out)
                    if name == "-o":
                        with open(os.path.join(out, "all.txt"), "w") as earlier:
                            earlier.write("the earlier output")
                    process = start_with_small_pipe(args(out))
                    # Its status lines unread, the run soon waits on its error stream, in the middle
                    # of its work: the first signal cannot end it, the second comes during it.
                    wait_until_blocked(process)
                    process.send_signal(first)
                    time.sleep(0.1)
                    process.send_signal(second)
                    process.stderr.read()
                    process.stderr.close()
                    self.assertEqual(process.wait(), -second, "ended by the second signal")
                    written = files_below(out)
                    # A Maildir++ folder's name begins with a dot; a temporary file's does too.
                    hidden = [f for f in written if os.path.basename(f).startswith(".")]
                    self.assertEqual(hidden, [], "temporary files stayed")
                    self.assertEqual([f for f in written if f.split(os.sep)[-2:-1] == ["tmp"]], [],
                                     "messages stayed in a Maildir's tmp")
                    if name == "-o":
                        # Ended before the run could put its output in place: the earlier one stays.
                        self.assertEqual(written, ["all.txt"])
                        with open(os.path.join(out, "all.txt")) as kept:
                            self.assertEqual(kept.read(), "the earlier output")
                        continue
                    for f in written:
                        with open(os.path.join(out, f), "rb") as got, open(os.path.join(reference, f), "rb") as want:
                            self.assertEqual(got.read(), want.read(), f)

if __name__ == "__main__":
    DRAVLIN, GENERATOR = sys.argv[1], sys.argv[2]
    del sys.argv[1:3]
    unittest.main()
