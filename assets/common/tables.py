"""Reading the asset build's tab-separated tables (manifest.tsv, screens.tsv):
blank lines and lines starting with '#' are comments."""


def rows(path):
    """(line number, columns, line) of every row that is not a comment."""
    with open(path) as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                yield number, line.split("\t"), line
