"""Runs clang-tidy, side by side, on the firmware's sources: all of them, or those under some paths."""

import argparse
import json
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from tools.paths import BUILD, REPOSITORY

CHECKED_FOLDERS = [REPOSITORY / name for name in ("lib", "drivers", "board")]


def sources_under(roots: list[Path]) -> list[Path]:
    commands = json.loads((BUILD / "compile_commands.json").read_text())
    sources = {Path(command["file"]).resolve() for command in commands}
    return sorted(s for s in sources if any(s.is_relative_to(root.resolve()) for root in roots))


def check(source: Path) -> subprocess.CompletedProcess:
    command = ["clang-tidy", "--quiet", "-p", BUILD, source]
    return subprocess.run(command, capture_output=True, text=True)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count())
    parser.add_argument("paths", type=Path, nargs="*", default=CHECKED_FOLDERS)
    arguments = parser.parse_args()

    sources = sources_under(arguments.paths)
    with ThreadPoolExecutor(arguments.jobs) as pool:
        failures = [result for result in pool.map(check, sources) if result.returncode]
    # A finding in a header comes back from every source that includes it.
    lines = (line for result in failures for line in (result.stdout or result.stderr).splitlines())
    for finding in dict.fromkeys(line for line in lines if "error:" in line):
        print(finding)
    print(f"clang-tidy: {len(sources)} files checked, {len(failures)} with findings")
    sys.exit(bool(failures))


if __name__ == "__main__":
    main()
