"""The end of an asset check: every failure on a line of its own, then one
summary line; returns the process's exit status."""


def report(failures, what):
    for message in failures:
        print("FAIL", message)
    if failures:
        print(f"{len(failures)} problem(s) in the {what}")
        return 1
    print(f"{what} OK")
    return 0
