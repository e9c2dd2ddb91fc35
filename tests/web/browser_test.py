#!/usr/bin/env python3
"""The HTML archive opened in headless Chromium from file://, as a reader opens it: the index,
a folder, a thread tree, a message page and the search page load without an error, a warning
or a refused load in the console; typing a word of a body into the search page lists that
message; and a cabinet whose subjects, names, bodies and folder name hold <script>, an
attribute that breaks out into onerror, and javascript: URLs shows them as text and runs none
of them; a thread 300 levels deep is drawn with every message under the one it answers. Screenshots
of each page go into SCREENSHOT_DIR.

Usage: browser_test.py DRAVLIN SAMPLES_DIR MAKE_SCRIPT_CABINET MAKE_DEEP_THREAD_CABINET SCREENSHOT_DIR
"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "mail"))
from test_report import check, finish  # noqa: E402
from chromium_session import Chromium  # noqa: E402

PWNED = "pwned"


def export(dravlin, destination, cabinet):
    run = subprocess.run([dravlin, "export", "--html", destination, "--cabinet", cabinet, "--timezone", "UTC"],
                         capture_output=True, text=True)
    check(run.returncode == 0, f"export --html {cabinet}: {run.returncode} {run.stderr[-400:]}")


def url(root, page):
    return "file://" + os.path.join(root, page)


def visit(browser, root, page, shots, name):
    browser.open(url(root, page))
    problems = browser.problems()
    check(not problems, f"{page}: the console shows {problems}")
    check(browser.evaluate("document.title") != PWNED, f"{page}: a script of the cabinet ran")
    browser.screenshot(os.path.join(shots, f"web-{name}.png"), 1000, 800)


def search(browser, root, word):
    """Types the word into the search page; the results' links and the summary."""
    browser.open(url(root, "search.html"))
    browser.evaluate("document.getElementById('words').focus()")
    browser.type_text(word)
    return (browser.evaluate("[...document.querySelectorAll('#results a')].map(a => a.getAttribute('href'))"),
            browser.evaluate("document.getElementById('summary').textContent"))


def check_samples(browser, dravlin, samples, work, shots):
    root = os.path.join(work, "samples")
    export(dravlin, root, os.path.join(samples, "cabinet"))
    thread = "t/1.html"
    # The first message of the thread, which the search below must find by a word of its body.
    message = browser_first_link(browser, root, thread)
    for page, name in (("index.html", "index"), ("f/4-date.html", "folder"), ("f/4-subject.html", "folder-subject"),
                       (thread, "thread"), (message, "message")):
        visit(browser, root, page, shots, name)
    body = browser.evaluate("document.querySelector('pre.text').textContent")
    words = [w for w in body.split() if w.isalpha() and len(w) > 6]
    check(words, f"{message} has no long word in its text")
    if not words:
        return
    word = words[0].lower()
    links, summary = search(browser, root, word)
    check(message in links, f"searching {word!r} does not list {message}: {links} ({summary})")
    check(not browser.problems(), f"search.html: the console shows {browser.problems()}")
    browser.screenshot(os.path.join(shots, "web-search.png"), 1000, 700)
    # Several words: only the messages that hold all of them; a word no message holds: none.
    links, summary = search(browser, root, "sourdough starter")
    check(links and all(link.startswith("m/") for link in links), f"two words found nothing: {summary}")
    links, summary = search(browser, root, "qqqqzzzz")
    check(links == [] and summary.startswith("No message"), f"a word no message holds: {links} {summary}")
    # A phone's width.
    browser.open(url(root, message))
    browser.screenshot(os.path.join(shots, "web-message-phone.png"), 390, 800)
    browser.open(url(root, thread))
    browser.screenshot(os.path.join(shots, "web-thread-readme.png"), 720, 420)
    browser.open(url(root, "search.html#q=modem"))
    check(len(browser.evaluate("[...document.querySelectorAll('#results a')]")) >= 2, "modem found no two messages")
    browser.screenshot(os.path.join(shots, "web-search-readme.png"), 720, 300)
    browser.call("Emulation.setDeviceMetricsOverride", {"width": 1000, "height": 800, "deviceScaleFactor": 1,
                                                        "mobile": False}, session=True)


def browser_first_link(browser, root, page):
    browser.open(url(root, page))
    return browser.evaluate("document.querySelector('.tree a').getAttribute('href')").replace("../", "")


def check_scripts(browser, dravlin, make_script, work, shots):
    cabinet = os.path.join(work, "script-cabinet")
    subprocess.run([make_script, cabinet], check=True)
    root = os.path.join(work, "scripts")
    export(dravlin, root, cabinet)
    pages = []
    for directory, _, files in os.walk(root):
        pages += [os.path.relpath(os.path.join(directory, f), root) for f in files if f.endswith(".html")]
    for page in sorted(pages):
        browser.open(url(root, page))
        check(browser.evaluate("document.title") != PWNED, f"{page}: a script of the cabinet ran")
        check(not browser.problems(), f"{page}: the console shows {browser.problems()}")
        # Only the archive's own elements: no image, no frame, no script but the search page's two.
        scripts = browser.evaluate("document.scripts.length")
        check(scripts == (2 if page == "search.html" else 0), f"{page}: {scripts} scripts")
        check(browser.evaluate("document.querySelectorAll('img, svg, iframe, object, embed').length") == 0,
              f"{page}: the cabinet's text became an element")
        hrefs = browser.evaluate("[...document.links].map(a => a.protocol)")
        check(all(protocol in ("file:", "http:", "https:", "ftp:", "mailto:") for protocol in hrefs),
              f"{page}: links of {set(hrefs)}")
    browser.open(url(root, "m/1.html"))
    text = browser.evaluate("document.body.textContent")
    for shown in ("<script>document.title='pwned'</script>", "\"><img src=x onerror=\"document.title='pwned'\">",
                  "javascript:document.title='pwned'"):
        check(shown in text, f"m/1.html does not show {shown!r} as text")
    check(browser.evaluate("[...document.links].some(a => a.href === 'http://example.com/a?b=1&c=2')"),
          "the http URL of the body is no link")
    browser.screenshot(os.path.join(shots, "web-scripts-message.png"), 1000, 800)
    # Every message holds "zanzibar"; the results show the subjects as text.
    links, summary = search(browser, root, "zanzibar")
    check(len(links) == 5, f"zanzibar found {links} ({summary})")
    check(browser.evaluate("document.title") != PWNED, "search results ran a script")
    check(browser.evaluate("document.querySelectorAll('#results img').length") == 0, "a result became an image")
    check("<script>document.title='pwned'</script>" in browser.evaluate("document.getElementById('results').textContent"),
          "the results do not show the subject as text")
    browser.screenshot(os.path.join(shots, "web-scripts-search.png"), 1000, 700)
    # The thread whose answers go round: all four drawn.
    browser.open(url(root, "t/1.html"))
    check(browser.evaluate("document.querySelectorAll('.tree a').length") == 4, "t/1.html does not draw four messages")


# Each entry of the thread page: its sender, the level its mark gives or else the entries it
# stands in, and the sender of the last entry before it one level up; and the most elements
# open at once in the page as the browser built it.
THREAD_AS_DRAWN = """(() => {
  const entries = [], last = [];
  for (const li of document.querySelectorAll('.tree li')) {
    const mark = li.querySelector(':scope > .level');
    let level = 0;
    for (let n = li; n; n = n.parentElement) if (n.tagName === 'LI') level++;
    if (mark) level = Number((/level ([0-9]+)/.exec(mark.textContent) || [0, 0])[1]);
    const link = li.querySelector(':scope > a');
    const name = link ? link.textContent : '(no link)';
    entries.push([name, level, level > 1 ? last[level - 2] || '?' : null, Boolean(mark)]);
    last.length = level - 1;
    last.push(name);
  }
  let depth = 0;
  for (const e of document.querySelectorAll('*')) {
    let d = 0;
    for (let n = e; n; n = n.parentElement) d++;
    depth = Math.max(depth, d);
  }
  return [entries, depth];
})()"""


def check_deep_thread(browser, dravlin, make_deep, work, shots):
    """A thread 300 levels deep, as the browser builds its page: nested far less deeply than its
    parser stops nesting, every message under the one it answers, each below level 32 marked
    with its level, and no wider than the window."""
    cabinet = os.path.join(work, "deep-cabinet")
    subprocess.run([make_deep, cabinet], check=True)
    root = os.path.join(work, "deep")
    export(dravlin, root, cabinet)
    visit(browser, root, "t/1.html", shots, "thread-deep")
    entries, depth = browser.evaluate(THREAD_AS_DRAWN)
    check(depth < 100, f"the deep thread's page nests {depth} elements deep")
    expected = {f"Member {1000 + level}": (level, f"Member {999 + level}" if level > 1 else None)
                for level in range(1, 301)}
    expected.update({f"Member {2000 + level}": (level + 1, f"Member {1000 + level}") for level in (40, 100, 299)})
    drawn = {name: (level, parent) for name, level, parent, _ in entries}
    check(len(entries) == len(expected) and drawn == expected,
          f"the deep thread is drawn otherwise: {[e for e in entries if drawn[e[0]] != expected.get(e[0])][:3]}")
    unmarked = [name for name, level, _, marked in entries if marked != (level > 32)]
    check(not unmarked, f"entries of the deep thread marked wrongly: {unmarked[:3]}")
    width = browser.evaluate("[document.documentElement.scrollWidth, window.innerWidth]")
    check(width[0] <= width[1], f"the deep thread's page is {width[0]} pixels wide in a window of {width[1]}")
    browser.evaluate("document.querySelector('.tree ul.flat')?.parentElement.scrollIntoView()")
    browser.screenshot(os.path.join(shots, "web-thread-deep-flat.png"))


def main():
    dravlin, samples, make_script, make_deep, shots = sys.argv[1:6]
    os.makedirs(shots, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        browser = Chromium()
        try:
            check_samples(browser, dravlin, samples, work, shots)
            check_scripts(browser, dravlin, make_script, work, shots)
            check_deep_thread(browser, dravlin, make_deep, work, shots)
        finally:
            browser.close()
    return finish()


if __name__ == "__main__":
    sys.exit(main())
