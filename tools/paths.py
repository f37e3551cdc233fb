"""Where the build puts things, and where Debian keeps the emulator's stock firmware."""

import json
from pathlib import Path

REPOSITORY = Path(__file__).resolve().parent.parent
BUILD = REPOSITORY / "build"
IMAGES = BUILD / "images"
FLASH_FILES = BUILD / "flash-files"
TEST_PROGRAMS = BUILD / "test-programs"
GUEST = BUILD / "guest"

FIRST_START_VARIABLES = IMAGES / "vars.fd"
GUEST_DISK = GUEST / "disk.img"

STOCK_FIRMWARE = Path("/usr/share/OVMF/OVMF_CODE_4M.secboot.fd")
SECURE_BOOT_VARIABLES = Path("/usr/share/OVMF/OVMF_VARS_4M.ms.fd")

DEFAULT_BOARD = 2


def board_image(board: int = DEFAULT_BOARD) -> Path:
    return IMAGES / f"board-{board}.fd"


def smm_programs() -> dict[str, Path]:
    """The ELF file behind each SMM image of the product, the board and the tests, by name."""
    kinds = {file.stem: json.loads(file.read_text())["kind"] for file in FLASH_FILES.glob("*.json")}
    return {elf.stem: elf for elf in BUILD.rglob("*.elf") if kinds.get(elf.stem) == "smm"}
