"""The boot entries as efibootmgr, in the Linux guest, reports them."""

import re
from dataclasses import dataclass

from tools.linux_shell import LinuxShell

_ENTRY = re.compile(r"^Boot([0-9A-F]{4})([* ]) (.*?)\t(.*)$", re.MULTILINE)


@dataclass(frozen=True)
class Entry:
    number: str
    active: bool
    description: str
    path: str


class BootEntries:
    """One reading. Numbers are four hexadecimal digits, as efibootmgr takes them."""

    def __init__(self, linux: LinuxShell):
        self._report = linux.run("efibootmgr --verbose")
        entries = {
            number: Entry(number, mark == "*", description, path)
            for number, mark, description, path in _ENTRY.findall(self._report)
        }
        self.current = self._field("BootCurrent")
        self.next = self._field("BootNext")
        self.order = re.findall(r"\w+", self._field("BootOrder") or "")
        self.listed = [entries[number] for number in self.order]

    def __repr__(self) -> str:
        return self._report

    @property
    def offered(self) -> list[str]:
        """The descriptions of the active entries of BootOrder."""
        return [entry.description for entry in self.listed if entry.active]

    def number_of(self, description: str) -> str:
        """Of the one entry of BootOrder that is described so."""
        (number,) = (entry.number for entry in self.listed if entry.description == description)
        return number

    def _field(self, name: str) -> str | None:
        match = re.search(rf"^{name}: (\S+)", self._report, re.MULTILINE)
        return match and match[1]
