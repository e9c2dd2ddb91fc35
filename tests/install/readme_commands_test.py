"""The command lines of the README's quick start and examples, and of the manual page's examples,
run as written on the sample cabinet: the quick start's in a copy of the source tree's layout
(build/ and samples/), the examples with dravlin on the PATH and the sample cabinet copied as
`cim`. Each must end with status 0, or 1 where the README says so (a `*.*` pattern also matches a
folder's files that are no messages), and leave the output that it names; an export with
`--attachments cim/DOWNLOAD` attaches the file that the sample's e-mail sent."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

readme_path, build_dir, samples_dir, manual_path = sys.argv[1:5]
readme = open(readme_path, encoding="utf-8").read()
manual = open(manual_path, encoding="utf-8").read()


def block_after(marker):
    """The lines of the first ```sh block after marker, comments removed."""
    start = readme.index(marker)
    match = re.search(r"```sh\n(.*?)```", readme[start:], re.S)
    return [line.split("  #")[0].strip() for line in match.group(1).splitlines() if line.strip()]


def outputs(line, home):
    """The files and directories that a command line names as its output."""
    named = re.findall(r"(?:-o|-d|--maildir|--mbox|--eml|--html) (\S+)", line)
    return [re.sub(r"^~", home, name) for name in named if name != "-"]


def manual_examples():
    """The command lines of the manual page's EXAMPLES, its escapes read as man shows them."""
    section = manual[manual.index("\n.SH EXAMPLES\n"):]
    section = section[:section.index("\n.SH ", 1)]
    lines = []
    for block in re.findall(r"^\.EX\n(.*?)^\.EE$", section, re.S | re.M):
        lines += [line.replace("\\-", "-").replace("\\(aq", "'") for line in block.splitlines() if line.strip()]
    return lines


failures = []


def check(lines, cwd, env):
    for line in lines:
        run = subprocess.run(line, shell=True, cwd=cwd, env=env, capture_output=True, text=True)
        allowed = {0, 1} if "*.*" in line else {0}
        if run.returncode not in allowed:
            failures.append(f"{line}: status {run.returncode}\n{run.stderr}")
        for output in outputs(line, env["HOME"]):
            if not os.path.exists(os.path.join(cwd, output)):
                failures.append(f"{line}: wrote no {output}")


with tempfile.TemporaryDirectory() as scratch:
    tree = os.path.join(scratch, "tree")
    os.makedirs(os.path.join(tree, "build"))
    os.symlink(os.path.join(build_dir, "cli"), os.path.join(tree, "build", "cli"))
    shutil.copytree(samples_dir, os.path.join(tree, "samples"))
    quick_start = [line for line in block_after("## Quick start") if line.startswith("build/cli/")]
    env = dict(os.environ, HOME=scratch)
    check(quick_start, tree, env)

    examples = os.path.join(scratch, "examples")
    shutil.copytree(os.path.join(samples_dir, "cabinet"), os.path.join(examples, "cim"))
    env["PATH"] = os.path.join(build_dir, "cli") + os.pathsep + os.environ["PATH"]
    check(block_after("Examples:"), examples, env)

    # In a fresh copy, so that no output of the README's examples stands in for one of these.
    shutil.rmtree(examples)
    shutil.copytree(os.path.join(samples_dir, "cabinet"), os.path.join(examples, "cim"))
    shutil.rmtree(os.path.join(scratch, "Mail"), ignore_errors=True)
    examples_of_manual = manual_examples()
    check(examples_of_manual, examples, env)
    attaching = [line for line in examples_of_manual if "--attachments cim/DOWNLOAD" in line]
    if not attaching:
        failures.append("the manual has no example with --attachments cim/DOWNLOAD")
    for line in attaching:
        written = b""
        for output in outputs(line, env["HOME"]):
            for directory, _, names in os.walk(os.path.join(examples, output)):
                for name in names:
                    written += open(os.path.join(directory, name), "rb").read()
        if b"TARTE.JPG" not in written or b"not found: C:\\CIM\\DOWNLOAD\\TARTE.JPG" in written:
            failures.append(f"{line}: TARTE.JPG is not attached")

    if len(quick_start) < 3:
        failures.append("the quick start has fewer command lines than it had")

if failures:
    print("\n".join(failures))
    sys.exit(1)
