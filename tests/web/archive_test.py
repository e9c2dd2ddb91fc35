#!/usr/bin/env python3
"""The HTML archive read back as a browser's parser reads it. The sample cabinet, the benchmark
cabinet, a cabinet whose every text field is hostile (controls, NUL, C1, quotes, brackets) and
one whose texts try to run scripts are each exported with `dravlin export --html`, and:

- every page parses with html5lib without a single parse error;
- every link and script or style reference inside the archive names a file of the archive, and
  every link out is http, https, ftp or mailto; nothing is loaded from outside;
- every page carries its Content-Security-Policy, and only the search page allows scripts;
- every message of the mail export (its Maildir, read with Python's mailbox) has exactly one page,
  found by its Message-ID, and every page is reachable from index.html by links;
- every thread page draws the parents of the message map, read from the thread file by the
  tests' own reader (a loop of answers drawn from its first message); a thread 300 levels deep
  nests far less deeply than browsers' parsers stop nesting and marks each entry below the
  nested levels with its level;
- the same cabinet gives the same bytes with one job and with several, and the search index is
  at most a quarter of the archive;
- an earlier archive is replaced in what its manifest names, a user's files in it (a cabinet
  that is the run's source, attachments, a repository) are kept, a directory that is no archive
  is refused, and a run that cannot write, or that Ctrl+C stops, leaves the archive that was
  there and nothing beside it; a second signal leaves nothing hidden, and the next run removes
  what a killed one left; the files sent with e-mails are copied, the archive's own files never
  read as sources.

Usage: archive_test.py DRAVLIN SAMPLES_DIR MAKE_BENCH_CABINET MAKE_HEADER_CABINET MAKE_SCRIPT_CABINET
       MAKE_DEEP_THREAD_CABINET
"""

import email
import email.policy
import filecmp
import glob
import html.parser
import mailbox
import multiprocessing
import os
import re
import resource
import signal
import subprocess
import sys
import tempfile
import time
import urllib.parse

import html5lib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "mail"))
import cim_cabinet  # noqa: E402
from test_report import check, finish  # noqa: E402

LINK_SCHEMES = ("http", "https", "ftp", "mailto")


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


def export_html(dravlin, destination, cabinet, jobs=None, **kwargs):
    args = [dravlin, "export", "--html", destination, "--cabinet", cabinet, "--timezone", "Europe/Paris"]
    if jobs:
        args += ["-j", str(jobs)]
    return run(args, **kwargs)


def pages_of(root):
    result = []
    for directory, _, files in os.walk(root):
        result += [os.path.join(directory, name) for name in files if name.endswith(".html")]
    return sorted(result)


def parse_errors(path):
    parser = html5lib.HTMLParser(strict=False, namespaceHTMLElements=False)
    with open(path, "rb") as f:
        parser.parse(f.read(), transport_encoding="utf-8")
    return path, [f"{error[0]} {error[1]} {error[2]}" for error in parser.errors]


class Page(html.parser.HTMLParser):
    """The references, the policy and the Message-ID of one page."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.references = []  # (tag, attribute, value)
        self.policy = None
        self.message_id = None
        self._term = None
        self._capture = None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "meta" and attrs.get("http-equiv", "").lower() == "content-security-policy":
            self.policy = attrs.get("content")
        for name in ("href", "src", "action", "srcset", "data", "poster", "formaction"):
            if name in attrs:
                self.references.append((tag, name, attrs[name]))
        for name in attrs:
            check(not name.startswith("on"), f"an event handler attribute {name} on <{tag}>")
        self._capture = tag if tag in ("dt", "dd") else None
        if tag == "dd" and self._term == "Message-ID":
            self.message_id = ""

    def handle_data(self, data):
        if self._capture == "dt":
            self._term = data
        elif self._capture == "dd" and self.message_id == "" and self._term == "Message-ID":
            self.message_id = data

    def handle_endtag(self, tag):
        if tag == "dt":
            self._capture = None
        if tag == "dd":
            self._capture = None
            self._term = None


def read_page(path):
    page = Page()
    with open(path, encoding="utf-8") as f:
        page.feed(f.read())
    page.close()
    return page


def check_archive(name, root):
    """Parse errors, references, policies and reachability; the Message-IDs of the pages by their
    paths relative to root."""
    all_pages = pages_of(root)
    with multiprocessing.Pool() as pool:
        for path, errors in pool.imap_unordered(parse_errors, all_pages, chunksize=64):
            check(not errors, f"{name}: {os.path.relpath(path, root)} does not parse cleanly: {errors[:3]}")
    linked = {}
    ids = {}
    for path in all_pages:
        relative = os.path.relpath(path, root)
        page = read_page(path)
        expected = "default-src 'none'; style-src 'self'; base-uri 'none'; form-action 'none'"
        if relative == "search.html":
            expected += "; script-src 'self'"
        check(page.policy == expected, f"{name}: {relative} has the policy {page.policy!r}")
        if relative.startswith("m/"):
            ids[relative] = page.message_id
        targets = []
        for tag, attribute, value in page.references:
            url = urllib.parse.urlsplit(value)
            if url.scheme:
                check(tag == "a" and attribute == "href" and url.scheme.lower() in LINK_SCHEMES,
                      f"{name}: {relative} refers to {value!r} in <{tag} {attribute}>")
                continue
            target = os.path.normpath(os.path.join(os.path.dirname(path), urllib.parse.unquote(url.path)))
            check(os.path.commonpath([target, root]) == root and os.path.isfile(target),
                  f"{name}: {relative} links to {value!r}, which is no file of the archive")
            targets.append(os.path.relpath(target, root))
        linked[relative] = targets
    # Every page, each message's above all, reachable from the index.
    seen = {"index.html"}
    waiting = ["index.html"]
    while waiting:
        for target in linked.get(waiting.pop(), []):
            if target not in seen:
                seen.add(target)
                waiting.append(target)
    unreached = [relative for relative in linked if relative not in seen]
    check(not unreached, f"{name}: {len(unreached)} pages not reachable from index.html, e.g. {unreached[:3]}")
    check(all(page.startswith("m/") for page in unreached) or not unreached, f"{name}: unreached pages")
    return ids


def mail_export_ids(dravlin, cabinet, work):
    maildir = os.path.join(work, "maildir")
    result = run([dravlin, "export", "--maildir", maildir, "--cabinet", cabinet, "--timezone", "Europe/Paris"])
    check(result.returncode in (0, 1), f"the Maildir export failed: {result.stderr[-500:]}")
    ids = set()
    folders = [maildir] + [os.path.join(maildir, entry) for entry in os.listdir(maildir) if entry.startswith(".")]
    for folder in folders:
        for message in mailbox.Maildir(folder, factory=None, create=False):
            ids.add(message["Message-Id"].strip().strip("<>"))
    return ids


def check_messages(name, ids, expected):
    values = [value for value in ids.values()]
    check(None not in values, f"{name}: a message page without its Message-ID")
    check(len(values) == len(set(values)), f"{name}: {len(values) - len(set(values))} Message-IDs with two pages")
    missing = expected - set(values)
    extra = set(values) - expected
    check(not missing, f"{name}: {len(missing)} messages of the mail export have no page, e.g. {sorted(missing)[:3]}")
    check(not extra, f"{name}: {len(extra)} pages of messages the mail export lacks, e.g. {sorted(extra)[:3]}")


class Tree(html.parser.HTMLParser):
    """The (message page, parent page) pairs of a thread page: an entry answers the entry whose
    list it stands in, or, when it begins with a mark of its level (below the nested levels),
    the last entry before it one level up. levels holds each entry's (page, level, marked)."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []  # the open <li>s: the page each names, None until its link
        self.parents = []
        self.levels = []
        self.last = []  # the last page drawn at each level, from level 1
        self.inside = False
        self.mark = None  # the text of the level mark being read
        self.spans = 0  # the spans open in it
        self.marked = None  # the level the mark of the current entry gave

    def handle_starttag(self, tag, attrs):
        if tag == "div" and ("class", "tree") in attrs:
            self.inside = True
        if not self.inside:
            return
        if tag == "li":
            self.stack.append(None)
            self.marked = None
        elif tag == "span" and self.mark is not None:
            self.spans += 1
        elif tag == "span" and ("class", "level") in attrs and self.stack and self.stack[-1] is None:
            self.mark, self.spans = "", 1
        elif tag == "a" and self.stack and self.stack[-1] is None:
            page = dict(attrs)["href"].replace("../", "")
            self.stack[-1] = page
            if self.marked is None:
                level = len(self.stack)
                parent = next((entry for entry in reversed(self.stack[:-1])), None)
            else:
                level = self.marked
                check(1 < level <= len(self.last) + 1, f"{page} is marked with level {level} after "
                      f"an entry at level {len(self.last)}")
                parent = self.last[level - 2] if 1 < level <= len(self.last) + 1 else None
            del self.last[level - 1:]
            self.last.append(page)
            self.parents.append((page, parent))
            self.levels.append((page, level, self.marked is not None))

    def handle_data(self, data):
        if self.mark is not None:
            self.mark += data

    def handle_endtag(self, tag):
        if tag == "span" and self.mark is not None:
            self.spans -= 1
            if self.spans == 0:
                found = re.fullmatch(r"\u21b3 level ([0-9]+)", self.mark)
                check(found, f"a level mark reads {self.mark!r}")
                self.marked = int(found.group(1)) if found else None
                self.mark = None
        if tag == "li" and self.inside:
            self.stack.pop()
        if tag == "div":
            self.inside = False


def map_parents(messages):
    """The message map's parent of each distinct message by its ID; answers in a loop, which the
    map cannot draw, from the loop's first message in the file."""
    parents = {m["id"]: m["map_parent"] for m in messages}
    order = [m["id"] for m in messages]
    for start in order:
        path, at = [], start
        while at is not None and at not in path:
            path.append(at)
            at = parents[at]
        if at is not None:
            loop = path[path.index(at):]
            first = min(loop, key=order.index)
            parents[first] = None
    return parents


def check_threads(name, cabinet, root, ids):
    """Thread page k draws the k-th thread file of the plan, every message under its map parent."""
    threads = []
    for _, folder in cim_cabinet.folders(os.path.join(cabinet, "CABINET")):
        for path, kind in cim_cabinet.message_files(folder):
            if kind == cim_cabinet.FORUM_THREAD:
                messages = cim_cabinet.distinct_messages(cim_cabinet.thread(path)["messages"])
                if messages:
                    threads.append((path, messages))
    drawn = sorted(os.listdir(os.path.join(root, "t")), key=lambda entry: int(entry.split(".")[0]))
    check(len(drawn) == len(threads), f"{name}: {len(drawn)} thread pages for {len(threads)} thread files")
    for number, (path, messages) in enumerate(threads, 1):
        tree = Tree()
        with open(os.path.join(root, "t", f"{number}.html"), encoding="utf-8") as f:
            tree.feed(f.read())
        # A forum message's Message-ID begins with its number in the forum.
        cim_id = {page: int(ids[page].split(".")[0]) for page, _ in tree.parents}
        got = {cim_id[page]: (cim_id[parent] if parent else None) for page, parent in tree.parents}
        expected = map_parents(messages)
        check(len(tree.parents) == len(messages), f"{name}: t/{number}.html draws {len(tree.parents)} of "
              f"{len(messages)} messages of {path}")
        check(got == expected, f"{name}: t/{number}.html draws other parents than the map of {path}")


NESTED_LEVELS = 32  # the levels a thread page draws as nested lists


def element_depth(element):
    """The most elements open at once in the tree below element, element included."""
    deepest, waiting = 0, [(element, 1)]
    while waiting:
        element, depth = waiting.pop()
        deepest = max(deepest, depth)
        waiting += [(child, depth + 1) for child in element]
    return deepest


def check_deep_thread(dravlin, make_deep, work):
    """A thread 300 levels deep: its page, as html5lib builds it, nests far less deeply than the
    parsers of browsers stop nesting (about 255 levels of lists); every message is drawn, each
    below the nested levels marked with its own level and under the message it answers."""
    cabinet = os.path.join(work, "deep-cabinet")
    run([make_deep, cabinet], check=True)
    root = check_cabinet(dravlin, "deep", cabinet, work)
    page = os.path.join(root, "t", "1.html")
    with open(page, "rb") as f:
        document = html5lib.parse(f.read(), transport_encoding="utf-8", namespaceHTMLElements=False)
    depth = element_depth(document)
    check(depth <= 2 * NESTED_LEVELS + 12, f"deep: t/1.html nests {depth} elements deep")
    tree = Tree()
    with open(page, encoding="utf-8") as f:
        tree.feed(f.read())
    level = {}
    for entry, parent in tree.parents:
        level[entry] = level[parent] + 1 if parent else 1
    check(len(tree.levels) == 303 and max(level.values(), default=0) == 300,
          f"deep: t/1.html draws {len(tree.levels)} messages {max(level.values(), default=0)} levels deep")
    wrong = [(entry, drawn, marked) for entry, drawn, marked in tree.levels
             if drawn != level[entry] or marked != (drawn > NESTED_LEVELS)]
    check(not wrong, f"deep: entries drawn at the wrong level or without their mark: {wrong[:3]}")


def same_trees(a, b):
    comparison = filecmp.dircmp(a, b)
    pending = [comparison]
    while pending:
        current = pending.pop()
        if current.left_only or current.right_only or current.diff_files or current.funny_files:
            return False
        _, mismatch, errors = filecmp.cmpfiles(current.left, current.right, current.common_files, shallow=False)
        if mismatch or errors:
            return False
        pending += current.subdirs.values()
    return True


def size_of(root):
    return sum(os.path.getsize(os.path.join(d, f)) for d, _, files in os.walk(root) for f in files)


def check_cabinet(dravlin, name, cabinet, work, threads=True):
    root = os.path.join(work, name + "-1")
    first = export_html(dravlin, root, cabinet, jobs=1)
    check(first.returncode == 0, f"{name}: export --html -j 1 exit status {first.returncode}: {first.stderr[-500:]}")
    again = os.path.join(work, name + "-4")
    second = export_html(dravlin, again, cabinet, jobs=4)
    check(second.returncode == 0, f"{name}: export --html -j 4 exit status {second.returncode}")
    check(first.stderr == second.stderr, f"{name}: other status lines with -j 4")
    check(same_trees(root, again), f"{name}: -j 1 and -j 4 wrote other bytes")
    ids = check_archive(name, root)
    check_messages(name, ids, mail_export_ids(dravlin, cabinet, os.path.join(work, name)))
    if threads:
        check_threads(name, cabinet, root, ids)
    index = os.path.getsize(os.path.join(root, "search-index.js"))
    total = size_of(root)
    check(index * 4 <= total, f"{name}: the search index takes {index} of {total} bytes")
    print(f"{name}: {len(ids)} message pages, {total} bytes, index {index} bytes")
    return root


def check_replacing(dravlin, samples, work):
    cabinet = os.path.join(samples, "cabinet")
    root = os.path.join(work, "replaced")
    # Something not an archive is never replaced.
    os.makedirs(root)
    with open(os.path.join(root, "notes.txt"), "w") as f:
        f.write("mine\n")
    refused = export_html(dravlin, root, cabinet)
    check(refused.returncode == 2 and "no archive" in refused.stderr,
          f"a directory of other files was not refused: {refused.returncode} {refused.stderr}")
    check(os.listdir(root) == ["notes.txt"], "a refused directory was changed")
    os.remove(os.path.join(root, "notes.txt"))
    first = export_html(dravlin, root, cabinet)
    check(first.returncode == 0, "an empty directory was not taken")
    with open(os.path.join(root, "m", "1.html"), "rb") as f:
        before = f.read()
    # The run that cannot write (a file-size limit, as on a full disk) keeps the old archive.
    one = os.path.join(work, "one-file")
    os.makedirs(one)
    single = os.path.join(cabinet, "CABINET", "FORUMS.002", "MODEM.MSG")

    def limit():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (3000, 3000))
    failed = run([dravlin, "export", "--html", root, "--cabinet", cabinet, "--timezone", "UTC"], preexec_fn=limit)
    check(failed.returncode == 2 and "the archive was left as it was" in failed.stderr,
          f"a run that cannot write: {failed.returncode} {failed.stderr[-400:]}")
    with open(os.path.join(root, "m", "1.html"), "rb") as f:
        check(f.read() == before, "a failed run changed the archive")
    leftovers = [entry for entry in os.listdir(work) if entry.startswith(".")]
    check(not leftovers, f"a failed run left {leftovers}")
    # A second run replaces the archive whole: a page of the first that the second lacks goes.
    replaced = run([dravlin, "export", "--html", root, single, "--timezone", "UTC"])
    check(replaced.returncode == 0, f"replacing an archive: {replaced.stderr}")
    check(sorted(os.listdir(os.path.join(root, "m"))) == ["1.html"], "the old archive's pages stayed")
    check(not [entry for entry in os.listdir(work) if entry.startswith(".")], "replacing left a hidden directory")
    usage = run([dravlin, "export", "--html", root, "--mbox", os.path.join(work, "x.mbox"), single])
    check(usage.returncode == 2 and "exactly one of" in usage.stderr, "--html beside --mbox is no usage error")


def check_attachments(dravlin, samples, work):
    """The files sent with e-mails copied into the archive under numbers, linked for download
    under their own names; one that is not found named in the text."""
    files = os.path.join(work, "download")
    os.makedirs(files)
    sent = {"Q3CHART.GIF": b"GIF89a<svg onload=alert(1)>", "q3budget.xls": bytes(range(256))}
    for name, data in sent.items():
        with open(os.path.join(files, name), "wb") as f:
            f.write(data)
    root = os.path.join(work, "attachments")
    result = run([dravlin, "export", "--html", root, "--attachments", files, "--cabinet",
                  os.path.join(samples, "cabinet"), "--timezone", "UTC"])
    check(result.returncode == 0, f"export --html --attachments: {result.stderr[-300:]}")
    stored = {}
    for directory, _, names in os.walk(os.path.join(root, "a")):
        for name in names:
            with open(os.path.join(directory, name), "rb") as f:
                stored[os.path.relpath(os.path.join(directory, name), root)] = f.read()
    check(sorted(stored.values()) == sorted(sent.values()), f"the attachments stored: {sorted(stored)}")
    check(all(re.fullmatch(r"a/[0-9]+/[0-9]+\.(gif|bin)", path) for path in stored), f"attachment names {sorted(stored)}")
    pages = "".join(open(path, encoding="utf-8").read() for path in glob.glob(os.path.join(root, "m", "*.html")))
    for path in stored:
        check(f'href="../{path}"' in pages, f"no page links {path}")
    check('download="Q3CHART.GIF"' in pages and 'download="Q3BUDGET.XLS"' in pages,
          "the attachments are not offered under their own names")
    check("not found: C:\\CIM\\DOWNLOAD\\TARTE.JPG" in pages, "the attachment not found is not named")
    for path in pages_of(root):
        check(not parse_errors(path)[1], f"attachments: {path} does not parse cleanly")


def check_own_output(dravlin, samples, work):
    """A pattern that matches the archive's own files passes them over."""
    root = os.path.join(work, "own")
    single = os.path.join(samples, "cabinet", "CABINET", "FORUMS.002", "MODEM.MSG")
    check(run([dravlin, "export", "--html", root, single]).returncode == 0, "export of one file")
    again = run([dravlin, "export", "--html", root, single, os.path.join(root, "*.*"), os.path.join(root, "m", "*.*")])
    check(again.returncode == 0 and again.stderr.count("Ok...") == 1 and "Invalid" not in again.stderr,
          f"the archive's own files were read as sources: {again.stderr}")


def check_empty_cabinet(dravlin, work):
    """A cabinet without a folder gives an archive without a message, whole and clean."""
    cabinet = os.path.join(work, "empty", "CABINET")
    os.makedirs(cabinet)
    with open(os.path.join(cabinet, "CABINET.DAT"), "wb") as f:
        f.write(b"CIM KEYFILE".ljust(20, b"\0"))
    root = os.path.join(work, "empty-archive")
    result = export_html(dravlin, root, cabinet)
    check(result.returncode == 0, f"the archive of an empty cabinet: {result.returncode} {result.stderr}")
    check_archive("empty", root)


def check_interrupted(dravlin, cabinet, earlier, work):
    """Ctrl+C in the middle of a run: status 130, the earlier archive as it was, nothing beside it."""
    root = os.path.join(work, "interrupted")
    os.rename(earlier, root)
    with open(os.path.join(root, "index.html"), "rb") as f:
        before = f.read()
    # One worker reads the benchmark cabinet for seconds: the signal comes while it reads.
    process = subprocess.Popen([dravlin, "export", "--html", root, "--cabinet", cabinet, "-j", "1", "-q"],
                               stderr=subprocess.PIPE, text=True)
    time.sleep(0.5)
    process.send_signal(signal.SIGINT)
    _, stderr = process.communicate(timeout=120)
    check(process.returncode == 130 and "the archive was left as it was" in stderr,
          f"an interrupted run: {process.returncode} {stderr[-300:]}")
    with open(os.path.join(root, "index.html"), "rb") as f:
        check(f.read() == before, "an interrupted run changed the archive")
    check(not [entry for entry in os.listdir(work) if entry.startswith(".")], "an interrupted run left a directory")


def hidden_in(directory):
    return [entry for entry in os.listdir(directory) if entry.startswith(".")]


def check_users_files(dravlin, samples, work):
    """An earlier archive that holds a user's cabinet, attachments, repository and notes: the
    cabinet inside is read as the run's source, and all of the user's is kept in the new archive;
    a trailing separator names the directory; a FIFO where the index page stands is refused at once."""
    base = os.path.join(work, "users")
    os.makedirs(base)
    site = os.path.join(base, "site")
    cabinet = os.path.join(site, "cim")
    first = export_html(dravlin, site, os.path.join(samples, "cabinet"))
    check(first.returncode == 0, f"the first archive: {first.stderr[-300:]}")
    subprocess.run(["cp", "-r", os.path.join(samples, "cabinet"), cabinet], check=True)
    files = os.path.join(site, "download")
    os.makedirs(files)
    with open(os.path.join(files, "Q3CHART.GIF"), "wb") as f:
        f.write(b"GIF89a")
    os.makedirs(os.path.join(site, ".git"))
    for name, text in ((".git/HEAD", "ref: main\n"), ("CNAME", "cim.example\n"), ("m/notes.txt", "mine\n")):
        with open(os.path.join(site, name), "w") as f:
            f.write(text)
    cabinet_files = sorted(os.path.relpath(os.path.join(d, n), cabinet) for d, _, ns in os.walk(cabinet) for n in ns)
    again = run([dravlin, "export", "--html", site + "/", "--cabinet", cabinet, "--attachments", files,
                 "--timezone", "UTC"])
    check(again.returncode == 0 and "11 files, 11 converted, 0 errors" in again.stderr,
          f"the cabinet inside an earlier archive was not read: {again.returncode} {again.stderr[-400:]}")
    check("kept in" in again.stderr and "CNAME" in again.stderr, f"the files kept are not named: {again.stderr}")
    kept = sorted(os.path.relpath(os.path.join(d, n), cabinet) for d, _, ns in os.walk(cabinet) for n in ns)
    check(kept == cabinet_files, "the cabinet inside the archive was not kept whole")
    for name, text in ((".git/HEAD", "ref: main\n"), ("CNAME", "cim.example\n"), ("m/notes.txt", "mine\n")):
        path = os.path.join(site, name)
        check(os.path.exists(path) and open(path).read() == text, f"{name} of the user's was not kept")
    check(os.path.exists(os.path.join(files, "Q3CHART.GIF")), "the attachments inside the archive went")
    stored = glob.glob(os.path.join(site, "a", "*", "*.gif"))
    check(len(stored) == 1, f"the attachment inside the archive was not copied: {stored}")
    check(not hidden_in(base), f"replacing left {hidden_in(base)}")
    check_archive("users", site)
    # A FIFO where the index page stands: refused at once, never opened.
    fifo = os.path.join(base, "fifo")
    os.makedirs(fifo)
    os.mkfifo(os.path.join(fifo, "index.html"))
    try:
        refused = export_html(dravlin, fifo, os.path.join(samples, "cabinet"), timeout=20)
        check(refused.returncode == 2 and "no archive" in refused.stderr, f"a FIFO index page: {refused.stderr}")
    except subprocess.TimeoutExpired:
        check(False, "a FIFO index page blocked the run")
    check(not hidden_in(base), f"a refused run left {hidden_in(base)}")


def check_second_signal(dravlin, cabinet, work):
    """A second signal while the hidden directory is being filled ends the program and leaves
    nothing hidden; the next run removes the hidden directory that a killed run left."""
    base = os.path.join(work, "signals")
    os.makedirs(base)
    root = os.path.join(base, "site")
    for first, second in ((signal.SIGHUP, signal.SIGINT), (signal.SIGTERM, signal.SIGINT), (signal.SIGINT, None)):
        process = subprocess.Popen([dravlin, "export", "--html", root, "--cabinet", cabinet, "-j", "1", "-q"],
                                   stderr=subprocess.PIPE, text=True)
        deadline = time.time() + 30
        while not hidden_in(base) and time.time() < deadline:
            time.sleep(0.005)
        # Stopped, the program takes both signals at once when it goes on: the first has not yet
        # stopped the run when the second comes.
        process.send_signal(signal.SIGSTOP)
        process.send_signal(first)
        if second:
            process.send_signal(second)
        process.send_signal(signal.SIGCONT)
        _, stderr = process.communicate(timeout=120)
        # Both arrive together, and the system hands over the lower-numbered one first: the
        # program ends by whichever came second.
        check(process.returncode in ((-first, -second) if second else (128 + first,)),
              f"signals {first}, {second}: {process.returncode} {stderr[-300:]}")
        check(not hidden_in(base), f"signals {first}, {second} left {hidden_in(base)}")
    # SIGKILL leaves the hidden directory; the next run removes it, and no user's of another shape.
    process = subprocess.Popen([dravlin, "export", "--html", root, "--cabinet", cabinet, "-j", "1", "-q"])
    deadline = time.time() + 30
    while not hidden_in(base) and time.time() < deadline:
        time.sleep(0.005)
    time.sleep(0.2)
    process.kill()
    process.wait()
    left = hidden_in(base)
    check(len(left) == 1, f"a killed run left {left}")
    os.makedirs(os.path.join(base, ".site.mine00"))
    os.makedirs(os.path.join(base, ".site.my-notes"))
    tiny = os.path.join(work, "users", "site", "cim")
    after = export_html(dravlin, root, tiny)
    check(after.returncode == 0, f"the run after a killed one: {after.stderr[-300:]}")
    check(hidden_in(base) == sorted([".site.mine00", ".site.my-notes"]) or
          sorted(hidden_in(base)) == [".site.mine00", ".site.my-notes"],
          f"the hidden directories after the next run: {hidden_in(base)}")


def main():
    dravlin, samples, make_bench, make_header, make_script, make_deep = sys.argv[1:7]
    with tempfile.TemporaryDirectory() as work:
        check_cabinet(dravlin, "samples", os.path.join(samples, "cabinet"), work)
        hostile = os.path.join(work, "hostile-cabinet")
        run([make_header, "--seed", "3", "--files", "600", hostile], check=True)
        check_cabinet(dravlin, "hostile", hostile, work)
        scripts = os.path.join(work, "script-cabinet")
        run([make_script, scripts], check=True)
        check_cabinet(dravlin, "scripts", scripts, work)
        check_deep_thread(dravlin, make_deep, work)
        bench = os.path.join(work, "bench-cabinet")
        run([make_bench, "--seed", "1", "--messages", "20000", bench], check=True)
        bench_archive = check_cabinet(dravlin, "bench", bench, work)
        check_interrupted(dravlin, bench, bench_archive, work)
        check_users_files(dravlin, samples, work)
        check_second_signal(dravlin, bench, work)
        check_replacing(dravlin, samples, work)
        check_attachments(dravlin, samples, work)
        check_own_output(dravlin, samples, work)
        check_empty_cabinet(dravlin, work)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
