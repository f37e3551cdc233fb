"""Firmware volumes, files and sections, as volume 3 of the PI standard lays them out."""

import struct
from collections.abc import Iterable
from dataclasses import dataclass
from enum import IntEnum
from uuid import UUID

ERASED = b"\xff"
FILE_HEADER_SIZE = 24
FILE_ALIGNMENT = 8
FILE_HAS_CHECKSUM = 0x40
FILE_NO_CHECKSUM = 0xAA
FILE_STATE_VALID = 0xF8
SECTION_HEADER_SIZE = 4
SECTION_ALIGNMENT = 4


class FileType(IntEnum):
    FREEFORM = 0x02
    DRIVER = 0x07
    APPLICATION = 0x09
    SMM = 0x0A
    VOLUME_IMAGE = 0x0B
    PAD = 0xF0


class SectionType(IntEnum):
    GUID_DEFINED = 0x02
    PE32 = 0x10
    DXE_DEPEX = 0x13
    USER_INTERFACE = 0x15
    VOLUME_IMAGE = 0x17
    RAW = 0x19
    SMM_DEPEX = 0x1C


def _padding(size: int, alignment: int) -> int:
    return -size % alignment


def _size24(size: int) -> bytes:
    return size.to_bytes(3, "little")


@dataclass
class Section:
    type: int
    body: bytes


def parse_sections(data: bytes) -> list[Section]:
    sections = []
    offset = 0
    while offset < len(data):
        size = int.from_bytes(data[offset : offset + 3], "little")
        if size < SECTION_HEADER_SIZE:
            raise ValueError(f"section of {size} bytes at {offset:#x}")
        body = data[offset + SECTION_HEADER_SIZE : offset + size]
        sections.append(Section(data[offset + 3], body))
        offset += size + _padding(size, SECTION_ALIGNMENT)
    return sections


def pack_sections(sections: Iterable[Section]) -> bytes:
    data = b""
    for section in sections:
        data += bytes(_padding(len(data), SECTION_ALIGNMENT))
        data += _size24(SECTION_HEADER_SIZE + len(section.body)) + bytes([section.type])
        data += section.body
    return data


@dataclass
class File:
    guid: UUID
    type: int
    body: bytes
    attributes: int = 0

    @property
    def name(self) -> str | None:
        """The text of the file's user-interface section."""
        for section in [] if self.type == FileType.PAD else parse_sections(self.body):
            if section.type == SectionType.USER_INTERFACE:
                return section.body.decode("utf-16-le").rstrip("\0")
        return None

    def pack(self) -> bytes:
        fields = bytes([self.type, self.attributes]) + _size24(FILE_HEADER_SIZE + len(self.body))
        header_sum = -sum(self.guid.bytes_le + fields) & 0xFF
        has_sum = self.attributes & FILE_HAS_CHECKSUM
        body_sum = -sum(self.body) & 0xFF if has_sum else FILE_NO_CHECKSUM
        header = self.guid.bytes_le + bytes([header_sum, body_sum]) + fields
        return header + bytes([FILE_STATE_VALID]) + self.body


class Volume:
    """The volume at the start of `data`. Its files may be edited; its size and header stay."""

    def __init__(self, data: bytes):
        self.size, signature, header_size = struct.unpack_from("<Q4s4xH", data, 32)
        if signature != b"_FVH":
            raise ValueError("not a firmware volume")
        self._header = data[:header_size]
        self.files: list[File] = []
        offset = header_size
        while offset + FILE_HEADER_SIZE <= self.size:
            header = data[offset : offset + FILE_HEADER_SIZE]
            if header == ERASED * FILE_HEADER_SIZE:
                break
            guid, kind, attributes, size_field = struct.unpack("<16s2xBB3sx", header)
            size = int.from_bytes(size_field, "little")
            body = data[offset + FILE_HEADER_SIZE : offset + size]
            self.files.append(File(UUID(bytes_le=guid), kind, body, attributes))
            offset += size + _padding(size, FILE_ALIGNMENT)

    def pack(self) -> bytes:
        data = bytearray(self._header)
        for file in self.files:
            data += ERASED * _padding(len(data), FILE_ALIGNMENT) + file.pack()
        if len(data) > self.size:
            raise ValueError(f"the volume overflows by {len(data) - self.size} bytes")
        return bytes(data.ljust(self.size, ERASED))
