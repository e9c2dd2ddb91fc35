#!/usr/bin/env python3
"""dravlin.exe under Wine beside the build host's dravlin, over the sample cabinet: the same
output files with the same bytes, the same status lines and lists (paths aside: '\\' and the
drive Z: through which Wine reaches the host's files), and a copy whose names were lowered
lists the same folders and converts to the same text.

Arguments: the host's dravlin, dravlin.exe, the samples directory. WINE is the command that
runs a Windows program."""
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

linux, windows, samples = (os.path.abspath(arg) for arg in sys.argv[1:4])
wine = shlex.split(os.environ["WINE"])
failures = []


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def as_host_paths(text, root):
    """Windows paths under the root written as the host writes them."""
    prefix = windows_path(root)
    out = []
    for line in text.split("\n"):
        at = line.find(prefix)
        if at >= 0:
            line = line[:at] + root + line[at + len(prefix):].replace("\\", "/")
        out.append(line)
    return "\n".join(out)


def run(program, args, cwd):
    command = wine + [program] if program == windows else [program]
    done = subprocess.run(command + args, cwd=cwd, capture_output=True)
    return done.returncode, done.stdout.decode("utf-8", "replace"), done.stderr.decode("utf-8", "replace")


def tree(directory):
    files = {}
    for top, _, names in os.walk(directory):
        for name in names:
            path = os.path.join(top, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, directory)] = f.read()
    return files


def check(what, linux_result, windows_result):
    if linux_result != windows_result:
        failures.append(what)
        print(f"FAILED {what}\n  Linux:   {linux_result!r}\n  Windows: {windows_result!r}", file=sys.stderr)
    else:
        print(f"ok {what}")


def lowered_copy(source, target):
    shutil.copytree(source, target)
    for top, directories, names in os.walk(target, topdown=False):
        for name in directories + names:
            os.rename(os.path.join(top, name), os.path.join(top, name.lower()))


def agree(cabinet, work, label, root):
    """Every command over one cabinet, by both programs; the outputs compared, the paths under
    root that dravlin.exe shows written as the host's."""
    for kind in ("linux", "windows"):
        os.makedirs(os.path.join(work, kind))
    results = {}
    for kind, program, path in (("linux", linux, lambda p: p), ("windows", windows, windows_path)):
        out = os.path.join(work, kind)
        folders = run(program, ["folders", path(cabinet)], work)
        some_folder = os.path.join(cabinet, sorted(n for n in os.listdir(cabinet) if n.lower() != "cabinet.dat")[0])
        messages = run(program, ["messages", path(some_folder)], work)
        text = run(program, ["convert", "--cabinet", path(cabinet), "-d", path(os.path.join(out, "text")),
                             "--ext", "txt"], work)
        # Relative paths, so the database's file column differs only in its separators.
        relative = os.path.relpath(cabinet, work)
        csv = run(program, ["convert", "--cabinet", relative if kind == "linux" else relative.replace("/", "\\"),
                            "-o", path(os.path.join(out, "database.csv")), "--database"], work)
        results[kind] = (folders, messages, text, csv, tree(out))
    linux_results, windows_results = results["linux"], results["windows"]
    for index, what in enumerate(("folders", "messages", "convert -d")):
        status, out, err = windows_results[index]
        check(f"{label}: {what}", linux_results[index], (status, as_host_paths(out, root), as_host_paths(err, root)))
    status, out, err = windows_results[3]
    check(f"{label}: convert --database status and lines", linux_results[3][:2], (status, out))
    linux_files, windows_files = linux_results[4], windows_results[4]
    check(f"{label}: the same output files", sorted(linux_files), sorted(windows_files))
    for name in sorted(set(linux_files) & set(windows_files)):
        if name.endswith("database.csv"):
            # The file column: "CABINET\FOLDER\FILE" where the host writes '/'.
            rows = [line.split(b'","', 1) for line in windows_files[name].split(b"\r\n")]
            fixed = b"\r\n".join(b'","'.join([r[0].replace(b"\\", b"/")] + r[1:]) for r in rows)
            check(f"{label}: {name} (separators aside)", linux_files[name], fixed)
        else:
            # The text names its source in its "File" line.
            shown = as_host_paths(windows_files[name].decode("latin-1"), root).encode("latin-1")
            check(f"{label}: {name} (the source's path aside)", linux_files[name], shown)
    return windows_results[0]


with tempfile.TemporaryDirectory() as scratch:
    original = os.path.join(scratch, "original")
    shutil.copytree(os.path.join(samples, "cabinet"), original)
    folders = agree(os.path.join(original, "CABINET"), os.path.join(scratch, "work-original"), "sample cabinet", scratch)
    lowered = os.path.join(scratch, "lowered")
    lowered_copy(os.path.join(samples, "cabinet"), lowered)
    lowered_folders = agree(os.path.join(lowered, "cabinet"), os.path.join(scratch, "work-lowered"), "lowered copy",
                            scratch)
    names = [line[:14] for line in folders[1].split("\n")]
    check("lowered copy: dravlin.exe folders finds the same folders", names,
          [line[:14] for line in lowered_folders[1].split("\n")])

    # A name that the Western ANSI code page cannot spell: dravlin.exe declares UTF-8 names.
    greek = os.path.join(scratch, "greek")
    os.makedirs(greek)
    shutil.copy(os.path.join(samples, "garden.art"), os.path.join(greek, "\u03a9\u03bc\u03ad\u03b3\u03b1.art"))
    results = []
    for program, output in ((linux, "linux.txt"), (windows, "windows.txt")):
        status, out, err = run(program, ["convert", "-o", output, "*.art"], greek)
        with open(os.path.join(greek, output), "rb") as f:
            results.append((status, err, f.read()))
    check("a UTF-8 name beyond the ANSI code page", results[0], results[1])

if failures:
    print(f"{len(failures)} comparisons failed", file=sys.stderr)
    sys.exit(1)
