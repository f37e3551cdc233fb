"""The QEMU process: its command line, its monitor and the bytes of its serial port."""

import json
import os
import re
import socket
import subprocess
from collections.abc import Sequence
from dataclasses import dataclass
from pathlib import Path
from typing import Any

from tools.devices import Device, UsbController, UsbStick, escape

MONITOR_TIMEOUT = 120
INTERRUPT_FLAG = 0x200

CHIPSET = (
    "-nodefaults -machine q35,smm=on -accel tcg -m 512"
    " -global driver=cfi.pflash01,property=secure,value=on"
    " -device mc146818rtc,iobase=0x72,irq=5"  # The upper half of the CMOS.
).split()

# Time advances with the instructions executed, so it repeats whatever the host's load.
COUNTED_TIME = "-icount shift=3,sleep=off -rtc base=2024-01-01T00:00:00,clock=vm".split()


class EmulatorError(Exception):
    """QEMU ended, or refused a command."""


@dataclass
class Hardware:
    firmware: Path
    devices: Sequence[Device] = ()
    video: bool = True
    serial: bool = True
    window: bool = False
    counted_time: bool = False
    extra_arguments: Sequence[str] = ()

    def arguments(self) -> list[str]:
        devices = [device for device in self.devices if not isinstance(device, UsbController)]
        if any(isinstance(device, (UsbController, UsbStick)) for device in self.devices):
            devices.insert(0, UsbController())
        return [
            *CHIPSET,
            *["-drive", f"if=pflash,format=raw,unit=0,readonly=on,file={escape(self.firmware)}"],
            *["-vga", "std" if self.video else "none"],
            *["-display", "gtk" if self.window else "none"],
            *(["-serial", "chardev:serial"] if self.serial else []),
            *(COUNTED_TIME if self.counted_time else []),
            *(argument for device in devices for argument in device.arguments()),
            *self.extra_arguments,
        ]


class Emulator:
    """One run of QEMU, from power-on to power-off. It cannot outlive this process."""

    def __init__(self, hardware: Hardware, variables: Path, folder: Path):
        self._resets = 0
        self._errors = folder / "qemu.log"
        self._open_serial_port(folder)
        ours, theirs = socket.socketpair()
        command = [
            *["setpriv", "--pdeathsig", "KILL", "qemu-system-x86_64"],
            *["-chardev", f"pipe,id=serial,path={escape(folder / 'serial')}"],
            *["-chardev", f"socket,id=monitor,fd={theirs.fileno()}", "-mon", "monitor,mode=control"],
            *["-drive", f"if=pflash,format=raw,unit=1,file={escape(variables)}"],
            *hardware.arguments(),
        ]
        with ours, theirs, self._errors.open("w") as errors:
            self._process = subprocess.Popen(
                command, stdin=subprocess.DEVNULL, stderr=errors, pass_fds=[theirs.fileno()]
            )
            ours.settimeout(MONITOR_TIMEOUT)
            self._monitor = ours.makefile("rwb", buffering=0)
        self.command("qmp_capabilities")

    def _open_serial_port(self, folder: Path) -> None:
        """Output goes to a plain file, so that the machine never waits for a reader."""
        self._input_path = folder / "serial.in"
        self._input_path.unlink(missing_ok=True)
        os.mkfifo(self._input_path)
        self._input = self._input_path.open("r+b", buffering=0)
        self._output = (folder / "serial.out").open("w+b", buffering=0)

    @property
    def running(self) -> bool:
        return self._process.poll() is None

    def read_serial(self) -> bytes:
        """What the machine has sent since the last call."""
        return b"" if self._output.closed else self._output.read()

    def write_serial(self, data: bytes) -> None:
        self._input.write(data)

    def command(self, name: str, **arguments: Any) -> Any:
        """Runs a QMP command and returns its result."""
        try:
            self._monitor.write(json.dumps({"execute": name, "arguments": arguments}).encode())
            while line := self._monitor.readline():
                message = json.loads(line)
                if message.get("event") == "RESET":
                    self._resets += 1
                elif "error" in message:
                    raise EmulatorError(f"{name}: {message['error']['desc']}")
                elif "return" in message:
                    return message["return"]
        except (ConnectionError, ValueError):  # The latter if it has been closed.
            pass
        self._process.wait()
        raise EmulatorError(self._errors.read_text().strip() or "the machine is off")

    def reset_count(self) -> int:
        self.command("query-status")  # Events are read on the way to a command's result.
        return self._resets

    def read_port(self, port: int) -> int:
        reply = self.command("human-monitor-command", **{"command-line": f"i /b {port}"})
        return int(reply.split("=")[1], 16)

    def is_halted_for_good(self) -> bool:
        """Whether the first processor is halted, and takes no interrupt that could wake it."""
        reply = self.command("human-monitor-command", **{"command-line": "info registers"})
        flags, halted = re.search(r"[ER]FL=(\w+).* HLT=(\d)", reply).groups()
        return halted == "1" and not int(flags, 16) & INTERRUPT_FLAG

    def send_keys(self, codes: Sequence[str]) -> None:
        """Presses the keys with these QEMU names together, and releases them."""
        strokes = [(code, True) for code in codes] + [(code, False) for code in reversed(codes)]
        events = [
            {"type": "key", "data": {"down": down, "key": {"type": "qcode", "data": code}}}
            for code, down in strokes
        ]
        self.command("input-send-event", events=events)

    def close(self) -> None:
        """Cuts the power. QEMU still finishes the writes to flash and disks that it has accepted."""
        self._process.terminate()
        try:
            self._process.wait(MONITOR_TIMEOUT)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        for file in self._monitor, self._input, self._output:
            file.close()
        self._input_path.unlink(missing_ok=True)
