"""Measures boot time, flash wear and image size: `make bench`.

Four machines with the same hardware boot the same loader, each from its own firmware: first with
nothing but a disk, then with devices that the fast path need not connect. Time is counted in
instructions, so the figures repeat whatever the host's load.
"""

import re
import shutil
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass
from pathlib import Path

from tools import disks, elf_to_pe, flash_image, paths
from tools.commands import run
from tools.devices import Device, NetworkCard, Sata, UsbController
from tools.emulator import Hardware
from tools.machine import Machine
from tools.variable_store import SETTINGS_VARIABLE, VariableStore

FOLDER = paths.BUILD / "bench"
TICKS_PER_SECOND = 1e9
BOOTS_TO_SETTLE = 2

FAST_BOOT_OFF = bytes([1, 0, 0, 0, 1, 1])
FAST_BOOT_ON = bytes([1, 0, 1, 0, 1, 1])

# What tests/bench/stopwatch.cpp reports.
LOADER_REACHED = re.compile(r"loader at (\d+), fast path (\d)\s")
RESET = re.compile(r"reset at (\d+)\s")


@dataclass
class Contender:
    name: str
    firmware: Path
    boot_options: bytes | None = None
    target: float | None = None  # The largest share of the stock firmware's time.


@dataclass
class Boot:
    seconds: float
    fast_path: bool
    records: list[str]  # The variables written to flash.


def floor_firmware() -> Path:
    """The stock files that the board keeps, and a boot manager that does the least it can."""
    boot_manager = flash_image.load_file(paths.FLASH_FILES / "FloorBootManager.json")
    path = FOLDER / "floor.fd"
    path.write_bytes(flash_image.board_flash(paths.STOCK_FIRMWARE.read_bytes(), [boot_manager]))
    return path


def loader_disk() -> Path:
    files = {disks.DEFAULT_LOADER: paths.TEST_PROGRAMS / "Stopwatch.efi"}
    return disks.gpt_disk(FOLDER / "disk.img", disks.Partition(files))


def boot_again(machine: Machine) -> Boot:
    """From the loader, through a reset, to the loader."""
    earlier_records = len(machine.stored_variables().records())
    machine.send("\n")
    start = int(machine.expect(RESET).group(1))
    end, fast_path = map(int, machine.expect(LOADER_REACHED).groups())
    records = machine.stored_variables().records()[earlier_records:]
    return Boot((end - start) / TICKS_PER_SECOND, bool(fast_path), [r.name for r in records])


def settled_boot(contender: Contender, devices: list[Device]) -> Boot:
    variables = VariableStore()
    if contender.boot_options:
        variables.set("QV_BootOptions", SETTINGS_VARIABLE, contender.boot_options)
    hardware = Hardware(contender.firmware, devices, counted_time=True)
    machine = Machine(hardware, variables, FOLDER / contender.name.replace(" ", "-"))
    try:
        machine.expect(LOADER_REACHED)
        for _ in range(BOOTS_TO_SETTLE):
            boot = boot_again(machine)
    finally:
        machine.power_off()
    if boot.fast_path != (contender.boot_options == FAST_BOOT_ON):
        raise SystemExit(f"{contender.name}: the boot took the other path")
    return boot


def compare(title: str, contenders: list[Contender], devices: list[Device]) -> None:
    """The first contender is the one that the others are measured against."""
    with ThreadPoolExecutor() as pool:
        boots = list(pool.map(lambda contender: settled_boot(contender, devices), contenders))
    print(f"{title:20}{'seconds':>8}{'of stock':>10}  {'target':13}flash records")
    for contender, boot in zip(contenders, boots):
        share = boot.seconds / boots[0].seconds
        verdict = ""
        if contender.target:
            verdict = f"{contender.target:.2f} {'met' if share <= contender.target else 'MISSED'}"
        records = f"{len(boot.records)}: {', '.join(dict.fromkeys(boot.records))}"
        print(f"{contender.name:20}{boot.seconds:8.2f}{share:10.3f}  {verdict:13}{records}")
    print(flush=True)


def code_size(image: Path) -> int:
    headers = run("llvm-readobj", "--file-headers", image).decode()
    return int(re.search(r"SizeOfCode: (\d+)", headers).group(1))


def print_sizes() -> None:
    print(f"{'Image':20}{'bytes':>8}{'code':>8}  (the build allows {elf_to_pe.CODE_LIMIT})")
    for image in sorted(paths.IMAGES.glob("*.efi"), key=lambda path: path.stem):
        print(f"{image.stem:20}{image.stat().st_size:8}{code_size(image):8}")


def main() -> None:
    shutil.rmtree(FOLDER, ignore_errors=True)
    FOLDER.mkdir()
    disk = Sata(loader_disk())
    contenders = [
        Contender("stock firmware", paths.STOCK_FIRMWARE),
        Contender("floor", floor_firmware()),
        Contender("full path", paths.board_image(), FAST_BOOT_OFF, target=1.00),
        Contender("fast path", paths.board_image(), FAST_BOOT_ON, target=0.90),
    ]
    print("Emulated time from reset to loader, and writes to flash, on a settled boot.")
    print("MTC is the stock core's boot counter.\n")
    compare("One disk", contenders, [disk])
    compare("Disk, USB, network", contenders, [disk, UsbController(), NetworkCard()])
    print_sizes()


if __name__ == "__main__":
    main()
