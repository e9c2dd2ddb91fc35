#!/usr/bin/env python3
"""The Maildir export indexed by notmuch: `notmuch new` on the export of the sample cabinet and
of a benchmark cabinet, then `notmuch show --format=json` must give every message whose parent
is in its thread file that parent, as the message map draws it, and `notmuch search` must find
a word of a body. No notmuch command warns (GMime says "gmime-CRITICAL" of a From that is
no mailbox), and `notmuch new` indexes a cabinet whose every text field is hostile to headers
without a warning. A cabinet of messages that share few Message-IDs gives one message per distinct
Message-ID, every file found, and each message found by a word of its body. notmuch runs with a configuration and database of its own in a temporary
directory.

Usage: notmuch_test.py DRAVLIN SAMPLES_DIR MAKE_BENCH_CABINET MAKE_HEADER_CABINET
"""

import email
import email.policy
import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cim_cabinet  # noqa: E402
from test_report import check, finish  # noqa: E402


class Notmuch:
    def __init__(self, work, maildir):
        self.env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=work, XDG_DATA_HOME=work,
                        NOTMUCH_CONFIG=os.path.join(work, "notmuch-config"))
        self.env.pop("NOTMUCH_DATABASE", None)
        self.env.pop("NOTMUCH_PROFILE", None)
        with open(self.env["NOTMUCH_CONFIG"], "w") as f:
            f.write(f"[database]\npath={maildir}\n[user]\nname=Test\nprimary_email=test@example.org\n"
                    "[new]\ntags=new;\nignore=maildirfolder\n[search]\nexclude_tags=\n"
                    "[maildir]\nsynchronize_flags=false\n")

    def run(self, *arguments):
        result = subprocess.run(["notmuch", *arguments], env=self.env, capture_output=True, text=True)
        if result.returncode != 0:
            raise RuntimeError(f"notmuch {' '.join(arguments)}: {result.stderr}")
        # GMime's warnings (a "gmime-CRITICAL" for a From that is no mailbox) go to stderr.
        warnings = [line for line in result.stderr.splitlines() if "CRITICAL" in line or "WARNING" in line]
        check(not warnings, f"notmuch {arguments[0]} warns {len(warnings)} times: {warnings[:3]}")
        return result.stdout


def index(dravlin, cabinet_root, work, label):
    """The cabinet exported as a Maildir and indexed by `notmuch new`: notmuch."""
    os.makedirs(work)
    maildir = os.path.join(work, label)
    run = subprocess.run([dravlin, "export", "--maildir", maildir, "--cabinet", cabinet_root],
                         capture_output=True, text=True)
    check(run.returncode == 0, f"{label}: export exit status {run.returncode}: {run.stderr[-2000:]}")
    notmuch = Notmuch(work, maildir)
    notmuch.run("new", "--quiet")
    return notmuch


def parents_of(nodes, parent, result):
    """Message-ID to the Message-ID of its parent (None for a thread's top) in notmuch's tree."""
    for message, replies in nodes:
        result[message["id"]] = parent
        parents_of(replies, message["id"], result)


def check_cabinet(dravlin, cabinet_root, work, label):
    notmuch = index(dravlin, cabinet_root, work, label)

    parents = {}
    for thread in json.loads(notmuch.run("show", "--format=json", "--body=false", "--entire-thread=true", "*")):
        parents_of(thread, None, parents)

    # The forum messages by CIM message ID, section and service, which their Message-IDs hold.
    forum_ids = {}
    for mail_id in parents:
        match = re.fullmatch(r"(\d+)\.(\d+)\.?(.*)@forum\.cim\.invalid", mail_id)
        if match:
            service = re.sub(r"%([0-9A-F]{2})", lambda m: chr(int(m.group(1), 16)), match.group(3))
            forum_ids[(int(match.group(1)), int(match.group(2)), service)] = mail_id

    threads = checked = 0
    word = None
    for _, folder in cim_cabinet.folders(os.path.join(cabinet_root, "CABINET")):
        for path, kind in cim_cabinet.message_files(folder):
            if kind != cim_cabinet.FORUM_THREAD:
                continue
            thread = cim_cabinet.thread(path)
            messages = cim_cabinet.distinct_messages(thread["messages"])
            ids = {m["id"]: forum_ids.get((m["id"], thread["section_id"], thread["service"].strip().lower()))
                   for m in messages}
            threads += 1
            for message in messages:
                mail_id = ids[message["id"]]
                check(mail_id is not None, f"{label} {path}: message {message['id']} not indexed")
                if mail_id is None or message["map_parent"] is None:
                    continue
                check(parents.get(mail_id) == ids[message["map_parent"]],
                      f"{label} {path}: {message['id']} under {parents.get(mail_id)}, "
                      f"expected {ids[message['map_parent']]}")
                checked += 1
                if word is None:
                    longest = max(re.findall(r"[A-Za-z]{6,}", message["body"]) or [""], key=len)
                    if longest:
                        word = (longest, mail_id)
    check(threads > 0 and checked > 0, f"{label}: no thread checked")

    # A word of a body is found.
    found = notmuch.run("search", "--output=messages", word[0]).split()
    check(f"id:{word[1]}" in found, f"{label}: notmuch search {word[0]} does not find {word[1]}")
    print(f"{label}: {threads} threads, {checked} answers under their parents, '{word[0]}' found")


def check_shared_ids(dravlin, generator, work):
    """A cabinet of messages that share few Message-IDs (some the same message twice): notmuch
    indexes one message per distinct Message-ID, finds every file, and finds each message by the
    word that only its body holds."""
    cabinet = os.path.join(work, "shared-cabinet")
    subprocess.run([generator, "--shared-ids", "--files", "600", cabinet], check=True, capture_output=True)
    notmuch = index(dravlin, cabinet, os.path.join(work, "shared"), "shared")
    maildir = os.path.join(work, "shared", "shared")
    ids_of_word, words_of_id, files = {}, {}, 0
    for directory, _, names in os.walk(maildir):
        if os.path.basename(directory) != "cur":
            continue
        for name in names:
            with open(os.path.join(directory, name), "rb") as f:
                message = email.message_from_bytes(f.read(), policy=email.policy.default)
            mail_id = message["Message-ID"].strip("<>")
            word = re.search(r"uniq[a-z]+", message.get_body().get_content()).group(0)
            ids_of_word.setdefault(word, set()).add(mail_id)
            words_of_id.setdefault(mail_id, set()).add(word)
            files += 1
    # The same message has one ID wherever it lies, different messages different ones.
    check(all(len(ids) == 1 for ids in ids_of_word.values()),
          f"shared: a message under several IDs: {[w for w, i in ids_of_word.items() if len(i) > 1][:3]}")
    check(all(len(words) == 1 for words in words_of_id.values()),
          f"shared: messages merged under one ID: {[i for i, w in words_of_id.items() if len(w) > 1][:3]}")
    check(files > len(ids_of_word), "shared: no message is in the cabinet twice")
    found_files = int(notmuch.run("count", "--output=files", "*"))
    check(found_files == files, f"shared: notmuch finds {found_files} files of {files}")
    found_messages = int(notmuch.run("count", "--output=messages", "*"))
    check(found_messages == len(words_of_id),
          f"shared: notmuch indexes {found_messages} messages, {len(words_of_id)} distinct Message-IDs")
    for word, ids in ids_of_word.items():
        found = notmuch.run("search", "--output=messages", word).split()
        check(found == [f"id:{next(iter(ids))}"], f"shared: notmuch search {word} finds {found}, expected {ids}")
    print(f"shared: {files} files, {found_messages} messages, each found by its word")


def main():
    dravlin, samples, generator, hostile_generator = sys.argv[1:5]
    with tempfile.TemporaryDirectory() as work:
        check_cabinet(dravlin, os.path.join(samples, "cabinet"), os.path.join(work, "samples"), "samples")
        bench = os.path.join(work, "bench-cabinet")
        subprocess.run([generator, "--seed", "1", "--messages", "20000", bench], check=True, capture_output=True)
        check_cabinet(dravlin, bench, os.path.join(work, "bench"), "bench")
        hostile = os.path.join(work, "hostile-cabinet")
        subprocess.run([hostile_generator, "--seed", "1", "--files", "3000", hostile], check=True, capture_output=True)
        notmuch = index(dravlin, hostile, os.path.join(work, "hostile"), "hostile")
        count = int(notmuch.run("count", "--output=files", "*"))
        check(count > 2900, f"hostile: notmuch finds {count} files")
        # (Not `notmuch show`: it shows a sender by parsing GMime's decoded, unquoted text of it
        # once more, and a non-ASCII name with a colon reads as a group there; the file holds a
        # mailbox, which the read-back test checks.)
        print(f"hostile: {count} files indexed")
        check_shared_ids(dravlin, hostile_generator, work)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
