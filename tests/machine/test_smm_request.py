"""A request from a driver's helper, through the board's communication region, into real SMM."""

import re

import pytest

from tools import disks, paths
from tools.devices import Sata


@pytest.mark.parametrize("handlers, answer", [(["MirrorHandler"], "reward"), ([], "no answer")])
def test_a_request_is_answered_by_its_handler(start_machine, tmp_path, handlers, answer):
    files = {disks.DEFAULT_LOADER: paths.TEST_PROGRAMS / "MirrorCaller.efi"}
    machine = start_machine(Sata(disks.fat_image(tmp_path / "disk.img", files)), add=handlers)
    assert machine.expect(re.compile(r"Mirror: (.*)\.")).group(1) == answer
