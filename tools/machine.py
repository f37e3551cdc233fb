"""The emulated PC as a test sees it: a keyboard, a screen, a serial console and a power switch."""

import dataclasses
import os
import re
import time
from collections.abc import Callable
from pathlib import Path
from typing import Any, TypeVar

from tools.emulator import Emulator, EmulatorError, Hardware
from tools.keyboard import key_codes
from tools.linux_shell import PROMPT, LinuxShell
from tools.terminal import Screen, Terminal
from tools.variable_store import VariableStore

T = TypeVar("T")

# Seconds. Far more than anything takes, because the host may be very busy.
TIMEOUT = float(os.environ.get("QV_TEST_TIMEOUT", 180))
POLL_INTERVAL = 0.02
QUIET_TIME = 0.2
KEY_TIMEOUT = 3
LONGEST_MENU = 80

KEYBOARD_STATUS_PORT = 0x64
KEYBOARD_HAS_DATA = 0x01

# How the UEFI core and Linux report that they have given up.
CRASH = re.compile(r"!!!! X64 Exception Type.*\n|Kernel panic.*\n")


class Machine:
    """Starts at once. Its variable flash, console.log and screenshots are files in `folder`."""

    def __init__(self, hardware: Hardware, variables: VariableStore, folder: Path):
        self.hardware = hardware
        self.folder = folder
        self._variables = folder / "vars.fd"
        self._terminal = Terminal()
        self._read_up_to = 0
        self._searched_for_crash = 0
        self._last_activity = time.monotonic()  # Of the last input to the machine, or output.
        folder.mkdir(parents=True, exist_ok=True)
        variables.save(self._variables)
        self.emulator = Emulator(hardware, self._variables, folder)

    # Power

    def reset(self) -> None:
        """The reset button: the CMOS keeps its bytes. Earlier output is no longer matched."""
        self.emulator.command("stop")
        self.emulator.command("system_reset")
        self._start_afresh()
        self.emulator.command("cont")

    def power_off(self) -> None:
        self._receive()
        self.emulator.close()
        (self.folder / "console.log").write_text(self._terminal.transcript)

    def power_cycle(self, variables: VariableStore | None = None, **changes: Any) -> None:
        """Starts again with the same or the given variables and any fields of Hardware changed."""
        self.power_off()
        self._start_afresh()
        if variables:
            variables.save(self._variables)
        self.hardware = dataclasses.replace(self.hardware, **changes)
        self.emulator = Emulator(self.hardware, self._variables, self.folder)

    def reset_count(self) -> int:
        """How often the machine was reset since power-on, by itself or by reset()."""
        return self.emulator.reset_count()

    def wait_for_power_off(self) -> None:
        self.wait_until(lambda: not self.emulator.running, "the machine to switch off")

    # The serial console

    @property
    def transcript(self) -> str:
        """All console text since the machine was made, without control sequences."""
        self._receive()
        return self._terminal.transcript

    def expect(self, wanted: str | re.Pattern, timeout: float = TIMEOUT) -> re.Match:
        """Waits for a text or pattern to follow the previous match on the console."""
        pattern = re.compile(re.escape(wanted)) if isinstance(wanted, str) else wanted
        match = self.wait_until(
            lambda: pattern.search(self.transcript, self._read_up_to), repr(wanted), timeout
        )
        self._read_up_to = match.end()
        return match

    def send(self, text: str) -> None:
        self.emulator.write_serial(text.encode())
        self._last_activity = time.monotonic()

    def wait_for_linux(self) -> LinuxShell:
        self.expect(PROMPT)
        return LinuxShell(self)

    def reboot_to_linux(self) -> LinuxShell:
        self.reset()
        return self.wait_for_linux()

    # The screen

    @property
    def screen(self) -> Screen:
        """The text on the screen, as far as it is mirrored to the serial console."""
        self._receive()
        return self._terminal.screen()

    def wait_for_screen(self, *texts: str, without: str | None = None) -> Screen:
        """Waits until the screen shows all of `texts`, but not `without`, and is fully drawn."""

        def matches(screen: Screen) -> bool:
            return all(text in screen for text in texts) and not (without and without in screen)

        description = f"a screen with {texts}" + (f" and without {without!r}" if without else "")
        return self.wait_for_screen_that(matches, description)

    def screenshot(self, name: str = "screen") -> Path:
        path = self.folder / f"{name}.png"
        self.emulator.command("screendump", filename=str(path), format="png")
        return path

    # The keyboard

    def press(self, *keys: str) -> None:
        """Presses keys one after another: "f10", "enter", "esc", "down", "ctrl-alt-delete", "Y"."""
        for key in keys:
            self.emulator.send_keys(key_codes(key))
            # The controller holds only a few keys, so let the firmware take this one, if it will.
            deadline = time.monotonic() + KEY_TIMEOUT
            while self._key_is_waiting() and time.monotonic() < deadline:
                time.sleep(POLL_INTERVAL)
            self._last_activity = time.monotonic()

    def type(self, text: str) -> None:
        self.press(*text)

    def press_until(self, key: str, text: str) -> None:
        """Taps a key, as a person does during start-up, until `text` is on the screen."""

        def shown_or_tap() -> bool:
            if text in self.screen:
                return True
            self.press(key)
            time.sleep(QUIET_TIME)
            return False

        self.wait_until(shown_or_tap, f"{key} to bring up {text!r}")

    def select(self, text: str) -> Screen:
        """Moves the form browser's highlight to the row, or pop-up entry, that holds `text`."""
        screen = self.wait_for_screen_that(lambda now: bool(now.highlight), "a highlighted row")
        key = "up" if screen.is_higher_in_list(text) else "down"  # Pages wrap; pop-up lists do not.
        for _ in range(LONGEST_MENU):
            if text in screen.selected:
                return screen
            before = screen.runs
            self.press(key)
            screen = self.wait_for_screen_that(
                lambda now: bool(now.highlight) and now.runs != before,
                f"the highlight to move towards {text!r}",
            )
        raise AssertionError(f"no row holds {text!r}:\n{screen}")

    def choose(self, text: str) -> None:
        """Selects a row and presses Enter."""
        self.select(text)
        self.press("enter")

    # Looking inside

    def stored_variables(self) -> VariableStore:
        """The variable flash as it is now, whether the machine is on or off."""
        return VariableStore(self._variables)

    def read_memory(self, address: int, size: int) -> bytes:
        """Physical memory as the OS sees it, which leaves out SMRAM."""
        path = self.folder / "memory.bin"
        self.emulator.command("pmemsave", val=address, size=size, filename=str(path))
        data = path.read_bytes()
        path.unlink()
        return data

    def wait_until(self, probe: Callable[[], T | None], what: str, timeout: float = TIMEOUT) -> T:
        """Returns the first true result of `probe`. Fails early if the machine crashes or ends."""
        deadline = time.monotonic() + timeout
        while True:
            trouble = self._trouble() or (time.monotonic() > deadline and "timed out")
            if result := probe():
                return result
            if trouble:
                raise AssertionError(f"waiting for {what}: {trouble}. The screen:\n{self.screen}")
            time.sleep(POLL_INTERVAL)

    def _trouble(self) -> str | None:
        transcript = self.transcript
        if crash := CRASH.search(transcript, max(self._read_up_to, self._searched_for_crash)):
            return crash.group().strip()
        self._searched_for_crash = transcript.rfind("\n") + 1
        return None if self.emulator.running else "the machine is off"

    def wait_for_screen_that(self, matches: Callable[[Screen], bool], what: str) -> Screen:
        def drawn() -> Screen | None:
            now = time.monotonic()
            self._receive()
            if now - self._last_activity < QUIET_TIME:
                return None
            screen = self._terminal.screen()
            return screen if matches(screen) else None

        return self.wait_until(drawn, what)

    def _key_is_waiting(self) -> bool:
        try:
            return bool(self.emulator.read_port(KEYBOARD_STATUS_PORT) & KEYBOARD_HAS_DATA)
        except EmulatorError:
            if self.emulator.running:
                raise
            return False  # The key has switched the machine off.

    def _receive(self) -> None:
        if data := self.emulator.read_serial():
            self._terminal.feed(data)
            self._last_activity = time.monotonic()

    def _start_afresh(self) -> None:
        self._receive()
        self._terminal.reset()
        self._terminal.transcript += "\n--- the machine starts again ---\n"
        self._read_up_to = len(self._terminal.transcript)
