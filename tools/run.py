"""Boots the reference board for a person: in a window if there is a display, and in this terminal."""

import argparse
import contextlib
import os
import re
import select
import shutil
import sys
import termios
import tty
from collections.abc import Iterator
from pathlib import Path

from tools import paths
from tools.devices import NetworkCard, Nvme, RandomSource, Sata
from tools.emulator import Emulator, EmulatorError, Hardware
from tools.linux_shell import PROMPT
from tools.settings import boot_options
from tools.variable_store import BOARD_VARIABLE, SETTINGS_VARIABLE, VariableStore

BOARDS = ("1", "2", "3")
QUIT_KEY = b"\x1d"  # Ctrl-]
POLL_INTERVAL = 0.02
FULL_COLUMNS, FULL_ROWS = 100, 31  # What the firmware draws on unless it is told otherwise.
RESTORE_TERMINAL = "\x1b[0m\x1b[?25h\r\n"

# The defaults, but for a start-up delay that gives a person time to press a key.
BOOT_OPTIONS_WITH_DELAY = boot_options(delay_steps=1)

# The firmware's serial console does not know what today's terminals send for these keys, so they
# go to the machine's keyboard instead. It is also the only way in when a fast boot skips the port.
KEYBOARD_KEYS = {
    **{f"\x1bO{letter}": f"f{n}" for n, letter in enumerate("PQRS", 1)},
    **{f"\x1b[[{letter}": f"f{n}" for n, letter in enumerate("ABCDE", 1)},
    **{
        f"\x1b[{code}~": f"f{n}"
        for n, code in enumerate((11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24), 1)
    },
    **{
        f"\x1b[{code}~": key
        for code, key in enumerate(("home", "insert", "delete", "end", "pgup", "pgdn"), 1)
    },
    "\x1b[H": "home",
    "\x1b[F": "end",
    "\x1b": "esc",
}
DELETE, BACKSPACE = "\x7f", "\b"

ONE_KEY = re.compile(r"\x1b\[\[.|\x1b\[[\d;]*.|\x1bO.|.", re.DOTALL)


class Relay:
    """Joins this terminal to the machine's serial port and keyboard."""

    def __init__(self, emulator: Emulator):
        self._emulator = emulator
        self._recent_output = b""
        self._resets_at_prompt: int | None = None

    def run(self) -> None:
        """Returns when the machine is off or the user has had enough."""
        inputs = [sys.stdin]
        while self._emulator.running:
            self._show(self._emulator.read_serial())
            if select.select(inputs, [], [], POLL_INTERVAL)[0]:
                typed = os.read(sys.stdin.fileno(), 4096)
                if QUIT_KEY in typed:
                    return
                if typed:
                    self._send(typed)
                else:
                    inputs = []

    def _show(self, output: bytes) -> None:
        sys.stdout.buffer.write(output)
        sys.stdout.flush()
        self._recent_output = self._recent_output[-len(PROMPT) + 1 :] + output
        if PROMPT.encode() in self._recent_output:
            self._resets_at_prompt = self._emulator.reset_count()

    def _send(self, typed: bytes) -> None:
        if self._resets_at_prompt == self._emulator.reset_count():
            self._emulator.write_serial(typed)  # Linux understands the terminal as it is.
            return
        for key in ONE_KEY.findall(typed.decode(errors="ignore")):
            if key in KEYBOARD_KEYS:
                self._emulator.send_keys([KEYBOARD_KEYS[key]])
            else:
                self._emulator.write_serial(key.replace(DELETE, BACKSPACE).encode())


@contextlib.contextmanager
def raw_terminal() -> Iterator[None]:
    if not sys.stdin.isatty():
        yield
        return
    saved = termios.tcgetattr(sys.stdin)
    tty.setraw(sys.stdin)
    try:
        yield
    finally:
        print(end=RESTORE_TERMINAL, flush=True)
        termios.tcsetattr(sys.stdin, termios.TCSAFLUSH, saved)


def prepare_variables(file: Path, fresh: bool) -> None:
    if fresh or not file.exists():
        store = VariableStore().set("QV_BootOptions", SETTINGS_VARIABLE, BOOT_OPTIONS_WITH_DELAY)
    else:
        store = VariableStore(file)
    columns, rows = shutil.get_terminal_size(fallback=(FULL_COLUMNS, FULL_ROWS))
    is_small = bytes([columns < FULL_COLUMNS or rows < FULL_ROWS])
    if store.get("SmallTerminal", BOARD_VARIABLE) != is_small:
        store.set("SmallTerminal", BOARD_VARIABLE, is_small)
    store.save(file)


def boot(board: int, disk: Path | None, fresh: bool, state: Path) -> None:
    folder = state / f"board-{board}"
    folder.mkdir(parents=True, exist_ok=True)
    variables = folder / "vars.fd"
    prepare_variables(variables, fresh)

    hardware = Hardware(
        paths.board_image(board),
        [Sata(disk) if disk else Nvme(paths.GUEST_DISK), NetworkCard(), RandomSource()],
        window=bool(os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY")),
    )
    print(f"Starting board {board}. F10 opens setup, F11 recovery. Press Ctrl-] here to quit.")
    print("Settings are kept between runs (FRESH=1 starts over); disk changes are not.")
    emulator = Emulator(hardware, variables, folder)
    with contextlib.closing(emulator), raw_terminal():
        Relay(emulator).run()


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--board", default=str(paths.DEFAULT_BOARD))
    parser.add_argument("--disk", type=Path, help="a raw disk image to boot in place of the guest")
    parser.add_argument("--fresh", action="store_true", help="forget the settings of earlier runs")
    parser.add_argument("--state", type=Path, default=paths.BUILD / "run", help="where they are")
    parser.add_argument("--check", action="store_true", help="only check these options")
    arguments = parser.parse_args()
    disk = arguments.disk and arguments.disk.expanduser()

    if arguments.board not in BOARDS:
        sys.exit(f"There is no board {arguments.board}: choose from {', '.join(BOARDS)}.")
    if disk and not disk.is_file():
        sys.exit(f"There is no disk image {disk}.")
    if arguments.check:
        return
    try:
        boot(int(arguments.board), disk, arguments.fresh, arguments.state)
    except EmulatorError as error:
        sys.exit(f"The emulator stopped: {str(error).splitlines()[0]}")


if __name__ == "__main__":
    main()
