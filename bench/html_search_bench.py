#!/usr/bin/env python3
"""Times the search page of an HTML archive in headless Chromium from file://: the page loaded
with its index, then each query typed as the page answers it (the input event's handler and the
layout of the results), on a freshly loaded page (the first search of a word decodes its lists)
and again. Prints one line per query; ends with status 1 when any answer takes LIMIT_MS or more.

Usage: html_search_bench.py ARCHIVE_DIR [LIMIT_MS]
"""

import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from chromium_session import Chromium  # noqa: E402

QUERIES = ["the", "t", "modem", "mod", "modem forum", "sourdough starter kitchen", "caf", "zzzzqqqq"]
RUNS = 5

TIME_QUERY = """(query => {
  const input = document.getElementById('words');
  input.value = query;
  const start = performance.now();
  input.dispatchEvent(new Event('input'));
  document.body.getBoundingClientRect();
  void document.body.offsetHeight;
  return [performance.now() - start, document.getElementById('summary').textContent];
})(%s)"""


def main():
    root = os.path.abspath(sys.argv[1])
    limit = float(sys.argv[2]) if len(sys.argv) > 2 else 200.0
    browser = Chromium()
    slowest = 0.0
    try:
        url = "file://" + os.path.join(root, "search.html")
        loads = []
        for _ in range(3):
            browser.open(url)
            loads.append(browser.evaluate("performance.getEntriesByType('navigation')[0].loadEventEnd"))
        print(f"search.html with its index ({os.path.getsize(os.path.join(root, 'search-index.js'))} bytes) "
              f"loads in {statistics.median(loads):.0f} ms (median of 3)")
        print(f"{'query':28} {'first ms':>9} {'again ms':>9}  answer")
        for query in QUERIES:
            firsts, agains = [], []
            for _ in range(RUNS):
                browser.open(url)
                first, summary = browser.evaluate(TIME_QUERY % repr(query))
                again, _ = browser.evaluate(TIME_QUERY % repr(query))
                firsts.append(first)
                agains.append(again)
            slowest = max(slowest, max(firsts), max(agains))
            print(f"{query!r:28} {statistics.median(firsts):9.1f} {statistics.median(agains):9.1f}  {summary}")
    finally:
        browser.close()
    print(f"slowest answer {slowest:.1f} ms (limit {limit:.0f} ms)")
    return 1 if slowest >= limit else 0


if __name__ == "__main__":
    sys.exit(main())
