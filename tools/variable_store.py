"""Reads and writes the emulated machine's variable flash (vars.fd).

The flash is a log: each write appends a record and marks the previous one as deleted, so the
records also tell how often a variable was written. Volatile variables are not in it.
"""

import struct
from dataclasses import dataclass
from pathlib import Path
from uuid import UUID

from tools.paths import FIRST_START_VARIABLES

GLOBAL_VARIABLE = "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"
SETTINGS_VARIABLE = "FB3B9ECE-4ABA-4933-B49D-B4D67D892351"
BOARD_VARIABLE = "726C795C-486C-4C1F-A6E7-15699C5B8A5F"
FACTORY_VARIABLE = "20AB3EB1-3C8F-4A4C-B87E-372426066D97"

NON_VOLATILE = 1
BOOT_ACCESS = 2
RUNTIME_ACCESS = 4
PRE_BOOT_ONLY = NON_VOLATILE | BOOT_ACCESS
PERSISTENT = PRE_BOOT_ONLY | RUNTIME_ACCESS

_VOLUME_HEADER_SIZE_OFFSET = 48
_STORE_HEADER = struct.Struct("<16xI8x")
_RECORD_HEADER = struct.Struct("<HBxI28xII16s")
_RECORD_START = 0x55AA
_STATE_OFFSET = 2
_ADDED = 0x3F
_BEING_REPLACED = 0x3E
_DELETED = 0x3C


@dataclass(frozen=True)
class Record:
    """One write of a variable. `guid` is in upper case."""

    name: str
    guid: str
    attributes: int
    data: bytes
    live: bool
    offset: int


def _align(offset: int) -> int:
    return offset + -offset % 4


class VariableStore:
    """A copy of a variable flash in memory; by default the one for a first start."""

    def __init__(self, path: Path = FIRST_START_VARIABLES):
        self._flash = bytearray(path.read_bytes())
        (store,) = struct.unpack_from("<H", self._flash, _VOLUME_HEADER_SIZE_OFFSET)
        (size,) = _STORE_HEADER.unpack_from(self._flash, store)
        self._limit = store + size
        self._free = store + _STORE_HEADER.size
        self._spans: list[tuple[int, int]] = []
        while self._free + _RECORD_HEADER.size <= self._limit:
            start, _, _, name_size, data_size, _ = self._header(self._free)
            end = self._free + _RECORD_HEADER.size + name_size + data_size
            if start != _RECORD_START or end > self._limit:
                break
            self._spans.append((self._free, end))
            self._free = _align(end)

    def records(self) -> list[Record]:
        """Every record in the order of writing, the replaced and the deleted ones too."""
        return [self._record(start, end) for start, end in self._spans]

    def variables(self, guid: str) -> dict[str, bytes]:
        """The current variables of one vendor, by name."""
        return {r.name: r.data for r in self.records() if r.live and r.guid == guid.upper()}

    def get(self, name: str, guid: str) -> bytes | None:
        return self.variables(guid).get(name)

    def set(self, name: str, guid: str, data: bytes, attributes: int = PERSISTENT) -> "VariableStore":
        """Returns the store, so that calls can be chained."""
        self.delete(name, guid)
        encoded_name = (name + "\0").encode("utf-16-le")
        header = _RECORD_HEADER.pack(
            _RECORD_START, _ADDED, attributes, len(encoded_name), len(data), UUID(guid).bytes_le
        )
        record = header + encoded_name + data
        end = self._free + len(record)
        if end > self._limit:
            raise ValueError(f"no room for {name} in the variable store")
        self._flash[self._free : end] = record
        self._spans.append((self._free, end))
        self._free = _align(end)
        return self

    def delete(self, name: str, guid: str) -> "VariableStore":
        for record in self.records():
            if record.live and (record.name, record.guid) == (name, guid.upper()):
                self._flash[record.offset + _STATE_OFFSET] = _DELETED
        return self

    def save(self, path: Path) -> None:
        path.write_bytes(self._flash)

    def _header(self, offset: int) -> tuple:
        return _RECORD_HEADER.unpack_from(self._flash, offset)

    def _record(self, start: int, end: int) -> Record:
        _, state, attributes, name_size, _, guid = self._header(start)
        body = bytes(self._flash[start + _RECORD_HEADER.size : end])
        return Record(
            name=body[:name_size].decode("utf-16-le", "replace").rstrip("\0"),
            guid=str(UUID(bytes_le=guid)).upper(),
            attributes=attributes,
            data=body[name_size:],
            live=state in (_ADDED, _BEING_REPLACED),
            offset=start,
        )
