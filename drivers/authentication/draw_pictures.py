"""Draws Keyhold's two pictures, and writes them as BMP files inside the C++ source it is given."""

import math
import struct
import sys
from collections.abc import Callable
from pathlib import Path

Colour = tuple[int, int, int]  # Blue, green, red.
Drawing = Callable[[int, int], Colour]

PAPER = (0xFF, 0xFF, 0xFF)
INK = (0x90, 0x48, 0x10)
PALE_INK = (0xE0, 0xB8, 0x98)

FILE_HEADER = struct.Struct("<2sI4xI")
INFORMATION_HEADER = struct.Struct("<IiiHH24x")


def two_people(x: int, y: int) -> Colour:
    def is_person(middle: int, top: int, head: int) -> bool:
        chest = top + 4.2 * head
        in_head = math.hypot(x - middle, y - top - head) < head
        return in_head or (y < chest and math.hypot(x - middle, y - chest) < 2 * head)

    if is_person(middle=48, top=20, head=18):
        return INK
    return PALE_INK if is_person(middle=84, top=12, head=15) else PAPER


def finger_on_reader(x: int, y: int) -> Colour:
    from_middle = math.hypot(x - 77, (y - 38) * 0.75)
    if from_middle < 25:
        return INK if from_middle % 5 < 2 else PAPER
    return PALE_INK if abs(y - 38) < 4 and 31 < abs(x - 77) < 68 else PAPER


def bmp_file(width: int, height: int, drawing: Drawing) -> bytes:
    pixels = bytearray()
    for y in reversed(range(height)):
        pixels += bytes(part for x in range(width) for part in drawing(x, y))
        pixels += bytes(-len(pixels) % 4)
    start = FILE_HEADER.size + INFORMATION_HEADER.size
    return (
        FILE_HEADER.pack(b"BM", start + len(pixels), start)
        + INFORMATION_HEADER.pack(INFORMATION_HEADER.size, width, height, 1, 24)
        + pixels
    )


def definition(name: str, bmp: bytes) -> str:
    return (
        f"static constexpr uint8_t {name}Bmp[] = {{{','.join(map(str, bmp))}}};\n"
        f"constinit const DialogPictureRecord {name}{{\n"
        f"    0, PicturePlacement::kIllustration, {name}Bmp, sizeof {name}Bmp}};\n"
    )


if __name__ == "__main__":
    output = Path(sys.argv[1])
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_text(
        '#include "drivers/authentication/pictures.h"\n'
        "namespace qv::authentication {\n"
        + definition("kSelectUserPicture", bmp_file(124, 105, two_people))
        + definition("kFingerprintPicture", bmp_file(154, 76, finger_on_reader))
        + "}\n"
    )
