"""Converts a static position-independent ELF file, linked with cmake/image.ld, to a PE32+ image.

The output depends on nothing but the input: it holds no time stamp, path or debug record.
"""

import argparse
import itertools
import struct
import sys
from collections.abc import Iterator
from dataclasses import dataclass
from pathlib import Path

PAGE_SIZE = 0x1000
FILE_ALIGNMENT = 0x200
HEADERS_SIZE = 0x200
CODE_LIMIT = 90 * 1024

ELF_SECTION_ALLOCATED = 0x2
ELF_SECTION_NO_BITS = 8
ELF_RELOCATION_RELATIVE = 8
ELF_LOADER_TABLES = {".rela.dyn", ".dynamic", ".dynsym", ".dynstr"}

MACHINE_X64 = 0x8664
EXECUTABLE_LARGE_ADDRESS_AWARE = 0x0022
PE32_PLUS = 0x20B
SUBSYSTEM_APPLICATION = 10
SUBSYSTEM_BOOT_SERVICE_DRIVER = 11
DYNAMIC_BASE_NX_COMPATIBLE = 0x0140
DIRECTORY_COUNT = 16
RELOCATION_DIRECTORY = 5
RELOCATION_DIR64 = 0xA000

CODE = 0x6000_0020
READ_ONLY_DATA = 0x4000_0040
WRITABLE_DATA = 0xC000_0040
DISCARDABLE_DATA = 0x4200_0040

# Each PE section: its name, its characteristics and the ELF sections that it is made of.
LAYOUT = (
    (".text", CODE, (".text",)),
    (".rdata", READ_ONLY_DATA, (".rodata",)),
    (".data", WRITABLE_DATA, (".data", ".bss")),
)


class ConversionError(Exception):
    """The ELF file cannot become a sound image."""


def align(value: int, alignment: int) -> int:
    return -(-value // alignment) * alignment


def text_at(table: bytes, offset: int) -> str:
    return table[offset : table.index(0, offset)].decode()


@dataclass
class ElfSection:
    address: int
    size: int
    allocated: bool
    data: bytes


@dataclass
class PeSection:
    name: str
    characteristics: int
    address: int
    size: int
    data: bytes


class Elf:
    """The parts of an ELF64 file that the conversion needs."""

    def __init__(self, file: bytes):
        self.entry, _, table = struct.unpack_from("<QQQ", file, 24)
        stride, count, names_index = struct.unpack_from("<HHH", file, 58)
        headers = [struct.unpack_from("<IIQQQQ", file, table + i * stride) for i in range(count)]
        names = file[headers[names_index][4] :]
        self.sections = {
            text_at(names, name): ElfSection(
                address,
                size,
                bool(flags & ELF_SECTION_ALLOCATED),
                b"" if kind == ELF_SECTION_NO_BITS else file[offset : offset + size],
            )
            for name, kind, flags, address, offset, size in headers
            if size
        }

    def data(self, name: str) -> bytes:
        return self.sections[name].data if name in self.sections else b""

    def relocations(self) -> dict[int, int]:
        """Maps the address of each absolute pointer to the address that it points at."""
        pointers = {}
        for address, kind, target in struct.iter_unpack("<QQQ", self.data(".rela.dyn")):
            if kind != ELF_RELOCATION_RELATIVE:
                raise ConversionError(f"relocation {kind:#x} at {address:#x} is not relative")
            pointers[address] = target
        return pointers

    def stack_frames(self) -> Iterator[tuple[str, int]]:
        """Yields the name and frame size of each function, as -fstack-size-section noted them."""
        symbols = struct.iter_unpack("<I4xQ8x", self.data(".symtab"))
        names = {address: text_at(self.data(".strtab"), name) for name, address in symbols}
        stream = iter(self.data(".stack_sizes"))
        while address := bytes(itertools.islice(stream, 8)):
            yield names.get(int.from_bytes(address, "little"), "?"), read_uleb128(stream)


def read_uleb128(stream: Iterator[int]) -> int:
    byte = next(stream)
    return byte if byte < 0x80 else byte & 0x7F | read_uleb128(stream) << 7


def check_stack_frames(elf: Elf, limit: int) -> None:
    if ".stack_sizes" not in elf.sections:
        raise ConversionError("the image notes no stack frames (link it with -stack-size-section)")
    for function, size in elf.stack_frames():
        if size > limit:
            raise ConversionError(f"{function} has a stack frame of {size} bytes (limit {limit})")


def check_code_size(elf: Elf) -> None:
    if (size := elf.sections[".text"].size) > CODE_LIMIT:
        raise ConversionError(f"the image has {size} bytes of code (limit {CODE_LIMIT})")


def check_nothing_is_lost(elf: Elf) -> None:
    known = ELF_LOADER_TABLES.union(*(parts for _, _, parts in LAYOUT))
    for name, section in elf.sections.items():
        if section.allocated and name not in known:
            raise ConversionError(f"the linker script does not place section {name}")


def program_sections(elf: Elf) -> Iterator[PeSection]:
    pointers = elf.relocations()
    for name, characteristics, part_names in LAYOUT:
        parts = [elf.sections[part] for part in part_names if part in elf.sections]
        if not parts:
            continue
        start = parts[0].address
        data = bytearray(parts[0].data)  # Only .bss ever follows, and the loader zeroes it.
        for address, target in pointers.items():
            if start <= address < start + len(data):
                struct.pack_into("<Q", data, address - start, target)
        size = parts[-1].address + parts[-1].size - start
        yield PeSection(name, characteristics, start, size, bytes(data))


def relocation_blocks(addresses: list[int]) -> bytes:
    """Without any block a loader takes the image for one that cannot move, so there is always one."""
    pages: dict[int, list[int]] = {} if addresses else {PAGE_SIZE: [0, 0]}
    for address in sorted(addresses):
        page, offset = divmod(address, PAGE_SIZE)
        pages.setdefault(page * PAGE_SIZE, []).append(RELOCATION_DIR64 | offset)
    blocks = b""
    for page, entries in pages.items():
        entries += [0] * (len(entries) % 2)
        blocks += struct.pack(f"<II{len(entries)}H", page, 8 + 2 * len(entries), *entries)
    return blocks


def end_of(section: PeSection) -> int:
    return align(section.address + section.size, PAGE_SIZE)


def optional_header(sections: list[PeSection], entry: int, subsystem: int) -> bytes:
    code, *data, relocations = sections
    code_size = align(len(code.data), FILE_ALIGNMENT)
    data_size = sum(align(len(section.data), FILE_ALIGNMENT) for section in [*data, relocations])
    directories = [(0, 0)] * DIRECTORY_COUNT
    directories[RELOCATION_DIRECTORY] = (relocations.address, relocations.size)
    return b"".join(
        [
            struct.pack("<H2xII4xII", PE32_PLUS, code_size, data_size, entry, code.address),
            struct.pack("<8xII16x", PAGE_SIZE, FILE_ALIGNMENT),
            struct.pack("<II4x", end_of(relocations), HEADERS_SIZE),
            struct.pack("<HH36xI", subsystem, DYNAMIC_BASE_NX_COMPATIBLE, DIRECTORY_COUNT),
            *(struct.pack("<II", *directory) for directory in directories),
        ]
    )


def convert(elf: Elf, subsystem: int) -> bytes:
    check_nothing_is_lost(elf)
    check_code_size(elf)
    sections = list(program_sections(elf))
    blocks = relocation_blocks(list(elf.relocations()))
    sections.append(PeSection(".reloc", DISCARDABLE_DATA, end_of(sections[-1]), len(blocks), blocks))

    optional = optional_header(sections, elf.entry, subsystem)
    headers = struct.pack("<2s58xI4s", b"MZ", 64, b"PE")
    headers += struct.pack(
        "<HH12xHH", MACHINE_X64, len(sections), len(optional), EXECUTABLE_LARGE_ADDRESS_AWARE
    )
    headers += optional
    body = b""
    for section in sections:
        data = section.data.ljust(align(len(section.data), FILE_ALIGNMENT), b"\0")
        offset = HEADERS_SIZE + len(body) if data else 0
        headers += struct.pack("<8sII", section.name.encode(), section.size, section.address)
        headers += struct.pack("<II12xI", len(data), offset, section.characteristics)
        body += data
    return headers.ljust(HEADERS_SIZE, b"\0") + body


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--application", action="store_true", help="not a driver")
    parser.add_argument("--frame-limit", type=int, help="refuse larger stack frames (bytes)")
    parser.add_argument("elf", type=Path)
    parser.add_argument("image", type=Path)
    arguments = parser.parse_args()

    elf = Elf(arguments.elf.read_bytes())
    subsystem = SUBSYSTEM_APPLICATION if arguments.application else SUBSYSTEM_BOOT_SERVICE_DRIVER
    try:
        if arguments.frame_limit:
            check_stack_frames(elf, arguments.frame_limit)
        arguments.image.write_bytes(convert(elf, subsystem))
    except ConversionError as error:
        sys.exit(f"{arguments.elf.name}: {error}")


if __name__ == "__main__":
    main()
