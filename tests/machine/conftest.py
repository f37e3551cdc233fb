"""The fixture that every machine test starts from."""

import contextlib
import re
import shutil
from collections.abc import Sequence
from pathlib import Path

import pytest

from tools import flash_image, paths
from tools.devices import Device, Sata
from tools.emulator import EmulatorError, Hardware
from tools.machine import Machine
from tools.variable_store import VariableStore

RESULTS = paths.BUILD / "machine-tests"


class Lab:
    """Starts one test's machines, and keeps what they leave in that test's folder."""

    def __init__(self, folder: Path, scratch: Path):
        self.machines: list[Machine] = []
        self._folder = folder
        self._scratch = scratch
        shutil.rmtree(folder, ignore_errors=True)

    def start(
        self,
        *devices: Device,
        board: int = paths.DEFAULT_BOARD,
        variables: VariableStore | None = None,
        add: Sequence[str] = (),
        drop: Sequence[str] = (),
        **hardware,
    ) -> Machine:
        """Powers on a board with `devices`, or else with the Linux guest on a SATA disk.

        `add` names NO_FLASH images to put into this machine's flash, and `drop` files to leave out.
        Other keywords set fields of Hardware, such as `firmware` or `counted_time`.
        """
        number = len(self.machines) + 1
        firmware = hardware.pop("firmware", paths.board_image(board))
        if add or drop:
            files = [flash_image.load_file(paths.FLASH_FILES / f"{name}.json") for name in add]
            edited = flash_image.edit_flash(firmware.read_bytes(), drop, files)
            firmware = self._scratch / f"flash-{number}.fd"
            firmware.write_bytes(edited)
        machine = Machine(
            Hardware(firmware, devices or [Sata(paths.GUEST_DISK)], **hardware),
            variables or VariableStore(),
            self._folder if number == 1 else self._folder / f"machine-{number}",
        )
        self.machines.append(machine)
        return machine

    def keep_evidence(self) -> str:
        """Takes a last screenshot of each machine and says where to look."""
        lines = []
        for machine in self.machines:
            lines.append(f"Console log: {machine.folder / 'console.log'}")
            with contextlib.suppress(EmulatorError):
                lines.append(f"Screenshot:  {machine.screenshot('failure')}")
        return "\n".join(lines)


LAB = pytest.StashKey[Lab]()


@pytest.fixture
def start_machine(request, tmp_path):
    """Lab.start. Whatever happens to the test, its machines are switched off after it."""
    name = re.sub(r"[^\w.-]+", "-", request.node.name).strip("-")
    lab = request.node.stash[LAB] = Lab(RESULTS / request.path.stem / name, tmp_path)
    yield lab.start
    for machine in lab.machines:
        machine.power_off()


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item):
    report = (yield).get_result()
    if report.failed and report.when != "teardown" and LAB in item.stash:
        report.sections.append(("the machine", item.stash[LAB].keep_evidence()))
