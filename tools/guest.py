"""Builds the Linux guest: Debian's kernel and tools in one EFI program with its own command line.

The packages marked "guest" in packages.txt are downloaded once into the user's cache, and unpacked
rather than installed.
"""

import argparse
import fcntl
import hashlib
import os
import re
import shutil
import stat
import sys
import tempfile
from pathlib import Path

from tools import disks, packages
from tools.commands import CommandError, run
from tools.paths import GUEST, GUEST_DISK

CACHE = Path(os.environ.get("XDG_CACHE_HOME") or Path.home() / ".cache") / "qv-firmware"
OUR_FILES = Path(__file__).with_name("guest_root")

KERNEL_PACKAGE = "linux-image-cloud-amd64"
COMMAND_LINE = "console=ttyS0 quiet loglevel=1 no_timer_check cryptomgr.notests"

# What the guest takes from the unpacked packages, and the folder where it goes.
PACKAGE_FILES = {
    "bin/busybox": "bin",
    "bin/efibootmgr": "bin",
    "usr/bin/chattr": "bin",  # Linux marks most EFI variables as immutable.
    "usr/sbin/dmidecode": "bin",
    "lib/modules/*/kernel/fs/efivarfs/efivarfs.ko": "lib",
    "lib/x86_64-linux-gnu/ld-linux-x86-64.so.2": "lib64",
    "lib/x86_64-linux-gnu/libc.so.6": "lib",
    "lib/x86_64-linux-gnu/libcom_err.so.2": "lib",
    "lib/x86_64-linux-gnu/libdl.so.2": "lib",
    "lib/x86_64-linux-gnu/libe2p.so.2": "lib",
    "usr/lib/x86_64-linux-gnu/libefiboot.so.1": "lib",
    "usr/lib/x86_64-linux-gnu/libefivar.so.1": "lib",
    "usr/lib/x86_64-linux-gnu/libpopt.so.0": "lib",
}
KERNEL = "boot/vmlinuz-*"
EFI_STUB = "usr/lib/systemd/boot/efi/linuxx64.efi.stub"

# Where the stub finds its payload, as offsets from its image base.
SECTION_ADDRESSES = {".cmdline": 0x30000, ".linux": 0x40000, ".initrd": 0x1000000}


def linux_loader(name: str = "guest", files: disks.Files | None = None) -> bytes:
    """The guest as one EFI program, to put anywhere on a disk.

    `name` becomes its host name, by which a test can tell which loader was started. `files` are
    added to its root file system.
    """
    extras = {"etc/hostname": name.encode(), **(files or {})}
    with tempfile.TemporaryDirectory() as scratch:
        folder = Path(scratch)
        (folder / ".cmdline").write_text(COMMAND_LINE)
        (folder / ".linux").symlink_to(GUEST / "kernel")
        (folder / ".initrd").write_bytes((GUEST / "root.cpio").read_bytes() + cpio_archive(extras))
        options = []
        for section, address in SECTION_ADDRESSES.items():
            options.append(f"--add-section={section}={section}")
            options.append(f"--change-section-vma={section}={address}")
        run("objcopy", *options, GUEST / "stub.efi", "loader.efi", cwd=folder)
        return (folder / "loader.efi").read_bytes()


def linux_disk(path: Path, name: str = "guest", loader: str = disks.DEFAULT_LOADER) -> Path:
    """A GPT disk whose one partition holds the guest called `name` at the path `loader`."""
    return disks.gpt_disk(path, disks.Partition({loader: linux_loader(name)}))


def cpio_archive(files: disks.Files) -> bytes:
    """An initial RAM file system. Every file is executable, which spares a list of modes."""
    names = {Path(name.lstrip("/")): file for name, file in files.items()}
    folders = sorted({folder for name in names for folder in name.parents[:-1]})
    entries = [(str(folder), stat.S_IFDIR, b"") for folder in folders]
    entries += [(str(name), stat.S_IFREG, disks.contents_of(file)) for name, file in names.items()]
    archive = bytearray()
    for name, kind, data in [*entries, ("TRAILER!!!", 0, b"")]:
        fields = (0, kind | 0o755, 0, 0, 1, 0, len(data), 0, 0, 0, 0, len(name) + 1, 0)
        header = "070701" + "".join(f"{value:08X}" for value in fields) + name + "\0"
        for part in header.encode(), data:
            archive += part + bytes(-len(part) % 4)
    return bytes(archive)


def download_and_unpack(names: list[str], destination: Path) -> None:
    """Uses package lists of its own, so that it needs no root and cannot find them stale."""
    with tempfile.TemporaryDirectory(dir=CACHE) as scratch:
        folder = Path(scratch)
        (folder / "lists/partial").mkdir(parents=True)
        options = [f"-oDir::State::Lists={folder}/lists", f"-oDir::Cache={folder}"]
        options.append("-oAPT::Sandbox::User=root")
        run("apt-get", *options, "--error-on=any", "update")
        # The kernel's package only points at that of the current version.
        relations = run("apt-cache", *options, "depends", KERNEL_PACKAGE).decode()
        kernels = re.findall(r"Depends: (linux-image-\S+)", relations)
        run("apt-get", *options, "download", *names, *kernels, cwd=folder)
        for package in folder.glob("*.deb"):
            run("dpkg", "--extract", package, folder / "root")
        (folder / "root").rename(destination)


def unpacked_packages() -> Path:
    names = packages.listed("guest")
    folder = CACHE / ("guest-" + hashlib.sha256(" ".join(names).encode()).hexdigest()[:12])
    CACHE.mkdir(parents=True, exist_ok=True)
    with (CACHE / "lock").open("w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not folder.exists():
            print(f"Downloading for the Linux guest: {' '.join(names)}", flush=True)
            download_and_unpack(names, folder)
    return folder


def build(extra_files: disks.Files) -> None:
    unpacked = unpacked_packages()

    def find(pattern: str) -> Path:
        return next(unpacked.glob(pattern))

    files = {f"{to}/{Path(pattern).name}": find(pattern) for pattern, to in PACKAGE_FILES.items()}
    files |= {str(f.relative_to(OUR_FILES)): f for f in sorted(OUR_FILES.rglob("*")) if f.is_file()}
    GUEST.mkdir(parents=True, exist_ok=True)
    (GUEST / "root.cpio").write_bytes(cpio_archive({**files, **extra_files}))
    shutil.copyfile(find(KERNEL), GUEST / "kernel")
    shutil.copyfile(find(EFI_STUB), GUEST / "stub.efi")
    linux_disk(GUEST_DISK)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("files", nargs="*", metavar="PATH_IN_GUEST=FILE")
    pairs = (argument.split("=", 1) for argument in parser.parse_args().files)
    try:
        build({name: Path(file) for name, file in pairs})
    except CommandError as error:
        sys.exit(f"Cannot build the Linux guest: {str(error).splitlines()[-1]}")


if __name__ == "__main__":
    main()
