"""What `make run` starts, driven through a terminal as a person would."""

import os
import pty
import select
import subprocess
import sys
import termios
import time

import pytest

from tools import paths
from tools.linux_shell import PROMPT
from tools.machine import TIMEOUT
from tools.terminal import Screen, Terminal

RUN = [sys.executable, "-m", "tools.run"]
QUIT = "\x1d"
F10 = "\x1b[21~"


class Person:
    def __init__(self, *options, rows=40, columns=120):
        self._terminal = Terminal()
        self._ours, theirs = pty.openpty()
        termios.tcsetwinsize(theirs, (rows, columns))
        self.process = subprocess.Popen(
            [*RUN, *options],
            cwd=paths.REPOSITORY,
            env={"PATH": os.environ["PATH"]},  # No display, so no window.
            stdin=theirs,
            stdout=theirs,
            stderr=theirs,
        )
        os.close(theirs)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.process.kill()
        self.process.wait()
        os.close(self._ours)

    def screen(self) -> Screen:
        return self._terminal.screen()

    def answer(self, text: str, keys: str) -> None:
        """Waits for `text`, then types `keys`."""
        deadline = time.monotonic() + TIMEOUT
        while text not in self._terminal.transcript:
            assert time.monotonic() < deadline, f"no {text!r} in:\n{self._terminal.transcript}"
            if select.select([self._ours], [], [], 1)[0]:
                self._terminal.feed(os.read(self._ours, 4096))
        self._terminal.transcript = self._terminal.transcript.split(text, 1)[1]
        os.write(self._ours, keys.encode())


def test_it_ends_in_the_shell_and_keeps_settings(tmp_path):
    with Person("--state", tmp_path) as person:
        person.answer("Ctrl-]", "")
        person.answer(PROMPT, "efibootmgr --timeout 77\r")
        person.answer("Timeout: 77", QUIT)
        assert person.process.wait(TIMEOUT) == 0

    with Person("--state", tmp_path) as person:
        person.answer(PROMPT, "efibootmgr; poweroff\r")
        person.answer("Timeout: 77", "")
        assert person.process.wait(TIMEOUT) == 0


def test_f10_opens_a_setup_that_fits_a_small_terminal(tmp_path):
    with Person("--state", tmp_path, rows=24, columns=80) as person:
        person.answer("F10 Setup", F10)
        person.answer("leaving", "")
        rows = person.screen().rows
        assert max(map(len, rows)) == 80 and not any(rows[25:])


@pytest.mark.parametrize(
    "option, complaint",
    [
        ("--disk=missing.img", "There is no disk image missing.img.\n"),
        ("--board=4", "There is no board 4: choose from 1, 2, 3.\n"),
    ],
)
def test_a_mistake_gets_one_clear_line(option, complaint):
    result = subprocess.run([*RUN, option], cwd=paths.REPOSITORY, capture_output=True, text=True)
    assert (result.returncode, result.stderr) == (1, complaint)
