"""Running other programs."""

import os
import subprocess
from pathlib import Path


class CommandError(Exception):
    """A program failed; the message holds what it printed."""


def run(*command: str | Path, cwd: Path | None = None) -> bytes:
    """Runs a program quietly and returns its output."""
    # The formatting tools are in sbin, which is not on an ordinary user's path.
    environment = os.environ | {"PATH": os.environ["PATH"] + ":/usr/sbin:/sbin", "LC_ALL": "C.UTF-8"}
    result = subprocess.run(
        command, cwd=cwd, env=environment, stdin=subprocess.DEVNULL, capture_output=True
    )
    if result.returncode:
        message = (result.stderr or result.stdout).decode(errors="replace").strip()
        raise CommandError(f"{command[0]} failed: {message}")
    return result.stdout
