"""Runs the fuzz targets side by side: for a time, or briefly and the same way every time.

A timed run goes on from what earlier ones learned, in build/fuzz/corpus. The log of each target, and
any input that it failed on, are left in build/fuzz/runs/<target>.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from tools.paths import BUILD

FUZZ = BUILD / "fuzz"
SECONDS_FOR_ONE_INPUT = 60

BRIEF_RUNS = 1000
BRIEF_RUNS_OF_SLOW_TARGETS = {"boot_order": 200}
# Compared values steer the mutations, and among them are addresses, which differ from run to run.
REPEATABLE = ["-seed=1", "-use_cmp=0", "-reload=0"]


def options_for(name: str, seconds: int, folder: Path) -> list:
    if seconds:
        corpus, limits = FUZZ / "corpus" / name, [f"-max_total_time={seconds}"]
    else:
        runs = BRIEF_RUNS_OF_SLOW_TARGETS.get(name, BRIEF_RUNS)
        corpus, limits = folder / "corpus", [f"-runs={runs}", *REPEATABLE]
    corpus.mkdir(parents=True, exist_ok=True)
    return [*limits, f"-timeout={SECONDS_FOR_ONE_INPUT}", "-print_final_stats=1", corpus]


def passes(target: Path, seconds: int) -> bool:
    folder = FUZZ / "runs" / target.name
    shutil.rmtree(folder, ignore_errors=True)
    (folder / "seeds").mkdir(parents=True)
    command = [target, "--seeds=seeds", *options_for(target.name, seconds, folder), "seeds"]
    with (folder / "log").open("wb") as file:
        status = subprocess.run(command, cwd=folder, stdout=file, stderr=file).returncode

    log = (folder / "log").read_text(errors="replace")
    if status:
        report = (line for line in log.splitlines() if not re.match(r"#\d+\t|INFO:|\tNEW_FUNC", line))
        print(*report, f"{target.name}: FAILED, see {folder}", sep="\n", flush=True)
    else:
        executions = re.search(r"number_of_executed_units: (\d+)", log)[1]
        edges = re.findall(r" cov: (\d+)", log)[-1]
        print(f"{target.name}: {executions} executions, {edges} edges", flush=True)
    return status == 0


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--seconds", type=int, default=0, help="for each target; 0 is a brief run")
    parser.add_argument("--only", default="", help="a regular expression for the targets' names")
    arguments = parser.parse_args()

    targets = [t for t in sorted(FUZZ.glob("targets/*")) if re.search(arguments.only, t.name)]
    if not targets:
        sys.exit("There is no such fuzz target.")
    with ThreadPoolExecutor(arguments.jobs) as pool:
        results = list(pool.map(lambda target: passes(target, arguments.seconds), targets))
    print(f"{sum(results)} targets passed, {results.count(False)} failed")
    sys.exit(not all(results))


if __name__ == "__main__":
    main()
