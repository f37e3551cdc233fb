"""Every driver image is dispatched from the flash of its board, and its entry succeeds."""

import re
import zlib

import pytest

from tools import disks, paths
from tools.devices import Sata

ONE_BUILD = "Sequara Revanta Tidewake Clearwick Attestry Chronwell Quillgate Tabrivet".split()
TWO_BUILDS = "Swiftpath Parleywell Keyhold Keelmend Ledgerstone".split()
SECOND_BUILDS = [f"{name}-2" for name in TWO_BUILDS]
IMAGES = {
    1: {*ONE_BUILD, *TWO_BUILDS, "Panelry"},
    2: {*ONE_BUILD, *SECOND_BUILDS, "Panelry-2"},
    3: {*ONE_BUILD, *SECOND_BUILDS, "Panelry-3"},
}


@pytest.mark.parametrize("board", IMAGES)
def test_each_board_runs_its_fourteen_images(start_machine, tmp_path, board):
    names = {zlib.crc32(image.read_bytes()): image.stem for image in paths.IMAGES.glob("*.efi")}
    assert set(names.values()) == set().union(*IMAGES.values())

    files = {disks.DEFAULT_LOADER: paths.TEST_PROGRAMS / "ImageList.efi"}
    machine = start_machine(Sata(disks.fat_image(tmp_path / "disk.img", files)), board=board)
    machine.expect("End of the list.")

    loaded = {int(crc, 16) for crc in re.findall(r"Loaded: (\w{8})", machine.transcript)}
    assert {name for crc, name in names.items() if crc in loaded} == IMAGES[board]
