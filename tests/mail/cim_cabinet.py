"""A small reader of the CIM cabinet for the mail export's tests: the folders of CABINET.DAT and
the baskets, the type of each file, and the messages of a forum thread file. Written from the
file formats, independent of the program under test."""

import os
import struct

BASKETS = [("  In  Basket", "BASKET.IN"), ("  Out Basket", "BASKET.OUT")]
FORUM_THREAD = 3


def windows1252(data):
    """The text of CIM bytes: Windows-1252, whose five undefined bytes (81, 8D, 8F, 90, 9D) are
    the C1 control characters of the same number."""
    return "".join(chr(b) if b in (0x81, 0x8D, 0x8F, 0x90, 0x9D) else bytes([b]).decode("cp1252") for b in data)


def find(directory, name):
    """The entry of a directory that equals name without regard to case (exact spelling first)."""
    entries = sorted(os.listdir(directory))
    if name in entries:
        return os.path.join(directory, name)
    for entry in entries:
        if entry.lower() == name.lower():
            return os.path.join(directory, entry)
    return None


def folders(cabinet):
    """(display name, directory) of each folder, baskets first, as Windows-1252 decoded text."""
    key_file = find(cabinet, "CABINET.DAT")
    with open(key_file, "rb") as f:
        data = f.read()
    result = [(name, find(os.path.dirname(cabinet.rstrip("/")) or ".", directory)) for name, directory in BASKETS]
    for offset in range(20, len(data) - 29, 30):
        record = data[offset:offset + 30]
        if record[0] == 0:
            continue
        base = record[0:8].split(b"\0")[0].decode("cp1252")
        extension = record[8:11].split(b"\0")[0].decode("cp1252")
        name = record[11:30].split(b"\0")[0].decode("cp1252")
        result.append((name, find(cabinet, base + "." + extension if extension else base)))
    return [(name, path) for name, path in result if path and os.path.isdir(path)]


def file_type(path):
    with open(path, "rb") as f:
        start = f.read(10)
    if len(start) < 10 or start[:6] != b"VIS000":
        return None
    return start[9]


def message_files(folder):
    """(path, type) of each CIM message in a folder directory."""
    result = []
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if name.startswith(".") or not os.path.isfile(path):
            continue
        kind = file_type(path)
        if kind in (1, 2, 3, 5, 6):
            result.append((path, kind))
    return result


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, count):
        if self.at + count > len(self.data):
            raise EOFError
        piece = self.data[self.at:self.at + count]
        self.at += count
        return piece

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return struct.unpack("<H", self.take(2))[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def string(self):
        return windows1252(self.take(self.u8()))


def thread(path):
    """The thread header's subject and forum, and the thread's messages in file order as dicts."""
    with open(path, "rb") as f:
        r = Reader(f.read())
    r.take(26)
    for _ in range(4):
        r.string()
    r.u16()
    section_id = r.u8()
    service = r.string()
    r.u32()
    section = r.string()
    forum = r.string()
    r.u16()
    subject = r.string()
    r.u32()
    messages = []
    while True:
        try:
            r.u16()
            message = {"id": r.u32(), "parent": r.u32()}
            r.u32()
            r.u32()
            r.u8()
            r.take(12)
            message["author"] = r.string()
            message["author_address"] = r.string()
            message["recipient"] = r.string()
            message["recipient_address"] = r.string()
            r.u8()
            message["body"] = windows1252(r.take(r.u16()))
        except EOFError:
            break
        messages.append(message)
    return {"subject": subject, "forum": forum, "section": section, "section_id": section_id,
            "service": service, "messages": messages}


def distinct_messages(messages):
    """The messages once each, the first of each ID, with the parent that the message map draws:
    the first copy's, or a later copy's when the first names none; a parent outside the file (or
    the message itself) makes a root (None)."""
    first = {}
    for message in messages:
        if message["id"] not in first:
            first[message["id"]] = dict(message)
        elif first[message["id"]]["parent"] == 0:
            first[message["id"]]["parent"] = message["parent"]
    for message in first.values():
        parent = message["parent"]
        message["map_parent"] = parent if parent in first and parent != message["id"] else None
    return list(first.values())


def expected_count(folder):
    """Messages of a folder's mailbox: one per e-mail, forum message, article and story, one per
    distinct message of each thread file."""
    count = 0
    for path, kind in message_files(folder):
        count += len(distinct_messages(thread(path)["messages"])) if kind == FORUM_THREAD else 1
    return count

