"""The Linux guest as seen through its shell on the serial port."""

import base64
import re
import shlex
import struct
from typing import TYPE_CHECKING, NamedTuple

from tools.variable_store import PERSISTENT

if TYPE_CHECKING:
    from tools.machine import Machine

PROMPT = "linux# "

# The quotes keep the terminal's echo of the command from looking like its result.
_WRAPPER = "echo '[out'put]; sh -c {}; echo '[sta'tus $?]\n"
_RESULT = re.compile(r"\[output]\n(.*?)\[status (\d+)]\n.*?" + PROMPT, re.DOTALL)

_LONGEST_LINE = 1000  # The shell's line editor drops the rest.
_UPLOAD_CHUNK = 600


class Outcome(NamedTuple):
    status: int
    output: str


class LinuxShell:
    def __init__(self, machine: "Machine"):
        self._machine = machine

    def attempt(self, command: str) -> Outcome:
        """Runs a command that may fail. The output includes its errors, and is stripped."""
        line = _WRAPPER.format(shlex.quote(command))
        if len(line) > _LONGEST_LINE or not command.isascii() or not command.isprintable():
            self.write_file("/tmp/script", command.encode())
            return self.attempt("sh /tmp/script")
        self._machine.send(line)
        output, status = self._machine.expect(_RESULT).groups()
        return Outcome(int(status), output.strip())

    def run(self, command: str) -> str:
        """Runs a command that must succeed, and returns its output."""
        status, output = self.attempt(command)
        if status:
            raise AssertionError(f"`{command}` ended with status {status}:\n{output}")
        return output

    def read_file(self, path: str) -> bytes:
        return base64.b64decode(self.run(f"base64 {shlex.quote(path)}"))

    def write_file(self, path: str, data: bytes) -> None:
        """The file gets its contents in a single write, as efivarfs demands."""
        self.run(": > /tmp/upload")
        for start in range(0, len(data), _UPLOAD_CHUNK):
            chunk = base64.b64encode(data[start : start + _UPLOAD_CHUNK]).decode()
            self.run(f"echo {chunk} | base64 -d >> /tmp/upload")
        self.run(f"dd if=/tmp/upload of={shlex.quote(path)} bs=1M")

    def read_variable(self, name: str, guid: str) -> bytes | None:
        """The data of an EFI variable, or None if Linux sees no such variable."""
        path = _variable_path(name, guid)
        if self.attempt(f"test -e {shlex.quote(path)}").status:
            return None
        return self.read_file(path)[4:]

    def write_variable(self, name: str, guid: str, data: bytes, attributes: int = PERSISTENT) -> None:
        path = _variable_path(name, guid)
        self.attempt(f"chattr -i {shlex.quote(path)}")
        self.write_file(path, struct.pack("<I", attributes) + data)

    def delete_variable(self, name: str, guid: str) -> None:
        path = shlex.quote(_variable_path(name, guid))
        self.run(f"chattr -i {path} && rm {path}")


def _variable_path(name: str, guid: str) -> str:
    return f"/sys/firmware/efi/efivars/{name}-{guid.lower()}"
