"""Makes disk images, and reads files back from them. Nothing here needs root.

Files are given as {"EFI/BOOT/BOOTX64.EFI": contents}, the contents being bytes or a path. Each
function returns the path that it was given.
"""

import struct
import tempfile
import uuid
import zlib
from collections.abc import Mapping, Sequence
from dataclasses import dataclass, field
from pathlib import Path

from tools.commands import run

Files = Mapping[str, bytes | Path]

DEFAULT_LOADER = "EFI/BOOT/BOOTX64.EFI"

MEGABYTE = 1 << 20
SECTOR_SIZE = 512
FIRST_PARTITION_SECTOR = MEGABYTE // SECTOR_SIZE

GPT_SYSTEM_PARTITION = "C12A7328-F81F-11D2-BA4B-00A0C93EC93B"
MBR_SYSTEM_PARTITION = 0xEF
MBR_NTFS = 0x07
MBR_SIGNATURE_OFFSET = 440


@dataclass
class Partition:
    """A FAT partition with `files`, or one that holds the ready-made file system `image`."""

    files: Files = field(default_factory=dict)
    image: Path | None = None
    label: str = ""
    gpt_type: str = GPT_SYSTEM_PARTITION
    gpt_guid: str | None = None
    mbr_type: int = MBR_SYSTEM_PARTITION
    active: bool = False


def contents_of(file: bytes | Path) -> bytes:
    return file.read_bytes() if isinstance(file, Path) else file


def fat_image(path: Path, files: Files, label: str = "", spare_megabytes: int = 4) -> Path:
    """A file system with no partition table, as on many USB sticks."""
    contents = {name: contents_of(file) for name, file in files.items()}
    _make_blank(path, sum(map(len, contents.values())) // MEGABYTE + 1 + spare_megabytes)
    run("mkfs.fat", "--invariant", *(["-n", label] if label else []), path)
    with tempfile.TemporaryDirectory() as folder:
        for name, data in contents.items():
            file = Path(folder, name.replace("\\", "/").lstrip("/"))
            file.parent.mkdir(parents=True, exist_ok=True)
            file.write_bytes(data)
        if contents:
            run("mcopy", "-s", "-i", path, *sorted(Path(folder).iterdir()), "::")
    return path


def ntfs_image(path: Path, label: str, megabytes: int = 8) -> Path:
    """An empty NTFS file system, to become a Partition's image."""
    _make_blank(path, megabytes)
    run("mkntfs", "--force", "--fast", "--sector-size", str(SECTOR_SIZE), "--label", label, path)
    return path


def gpt_disk(path: Path, *partitions: Partition) -> Path:
    """GUIDs that are not given follow from the file's name, so they repeat from run to run."""
    options = [f"--disk-guid={_guid_for(path.name)}"]
    extents = _write_partitions(path, partitions)
    for number, (partition, (start, count)) in enumerate(zip(partitions, extents), 1):
        guid = partition.gpt_guid or _guid_for(f"{path.name}/{number}")
        options += [
            f"--new={number}:{start}:{start + count - 1}",
            f"--typecode={number}:{partition.gpt_type}",
            f"--partition-guid={number}:{guid}",
            f"--change-name={number}:{partition.label}",
        ]
    run("sgdisk", *options, path)
    return path


def mbr_disk(path: Path, *partitions: Partition) -> Path:
    """The first partition starts at FIRST_PARTITION_SECTOR, and each follows the one before."""
    entries = b"".join(
        struct.pack("<B3xB3xII", 0x80 if partition.active else 0, partition.mbr_type, start, count)
        for partition, (start, count) in zip(partitions, _write_partitions(path, partitions))
    )
    with path.open("r+b") as disk:
        disk.seek(MBR_SIGNATURE_OFFSET)
        disk.write(struct.pack("<I2x64sH", zlib.crc32(path.name.encode()), entries, 0xAA55))
    return path


def iso_image(path: Path, files: Files) -> Path:
    """A CD whose El Torito boot image is a FAT file system with `files`."""
    with tempfile.TemporaryDirectory() as folder:
        fat_image(Path(folder, "efi.img"), files, spare_megabytes=1)
        run("xorriso", "-as", "mkisofs", "-e", "efi.img", "-no-emul-boot", "-o", path, folder)
    return path


def read_file(image: Path, name: str, start_sector: int = 0) -> bytes:
    return run("mcopy", "-i", f"{image}@@{start_sector * SECTOR_SIZE}", f"::{name}", "-")


def _make_blank(path: Path, megabytes: int) -> None:
    with path.open("wb") as file:
        file.truncate(megabytes * MEGABYTE)


def _guid_for(name: str) -> uuid.UUID:
    return uuid.uuid5(uuid.NAMESPACE_URL, name)


def _write_partitions(path: Path, partitions: Sequence[Partition]) -> list[tuple[int, int]]:
    """Leaves a megabyte for tables at each end. Returns each start sector and sector count."""
    extents = []
    with path.open("wb") as disk, tempfile.NamedTemporaryFile() as scratch:
        disk.seek(FIRST_PARTITION_SECTOR * SECTOR_SIZE)
        for partition in partitions:
            label = partition.label[:11]  # All that FAT has room for.
            image = partition.image or fat_image(Path(scratch.name), partition.files, label)
            extents.append((disk.tell() // SECTOR_SIZE, image.stat().st_size // SECTOR_SIZE))
            disk.write(image.read_bytes())
        disk.truncate(disk.tell() + MEGABYTE)
    return extents
