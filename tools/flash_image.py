"""Makes a flash image for the reference board: the stock firmware, less some files, plus ours."""

import argparse
import json
import lzma
import struct
from collections.abc import Collection, Iterable
from pathlib import Path
from uuid import UUID

from tools.firmware_volume import (
    File,
    FileType,
    Section,
    SectionType,
    Volume,
    pack_sections,
    parse_sections,
)

# The board has its own boot manager and SMBIOS records.
REPLACED_STOCK_FILES = {"BdsDxe", "UiApp", "SmbiosPlatformDxe"}

# Nothing here uses these, and every boot would pay for decompressing them.
UNUSED_STOCK_FILES = {
    "Shell",
    "tftpDynamicCommand",
    "httpDynamicCommand",
    "LinuxInitrdDynamicShellCommand",
    "SecureBootConfigDxe",
    "TlsDxe",
    "TlsAuthConfigDxe",
    "IScsiDxe",
    "HttpBootDxe",
    "HttpDxe",
    "HttpUtilitiesDxe",
    "DnsDxe",
    "TcpDxe",
    "LogoDxe",
    "DriverHealthManagerDxe",
    "RamDiskDxe",
    "VlanConfigDxe",
    "BootGraphicsResourceTableDxe",
    "VirtioFsDxe",
}

FILE_TYPES = {
    "dxe": FileType.DRIVER,
    "smm": FileType.SMM,
    "application": FileType.APPLICATION,
    "raw": FileType.FREEFORM,
}

DEPEX_PUSH = b"\x02"
DEPEX_AND = b"\x03"
DEPEX_TRUE = b"\x06"
DEPEX_END = b"\x08"
DEPEX_SCHEDULE_ON_REQUEST = b"\x09"

GUID_SECTION_HEADER_SIZE = 20
LZMA_PROPERTIES_SIZE = 5
LZMA_HEADER_SIZE = 13


def dependency_expression(terms: list[str], on_request: bool) -> bytes:
    """All of `terms`, each a protocol's GUID or "TRUE"."""
    operands = [
        DEPEX_TRUE if term == "TRUE" else DEPEX_PUSH + UUID(term).bytes_le
        for term in terms or ["TRUE"]
    ]
    prefix = DEPEX_SCHEDULE_ON_REQUEST if on_request else b""
    return prefix + b"".join(operands) + DEPEX_AND * (len(operands) - 1) + DEPEX_END


def load_file(description_path: Path) -> File:
    """Makes the firmware file that the build described in build/flash-files."""
    description = json.loads(description_path.read_text())
    kind, terms = description["kind"], description["depex"].split()
    sections = []
    if kind == "smm" or terms or description["on_request"]:
        depex_type = SectionType.SMM_DEPEX if kind == "smm" else SectionType.DXE_DEPEX
        sections.append(Section(depex_type, dependency_expression(terms, description["on_request"])))
    content_type = SectionType.RAW if kind == "raw" else SectionType.PE32
    sections.append(Section(content_type, Path(description["file"]).read_bytes()))
    name = (description["name"] + "\0").encode("utf-16-le")
    sections.append(Section(SectionType.USER_INTERFACE, name))
    return File(UUID(description["guid"]), FILE_TYPES[kind], pack_sections(sections))


def compress(data: bytes) -> bytes:
    """The firmware's decoder wants the real size where Python writes "unknown"."""
    stream = lzma.compress(data, lzma.FORMAT_ALONE, preset=6)
    return stream[:LZMA_PROPERTIES_SIZE] + struct.pack("<Q", len(data)) + stream[LZMA_HEADER_SIZE:]


def decompress(stream: bytes) -> bytes:
    # Reading it as a stream of unknown size works both with and without an end marker.
    (size,) = struct.unpack_from("<Q", stream, LZMA_PROPERTIES_SIZE)
    unsized = stream[:LZMA_PROPERTIES_SIZE] + b"\xff" * 8 + stream[LZMA_HEADER_SIZE:]
    return lzma.LZMADecompressor(lzma.FORMAT_ALONE).decompress(unsized, size)


def edit_dxe_volume(volume: Volume, drop: Collection[str], add: Iterable[File]) -> None:
    if missing := set(drop) - {file.name for file in volume.files}:
        raise ValueError(f"the flash image has no file named {', '.join(sorted(missing))}")
    volume.files = [file for file in volume.files if file.name not in drop]
    for file in add:
        if twin := next((other for other in volume.files if other.guid == file.guid), None):
            raise ValueError(f"{file.name} has the same GUID as {twin.name}")
        volume.files.append(file)


def edit_flash(flash: bytes, drop: Collection[str], add: Iterable[File]) -> bytes:
    """Returns `flash` without the DXE-phase files named in `drop`, and with the files of `add`.

    The DXE volume is the last of the volumes in the outer volume's one compressed file.
    """
    outer = Volume(flash)
    container = next(file for file in outer.files if file.type == FileType.VOLUME_IMAGE)
    (compressed,) = parse_sections(container.body)
    sections = parse_sections(decompress(compressed.body[GUID_SECTION_HEADER_SIZE:]))
    holder = [section for section in sections if section.type == SectionType.VOLUME_IMAGE][-1]

    volume = Volume(holder.body)
    edit_dxe_volume(volume, drop, add)

    holder.body = volume.pack()
    compressed.body = compressed.body[:GUID_SECTION_HEADER_SIZE] + compress(pack_sections(sections))
    container.body = pack_sections([compressed])
    return outer.pack() + flash[outer.size :]


def board_flash(stock: bytes, files: Iterable[File]) -> bytes:
    return edit_flash(stock, REPLACED_STOCK_FILES | UNUSED_STOCK_FILES, files)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("stock", type=Path)
    parser.add_argument("output", type=Path)
    parser.add_argument("descriptions", type=Path, nargs="*")
    arguments = parser.parse_args()

    files = [load_file(path) for path in arguments.descriptions]
    arguments.output.write_bytes(board_flash(arguments.stock.read_bytes(), files))


if __name__ == "__main__":
    main()
