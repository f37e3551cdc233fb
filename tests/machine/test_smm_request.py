"""A request from a driver's helper, through the board's communication region, into real SMM."""

import re

import pytest

from tools import disks, paths
from tools.devices import Sata
from tools.variable_store import FACTORY_VARIABLE


def disk_that_boots(program: str, folder) -> Sata:
    files = {disks.DEFAULT_LOADER: paths.TEST_PROGRAMS / f"{program}.efi"}
    return Sata(disks.fat_image(folder / "disk.img", files))


@pytest.mark.parametrize("handlers, answer", [(["MirrorHandler"], "reward"), ([], "no answer")])
def test_a_request_is_answered_by_its_handler(start_machine, tmp_path, handlers, answer):
    machine = start_machine(disk_that_boots("MirrorCaller", tmp_path), add=handlers)
    assert machine.expect(re.compile(r"Mirror: (.*)\.")).group(1) == answer


def test_the_requests_of_setup_are_refused_once_the_os_runs(start_machine, tmp_path):
    machine = start_machine(disk_that_boots("LateRequests", tmp_path))
    assert machine.expect(re.compile(r"Recovery: (.*)\.")).group(1) == "token denied, cancel denied"
    assert machine.expect(re.compile(r"Early: (.*)\.")).group(1) == "build id done, defaults done"
    assert machine.expect(re.compile(r"Late: (.*)\.")).group(1) == "build id denied, defaults denied"
    assert machine.stored_variables().get("BuildId", FACTORY_VARIABLE).startswith("Early".encode("utf-16-le"))
