"""Reads packages.txt, the one list of Debian packages."""

from tools.paths import REPOSITORY


def listed(mark: str) -> list[str]:
    """The packages that are followed by `mark`."""
    lines = (REPOSITORY / "packages.txt").read_text().splitlines()
    rows = (line.split() for line in lines if not line.startswith("#"))
    return [row[0] for row in rows if row[1:] == [mark]]
