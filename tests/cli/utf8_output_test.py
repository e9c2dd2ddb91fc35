#!/usr/bin/env python3
"""UTF-8 output of `dravlin convert`, checked against Python's own Windows-1252 codec.

For every sample file and every mode the --utf8 output must be the --ansi output transcoded
from Windows-1252, byte for byte, with the paths that dravlin was given left as they are; the
database export must load into Python's csv and sqlite3 as UTF-8 with 14 fields a row; a file
name that is not ASCII is written exactly as the host gave it.

Usage: utf8_output_test.py DRAVLIN SAMPLES_DIR
"""

import codecs
import csv
import io
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile

MODES = {
    "text": [],
    "maximum header": ["--max-header"],
    "map": ["--map"],
    "database": ["--database"],
}
HEADING = ["File", "Type", "Forum", "Section", "Message ID", "Parent ID", "Subject", "To", "To ID", "From",
           "From ID", "Creation Date", "Creation Time", "Message Body"]
# Windows-1252 leaves these undefined; the output gives them the C1 control of the same number.
UNDEFINED = {0x81, 0x8D, 0x8F, 0x90, 0x9D}


def c1_controls(error):
    """Decoding error handler: an undefined Windows-1252 byte becomes the C1 control character."""
    bad = error.object[error.start:error.end]
    if not all(byte in UNDEFINED for byte in bad):
        raise error
    return "".join(chr(byte) for byte in bad), error.end


codecs.register_error("c1controls", c1_controls)


def transcoded(ansi, paths):
    """The ANSI output in UTF-8, the given paths kept byte for byte."""
    pieces = [ansi]
    for path in paths:
        pieces = [part for piece in pieces for part in _split_keeping(piece, path)]
    return b"".join(piece if piece in paths else piece.decode("cp1252", "c1controls").encode("utf-8")
                    for piece in pieces)


def _split_keeping(data, separator):
    parts = data.split(separator)
    result = [parts[0]]
    for part in parts[1:]:
        result += [separator, part]
    return result


class Failures:
    def __init__(self):
        self.messages = []

    def check(self, condition, message):
        if not condition:
            self.messages.append(message)
        return condition


def convert(dravlin, cwd, destination, charset, mode_args, source):
    """Runs one conversion; the exit status and the output's bytes (None when no file was left)."""
    if os.path.exists(destination):
        os.remove(destination)
    run = subprocess.run([dravlin, "convert", "-o", destination, charset, *mode_args, source], cwd=cwd,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
    output = None
    if os.path.exists(destination):
        with open(destination, "rb") as file:
            output = file.read()
    return run.returncode, output, run.stderr.decode("utf-8", "replace")


def check_database(failures, label, output):
    """The export reads as UTF-8 in csv and loads into sqlite3, 14 fields a row."""
    try:
        text = output.decode("utf-8")
    except UnicodeDecodeError as error:
        failures.check(False, f"{label}: the database export is not UTF-8: {error}")
        return 0
    rows = list(csv.reader(io.StringIO(text, newline="")))
    if not failures.check(rows and rows[0] == HEADING, f"{label}: the first row is not the heading: {rows[:1]}"):
        return 0
    for number, row in enumerate(rows, start=1):
        failures.check(len(row) == 14, f"{label}: row {number} has {len(row)} fields: {row}")
    rows = [row for row in rows[1:] if len(row) == 14]

    database = sqlite3.connect(":memory:")
    columns = ", ".join(f'"{name}" TEXT' for name in HEADING)
    database.execute(f"CREATE TABLE messages ({columns})")
    database.executemany(f"INSERT INTO messages VALUES ({', '.join('?' * 14)})", rows)
    loaded = database.execute("SELECT * FROM messages ORDER BY rowid").fetchall()
    failures.check(loaded == [tuple(row) for row in rows], f"{label}: sqlite3 does not give back the rows it loaded")
    database.close()
    return len(rows)


def sample_files(samples_dir):
    """Every file under the samples directory, as a path relative to it, in a fixed order."""
    found = []
    for directory, subdirectories, files in os.walk(samples_dir):
        subdirectories.sort()
        for name in sorted(files):
            found.append(os.path.relpath(os.path.join(directory, name), samples_dir))
    return found


def check_samples(failures, dravlin, samples_dir, scratch):
    samples = sample_files(samples_dir)
    failures.check(samples, f"no sample files in {samples_dir}")
    high_bytes = dict.fromkeys(MODES, 0)
    database_rows = 0
    for sample in samples:
        for mode, mode_args in MODES.items():
            label = f"{sample} ({mode})"
            ansi_status, ansi, ansi_err = convert(dravlin, samples_dir, os.path.join(scratch, "ansi.out"), "--ansi",
                                                  mode_args, sample)
            utf8_status, utf8, utf8_err = convert(dravlin, samples_dir, os.path.join(scratch, "utf8.out"), "--utf8",
                                                  mode_args, sample)
            failures.check(ansi_status in (0, 1), f"{label}: --ansi exits with {ansi_status}: {ansi_err}")
            failures.check(utf8_status == ansi_status,
                           f"{label}: --utf8 exits with {utf8_status}, --ansi with {ansi_status}: {utf8_err}")
            if not failures.check((ansi is None) == (utf8 is None),
                                  f"{label}: only one of --ansi and --utf8 left an output file"):
                continue
            if ansi is None:
                continue
            high_bytes[mode] += sum(1 for byte in ansi if byte >= 0x80)
            expected = transcoded(ansi, [os.fsencode(sample)])
            if utf8 != expected:
                at = next((i for i, (a, b) in enumerate(zip(utf8, expected)) if a != b), min(len(utf8), len(expected)))
                failures.check(False, f"{label}: --utf8 differs from the transcoded --ansi output at byte {at}: "
                                      f"{utf8[max(0, at - 20):at + 20]!r} instead of "
                                      f"{expected[max(0, at - 20):at + 20]!r}")
            if mode == "database":
                database_rows += check_database(failures, label, utf8)
    # Without characters beyond ASCII the comparison would show nothing.
    for mode, count in high_bytes.items():
        failures.check(count > 0, f"no sample gives a character beyond ASCII in the {mode} mode")
    failures.check(database_rows > 0, "no sample gives a database row")
    return len(samples)


def check_paths_untouched(failures, dravlin, samples_dir, scratch):
    """File lines and the File column hold a path's bytes as given, whatever they are."""
    article = next(sample for sample in sample_files(samples_dir) if sample.endswith(".art"))
    names = {"a UTF-8 name": "Café €.art".encode("utf-8"), "a Latin-1 name": b"Caf\xe9.art"}
    for what, name in names.items():
        source = os.path.join(os.fsencode(scratch), name)
        shutil.copyfile(os.path.join(samples_dir, article), source)
        for mode, mode_args, written in [("text", [], b"File       : '" + source + b"'\r\n"),
                                         ("database", ["--database"], b'\r\n"' + source + b'","')]:
            destination = os.path.join(scratch, "named.out")
            status, output, err = convert(dravlin, scratch, destination, "--utf8", mode_args, source)
            if failures.check(status == 0 and output is not None, f"{what} ({mode}): exit {status}: {err}"):
                failures.check(written in output, f"{what} ({mode}): the path is not written as given: "
                                                  f"{output[:200]!r}")
        os.remove(source)


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    dravlin, samples_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    failures = Failures()
    with tempfile.TemporaryDirectory() as scratch:
        count = check_samples(failures, dravlin, samples_dir, scratch)
        check_paths_untouched(failures, dravlin, samples_dir, scratch)
    for message in failures.messages:
        print(f"FAIL {message}")
    if failures.messages:
        print(f"{len(failures.messages)} failures")
        return 1
    print(f"{count} samples in {len(MODES)} modes: --utf8 is the --ansi output in UTF-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
