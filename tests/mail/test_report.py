"""The failures of a test script: each check that does not hold is kept, and all are printed at
the end, so that one run shows every fault."""

failures = []


def check(condition, text):
    if not condition:
        failures.append(text)


def finish():
    """Prints the failures; the exit status of the script."""
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(failures)} failures")
    return 1 if failures else 0
