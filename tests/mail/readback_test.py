#!/usr/bin/env python3
"""The sample cabinet exported as mbox, Maildir and .eml and read back with Python's mailbox
and email packages: every message parses without a defect; each folder holds as many messages
as its e-mails, forum messages, articles and stories plus the distinct messages of its thread
files; the thread's names and subject decode to the characters of the cabinet; and the three
formats hold the same messages byte for byte, so mboxrd gives every body back unchanged.

Usage: readback_test.py DRAVLIN SAMPLES_DIR
"""

import email
import email.policy
import mailbox
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cim_cabinet  # noqa: E402
from test_report import check, finish  # noqa: E402


def export(dravlin, option, destination, cabinet):
    run = subprocess.run([dravlin, "export", option, destination, "--cabinet", cabinet,
                          "--timezone", "Europe/Paris"], capture_output=True, text=True)
    check(run.returncode == 0, f"export {option} exit status {run.returncode}: {run.stderr}")


def mboxrd_entries(path):
    """The messages of an mbox file as stored, "From " lines taken off and unescaped."""
    with open(path, "rb") as f:
        data = f.read()
    entries = []
    for raw in re.split(rb"(?:^|\n\n)(?=From )", data):
        if not raw:
            continue
        lines = raw.split(b"\n")
        check(lines[0].startswith(b"From "), f"{path}: an entry without its From line")
        body = b"\n".join(re.sub(rb"^>(>*From )", rb"\1", line) for line in lines[1:])
        entries.append(body.rstrip(b"\n") + b"\n")
    return entries


def read_mbox(directory):
    folders = {}
    for name in sorted(os.listdir(directory)):
        path = os.path.join(directory, name)
        parsed = [email.message_from_bytes(bytes(m), policy=email.policy.default)
                  for m in mailbox.mbox(path, factory=None)]
        entries = mboxrd_entries(path)
        check(len(parsed) == len(entries), f"{path}: mailbox finds {len(parsed)} messages, the From lines {len(entries)}")
        folders[name] = entries
    return folders


def read_maildir(directory):
    top = mailbox.Maildir(directory, factory=None, create=False)
    check(len(top) == 0, "the top Maildir holds messages of its own")
    return {name: [top.get_folder(name).get_bytes(key) for key in top.get_folder(name).keys()]
            for name in top.list_folders()}


def read_eml(directory):
    folders = {}
    for name in sorted(os.listdir(directory)):
        folder = os.path.join(directory, name)
        files = sorted(f for f in os.listdir(folder) if f.endswith(".eml"))
        folders[name] = []
        for file in files:
            with open(os.path.join(folder, file), "rb") as f:
                folders[name].append(f.read())
    return folders


def defects_of(message):
    found = list(message.defects)
    for name, value in message.items():
        found += [f"{name}: {d!r}" for d in getattr(value, "defects", ())]
    for part in message.walk():
        found += list(part.defects)
        if part.get_content_maintype() == "text":
            part.get_content()  # decodes, or raises
    return found


def main():
    dravlin, samples = sys.argv[1], sys.argv[2]
    cabinet = os.path.join(samples, "cabinet", "CABINET")
    folders = cim_cabinet.folders(cabinet)
    expected = {name.strip(" \t"): cim_cabinet.expected_count(path) for name, path in folders}

    with tempfile.TemporaryDirectory() as work:
        exported = {}
        for option, reader in (("--mbox", read_mbox), ("--maildir", read_maildir), ("--eml", read_eml)):
            destination = os.path.join(work, option[2:])
            # The CIM directory above the cabinet is accepted as well.
            export(dravlin, option, destination, os.path.join(samples, "cabinet"))
            exported[option] = reader(destination)
            counts = {name: len(messages) for name, messages in exported[option].items()}
            check(counts == expected, f"{option}: messages per folder {counts}, expected {expected}")
            for folder, messages in exported[option].items():
                for raw in messages:
                    message = email.message_from_bytes(raw, policy=email.policy.default)
                    defects = defects_of(message)
                    check(not defects, f"{option} {folder} {message['Message-ID']}: {defects}")

        # The same messages in every format, byte for byte.
        for folder in expected:
            mbox = sorted(exported["--mbox"].get(folder, []))
            check(mbox == sorted(exported["--maildir"].get(folder, [])), f"{folder}: mbox and Maildir differ")
            check(mbox == sorted(exported["--eml"].get(folder, [])), f"{folder}: mbox and .eml differ")

        # The thread: names and subject as the cabinet holds them, parents as the map draws them.
        for name, path in folders:
            for file, kind in cim_cabinet.message_files(path):
                if kind != cim_cabinet.FORUM_THREAD:
                    continue
                thread = cim_cabinet.thread(file)
                parsed = {}
                for raw in exported["--maildir"][name.strip()]:
                    message = email.message_from_bytes(raw, policy=email.policy.default)
                    parsed[message["Message-ID"].strip("<>").split(".")[0]] = message
                for cim in cim_cabinet.distinct_messages(thread["messages"]):
                    message = parsed.get(str(cim["id"]))
                    check(message is not None, f"{file}: message {cim['id']} not exported")
                    if message is None:
                        continue
                    check(str(message["Subject"]) == thread["subject"], f"{cim['id']}: subject {message['Subject']}")
                    check(message["From"].addresses[0].display_name == cim["author"],
                          f"{cim['id']}: from {message['From']}")
                    check(str(message["X-CIM-Forum"]) == thread["forum"], f"{cim['id']}: forum {message['X-CIM-Forum']}")
                    words = message.get_body().get_content().split()
                    check(words[:3] == cim["body"].replace("@@", "@").split()[:3], f"{cim['id']}: body {words[:3]}")
                    if cim["map_parent"] is not None:
                        parent = parsed[str(cim["map_parent"])]
                        check(message["In-Reply-To"] == parent["Message-ID"],
                              f"{cim['id']}: In-Reply-To {message['In-Reply-To']}")

    return finish()


if __name__ == "__main__":
    sys.exit(main())
