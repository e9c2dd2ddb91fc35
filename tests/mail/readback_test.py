#!/usr/bin/env python3
"""The sample cabinet exported as mbox, Maildir and .eml and read back with Python's mailbox
and email packages: every message parses without a defect; each folder holds as many messages
as its e-mails, forum messages, articles and stories plus the distinct messages of its thread
files; the thread's names and subject decode to the characters of the cabinet; and the three
formats hold the same messages byte for byte, so mboxrd gives every body back unchanged. The
Maildir++ folder names are ASCII, modified UTF-7 that decodes to the folders' names, or, with
--utf8-folders, those names in UTF-8.

Then the benchmark cabinet and a cabinet of a few thousand files whose every text field is
hostile to headers (line breaks, NUL, tabs, C1 controls, encoded-word lookalikes, addresses that
are none), each as a Maildir: every header of every message parses without a defect, the header
block is printable ASCII with only the headers the export writes, each once, and From is
exactly one mailbox; the hostile threads' subjects and authors decode to the cabinet's text
with each run of control characters one blank; and the hostile cabinet's every text, exported as
.eml files, decodes to the text conversion's, its CRs and its final line break kept.

Usage: readback_test.py DRAVLIN SAMPLES_DIR MAKE_BENCH_CABINET MAKE_HEADER_CABINET
"""

import base64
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


# Every header the export writes, each at most once in a message (a part's own headers aside).
HEADERS = {"from", "to", "cc", "bcc", "subject", "date", "message-id", "in-reply-to", "references",
           "x-cim-forum", "x-cim-section", "mime-version", "content-type", "content-transfer-encoding"}


def export(dravlin, option, destination, cabinet, zone="Europe/Paris"):
    run = subprocess.run([dravlin, "export", option, destination, "--cabinet", cabinet,
                          "--timezone", zone], capture_output=True, text=True)
    check(run.returncode == 0, f"export {option} exit status {run.returncode}: {run.stderr[-2000:]}")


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


def modified_utf7(name):
    """A folder name in modified UTF-7 (RFC 3501 5.1.3) as text: "&-" is "&", "&...-" base64 of UTF-16."""
    def decoded(match):
        if not match.group(1):
            return "&"
        digits = match.group(1).replace(",", "/")
        return base64.b64decode(digits + "=" * (-len(digits) % 4)).decode("utf-16-be")
    return re.sub(r"&([A-Za-z0-9+,]*)-", decoded, name)


def read_maildir(directory, utf8_folders=False):
    top = mailbox.Maildir(directory, factory=None, create=False)
    check(len(top) == 0, "the top Maildir holds messages of its own")
    folders = {}
    for name in top.list_folders():
        # The names as IMAP servers read them unless set up for UTF-8: ASCII only.
        check(utf8_folders or name.isascii(), f"Maildir folder {name!r} is not in modified UTF-7")
        folder = top.get_folder(name)
        folders[name if utf8_folders else modified_utf7(name)] = [folder.get_bytes(key) for key in folder.keys()]
    return folders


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


def header_block_faults(raw):
    """What is wrong with the header block as bytes: anything but printable ASCII and folding, a
    header the export does not write, or one written twice."""
    faults = []
    block = raw.split(b"\n\n", 1)[0]
    names = []
    for line in block.split(b"\n"):
        if re.search(rb"[^\x20-\x7e\t]", line) or b"\t" in line.lstrip(b"\t"):
            faults.append(f"raw byte in {line[:60]!r}")
        if line[:1] in (b" ", b"\t"):
            continue
        names.append(line.split(b":", 1)[0].decode("ascii", "replace").lower())
    unknown = sorted(set(names) - HEADERS)
    twice = sorted({name for name in names if names.count(name) > 1})
    if unknown:
        faults.append(f"headers {unknown}")
    if twice:
        faults.append(f"headers twice {twice}")
    return faults


def check_maildir_messages(maildir, label):
    """Every message of every folder: no defect, a clean header block, one From that is a mailbox,
    every address ASCII. The messages parsed, by folder."""
    top = mailbox.Maildir(maildir, factory=None, create=False)
    parsed = {}
    count = 0
    for name in top.list_folders():
        folder = top.get_folder(name)
        parsed[name] = []
        for key in folder.keys():
            raw = folder.get_bytes(key)
            message = email.message_from_bytes(raw, policy=email.policy.default)
            where = f"{label} {name} {message['Message-ID']}"
            try:
                defects = defects_of(message)
            except Exception as error:  # noqa: BLE001 - a header that does not parse at all
                check(False, f"{where}: {error!r}")
                continue
            check(not defects, f"{where}: {defects}")
            faults = header_block_faults(raw)
            check(not faults, f"{where}: {faults}")
            senders = message.get_all("From", [])
            check(len(senders) == 1, f"{where}: {len(senders)} From headers")
            if senders:
                groups = senders[0].groups
                check(len(groups) == 1 and groups[0].display_name is None and len(groups[0].addresses) == 1,
                      f"{where}: From {senders[0]!r} is no mailbox")
            for field in ("From", "To", "Cc", "Bcc"):
                for header in message.get_all(field, []):
                    for address in header.addresses:
                        check(address.addr_spec.isascii() and "\r" not in address.addr_spec,
                              f"{where}: {field} address {address.addr_spec!r}")
            parsed[name].append(message)
            count += 1
    check(count > 0, f"{label}: no message")
    print(f"{label}: {count} messages read back")
    return parsed


def header_text(text):
    """A CIM text as a header carries it: cut at a NUL as the cabinet's strings are read, each run
    of control characters one blank, blanks at the ends dropped."""
    return re.sub(r"[\x00-\x1f\x7f-\x9f]+", " ", text.split("\0")[0]).strip(" ")


def squeezed(text):
    return "".join(text.split())


def check_hostile_threads(cabinet_root, messages):
    """The thread messages of the hostile cabinet, found by their CIM message ID: subject and
    author as the cabinet holds them, one line each."""
    by_id = {}
    for message in messages:
        match = re.match(r"<(\d+)\.", str(message["Message-ID"]))
        if match and "@forum.cim.invalid" in str(message["Message-ID"]):
            by_id[int(match.group(1))] = message
    checked = 0
    for _, folder in cim_cabinet.folders(os.path.join(cabinet_root, "CABINET")):
        for path, kind in cim_cabinet.message_files(folder):
            if kind != cim_cabinet.FORUM_THREAD:
                continue
            thread = cim_cabinet.thread(path)
            for cim in cim_cabinet.distinct_messages(thread["messages"]):
                message = by_id.get(cim["id"])
                check(message is not None, f"{path}: message {cim['id']} not exported")
                if message is None:
                    continue
                check(str(message["Subject"]) == header_text(thread["subject"]),
                      f"{path} {cim['id']}: subject {str(message['Subject'])!r}, cabinet {thread['subject']!r}")
                # The author's name leads; an address that mail cannot carry follows it in parentheses.
                # (Python reads a blank between the encoded words of a long name: blanks do not count.)
                shown = squeezed(message["From"].addresses[0].display_name)
                author = squeezed(header_text(cim["author"]))
                check(shown.startswith(author), f"{path} {cim['id']}: from {shown!r}, author {author!r}")
                checked += 1
    check(checked > 0, "hostile cabinet: no thread message checked")


RULE = "-" * 79 + "\r\n\r\n"
FRAME = "=" * 79


def conversion_texts(path):
    """The texts of a text conversion's output file (no header, no wrapping, UTF-8) in order, as the
    body filter gives them: each body section after its rule line and empty line, up to the line
    end and empty line that close it, its DOS line ends made LF again (a CR of the text stays)."""
    with open(path, "rb") as f:
        data = f.read().decode("utf-8")
    texts = []
    for section in data.split(RULE)[1:]:
        section = section.split(FRAME)[0]
        check(section.endswith("\r\n\r\n"), f"{path}: a body section that does not end with an empty line")
        texts.append(section[:-4].replace("\r\n", "\n"))
    return texts


def check_texts_against_conversion(dravlin, cabinet_root, work):
    """Every text of every message of the cabinet exported as .eml files, decoded as a reader
    decodes it, against the same text of the text conversion: a CR that the body filter leaves is
    a character of the text wherever it stands (never dropped, never a line end), and a text's
    final line break is kept before a MIME boundary. A text alone in its message, ended by no line
    break, may gain the one that ends the message. The texts of the cabinet's messages
    begin with "Body of message"; others (what stands for an attachment) differ by design."""
    eml = os.path.join(work, "hostile-eml")
    export(dravlin, "--eml", eml, cabinet_root, "Europe/Berlin")
    converted = os.path.join(work, "hostile-text")
    run = subprocess.run([dravlin, "convert", "--cabinet", cabinet_root, "-d", converted, "--no-header",
                          "--no-wrap", "-q"], capture_output=True, text=True)
    check(run.returncode == 0, f"convert exit status {run.returncode}: {run.stderr[-2000:]}")
    mails = {}
    for folder in sorted(os.listdir(eml)):
        for name in sorted(os.listdir(os.path.join(eml, folder))):
            source = re.sub(r"(\.\d{3})?\.eml$", "", name)
            with open(os.path.join(eml, folder, name), "rb") as f:
                mails.setdefault(source, []).append(email.message_from_bytes(f.read(), policy=email.policy.default))
    compared = {"cr": 0, "final line break before a boundary": 0}
    for directory, _, files in os.walk(converted):
        for name in files:
            texts = [t for t in conversion_texts(os.path.join(directory, name)) if t.startswith("Body of message")]
            parts = []
            for message in mails.get(name, []):
                plain = [p for p in message.walk() if p.get_content_type() == "text/plain"]
                for part in plain:
                    parts.append((part, len(plain) == 1 and not message.is_multipart()))
            parts = [(p, alone) for p, alone in parts
                     if p.get_payload(decode=True).decode("utf-8").startswith("Body of message")]
            check(len(parts) == len(texts), f"{name}: {len(parts)} texts exported, {len(texts)} converted")
            for (part, alone), text in zip(parts, texts):
                decoded = part.get_payload(decode=True).decode("utf-8")
                ended = alone and not text.endswith("\n") and decoded == text + "\n"
                check(decoded == text or ended, f"{name}: text {decoded!r}, converted {text!r}")
                compared["cr"] += "\r" in text
                compared["final line break before a boundary"] += not alone and text.endswith("\n")
    for rule, count in compared.items():
        check(count > 20, f"hostile cabinet: only {count} texts compared for the rule of the {rule}")
    print(f"hostile: texts against the conversion, {compared}")


def main():
    dravlin, samples, make_bench, make_hostile = sys.argv[1:5]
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

        # Maildir++ folders in UTF-8 where the server is set up for it.
        destination = os.path.join(work, "maildir-utf8")
        run = subprocess.run([dravlin, "export", "--maildir", destination, "--utf8-folders", "--cabinet",
                              os.path.join(samples, "cabinet"), "--timezone", "Europe/Paris"],
                             capture_output=True, text=True)
        check(run.returncode == 0, f"export --utf8-folders exit status {run.returncode}: {run.stderr[-2000:]}")
        utf8 = read_maildir(destination, utf8_folders=True)
        check(utf8 == exported["--maildir"], "--utf8-folders: not the same folders and messages as in modified UTF-7")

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

        # The benchmark cabinet and the hostile one, every message.
        bench = os.path.join(work, "bench-cabinet")
        subprocess.run([make_bench, "--seed", "1", "--messages", "20000", bench], check=True, capture_output=True)
        export(dravlin, "--maildir", os.path.join(work, "bench"), bench)
        check_maildir_messages(os.path.join(work, "bench"), "bench")
        hostile = os.path.join(work, "hostile-cabinet")
        subprocess.run([make_hostile, "--seed", "1", "--files", "3000", hostile], check=True, capture_output=True)
        export(dravlin, "--maildir", os.path.join(work, "hostile"), hostile, "Europe/Berlin")
        parsed = check_maildir_messages(os.path.join(work, "hostile"), "hostile")
        check_hostile_threads(hostile, [m for folder in parsed.values() for m in folder])
        check_texts_against_conversion(dravlin, hostile, work)

    return finish()


if __name__ == "__main__":
    sys.exit(main())
