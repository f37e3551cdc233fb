"""Sequara's two stored orders, as Linux and the variable flash show them."""

import re
import struct

import pytest

from tools import disks, guest, paths
from tools.bench import TICKS_PER_SECOND
from tools.devices import Cdrom, NetworkCard, Nvme, Sata, UsbStick
from tools.efibootmgr import BootEntries
from tools.settings import security_options
from tools.setup_menu import SetupMenu, asking_for_setup
from tools.variable_store import GLOBAL_VARIABLE, SETTINGS_VARIABLE, VariableStore

SATA_DISK = "QEMU HARDDISK "
NVME_DISK = "QEMU NVMe Ctrl-NVME0"
END_OF_PATH = bytes.fromhex("7FFF0400")


def with_legacy_boot() -> VariableStore:
    options = security_options(legacy_boot=True)
    return VariableStore().set("QV_SecurityOptions", SETTINGS_VARIABLE, options)


def stored_order(linux, name) -> list[str]:
    """The option numbers of a settled order that is switched on."""
    record = linux.read_variable(name, SETTINGS_VARIABLE)
    count, positions, *options, list_enabled = struct.unpack("<H25s25HB26x", record)
    assert list_enabled == 1 and list(positions[:count]) == list(range(1, count + 1))
    return [f"{number:04X}" for number in options[:count]]


def stored_text(linux, name) -> str:
    return linux.read_variable(name, SETTINGS_VARIABLE).decode("utf-16-le").removesuffix("\0")


def disk_with_linux(tmp_path, name):
    files = {disks.DEFAULT_LOADER: guest.linux_loader(name)}
    return disks.gpt_disk(tmp_path / f"{name}.img", disks.Partition(files))


@pytest.fixture
def other_devices(tmp_path):
    files = {"README": b"nothing to boot"}
    stick = disks.fat_image(tmp_path / "stick.img", files)
    disc = disks.iso_image(tmp_path / "cd.iso", files)
    return [Cdrom(disc), UsbStick(stick), UsbStick(stick, port=1), NetworkCard()]


def test_a_settled_boot_adds_nothing_to_the_flash(start_machine, tmp_path, other_devices):
    nvme = [Nvme(disk_with_linux(tmp_path, f"os{port}"), port) for port in (0, 1)]
    machine = start_machine(
        Sata(paths.GUEST_DISK), *nvme, *other_devices, variables=with_legacy_boot()
    )
    linux = machine.wait_for_linux()
    for n in (0, 1):
        linux.run(rf"efibootmgr -c -d /dev/nvme{n}n1 -p 1 -L os{n} -l '\EFI\BOOT\BOOTX64.EFI'")
    assert BootEntries(machine.reboot_to_linux()).offered[:2] == ["os1", "os0"]

    settled = machine.stored_variables().records()
    machine.reboot_to_linux()
    machine.power_cycle()
    machine.wait_for_linux()
    records = machine.stored_variables().records()
    # The UEFI core counts its starts. A deletion appends nothing, so the live variables are compared too.
    assert [record.name for record in records[len(settled) :]] == ["MTC"] * 2
    assert live_variables(records) == live_variables(settled)


def seconds_to_linux(linux) -> float:
    """Emulated seconds from power-on to the start of Linux, on a machine with counted time."""
    counter, since_start = map(int, linux.run("time-stamp").split())
    return (counter - since_start) / TICKS_PER_SECOND


def test_numbers_without_an_entry_leave_the_boot_order_at_once(start_machine):
    machine = start_machine()
    linux = machine.wait_for_linux()
    entries = linux.read_variable("BootOrder", GLOBAL_VARIABLE)
    # 4 KB: the entries, then numbers that have no Boot####.
    missing = range(0x1000, 0x1000 + 2048 - len(entries) // 2)
    order = entries + struct.pack(f"<{len(missing)}H", *missing)
    linux.write_variable("BootOrder", GLOBAL_VARIABLE, order)
    written = machine.stored_variables().records()

    machine.power_cycle(counted_time=True)
    linux = machine.wait_for_linux()
    seconds = seconds_to_linux(linux)
    records = machine.stored_variables().records()
    assert linux.read_variable("BootOrder", GLOBAL_VARIABLE) == entries
    machine.power_cycle()
    settled = seconds_to_linux(machine.wait_for_linux())

    # A reclaim of the flash would rewrite the records that were there before the boot.
    assert [r.offset for r in records[: len(written)]] == [r.offset for r in written]
    new = [record.name for record in records[len(written) :]]
    print(f"{seconds:.2f} s, against {settled:.2f} s when settled; {len(new)} records: {new}")
    # The core's boot counter, the order without the missing numbers, and perhaps the order once
    # more, as the firmware sorts it.
    assert len(new) <= 3 and new.count("BootOrder") <= 2, new
    # Reading 2,048 names that have no variable takes well under a second; a write for each, more.
    assert seconds < settled + 2


def live_variables(records) -> dict[tuple[str, str], bytes]:
    return {(r.name, r.guid): r.data for r in records if r.live and r.name != "MTC"}


def load_option(path: bytes, path_size: int | None = None, tail: bytes = b"") -> bytes:
    header = struct.pack("<IH", 1, len(path) if path_size is None else path_size)
    return header + "Broken\0".encode("utf-16-le") + path + tail


MALFORMED_OPTIONS = [
    b"\x01\x00\x00",
    struct.pack("<IH", 1, 4) + "No terminator".encode("utf-16-le"),
    load_option(END_OF_PATH, path_size=0xFFFF),
    load_option(bytes.fromhex("01010000") + END_OF_PATH),  # A node of no length.
    load_option(bytes.fromhex("01010200") + END_OF_PATH),  # One shorter than its header.
    load_option(bytes.fromhex("010106000002")),  # No end node.
    # These are well formed, but their nodes are too short for their fields.
    load_option(bytes.fromhex("04010400") + END_OF_PATH),
    load_option(bytes.fromhex("05010400") + END_OF_PATH),
    load_option(bytes.fromhex("03120400") + END_OF_PATH, tail=b"\xff\xff\xff\xf7ISVQ"),
]


BAD_COUNT = b"\xff" * 77 + b"\x01" + b"\xff" * 26
BAD_POSITIONS = b"\x03\x00\x09\x00\x09" + b"\x01" * 99


@pytest.mark.parametrize(
    "uefi_order, legacy_order",
    [(BAD_COUNT, BAD_POSITIONS), (BAD_POSITIONS * 2, b"junk"), (b"junk", BAD_COUNT * 2)],
    ids=["broken", "long", "short"],
)
def test_the_machine_boots_whatever_the_boot_variables_hold(start_machine, uefi_order, legacy_order):
    variables = with_legacy_boot()
    for number, body in enumerate(MALFORMED_OPTIONS):
        variables.set(f"Boot{number:04X}", GLOBAL_VARIABLE, body)
    numbers = [*range(len(MALFORMED_OPTIONS)), 6, 0xFFFF]  # One twice, and one that is missing.
    variables.set("BootOrder", GLOBAL_VARIABLE, struct.pack(f"<{len(numbers)}Hx", *numbers))
    variables.set("BootNext", GLOBAL_VARIABLE, b"\x03\x00")
    variables.set("HDDP", "FAB7E9E1-39DD-4F2B-8408-E20E906CB6DE", bytes(8))
    variables.set("QV_UefiBootOrder", SETTINGS_VARIABLE, uefi_order)
    variables.set("QV_LegacyBootOrder", SETTINGS_VARIABLE, legacy_order)

    linux = start_machine(variables=variables).wait_for_linux()

    # Malformed variables stay behind unlisted, and efibootmgr gives up on them.
    order = linux.read_variable("BootOrder", GLOBAL_VARIABLE)
    listed = [f"{number:04X}" for (number,) in struct.iter_unpack("<H", order)]
    uefi, legacy = (stored_order(linux, f"QV_{kind}BootOrder") for kind in ("Uefi", "Legacy"))
    assert listed == uefi + legacy
    assert linux.read_variable("BootCurrent", GLOBAL_VARIABLE) == order[:2]


def test_legacy_options_and_their_order_appear_behind_the_uefi_ones(start_machine, other_devices):
    cdrom, stick, _, card = other_devices
    machine = start_machine(Sata(paths.GUEST_DISK), cdrom, stick, card, variables=with_legacy_boot())
    linux = machine.wait_for_linux()

    entries = BootEntries(linux)
    uefi, legacy = (stored_order(linux, f"QV_{kind}BootOrder") for kind in ("Uefi", "Legacy"))
    assert entries.order == uefi + legacy
    assert [(e.description, e.path[:4]) for e in entries.listed if e.number in legacy] == [
        (SATA_DISK, "BBS("),
        ("QEMU DVD-ROM ", "BBS("),
        ("QEMU QEMU USB HARDDRIVE USB0", "BBS("),
        ("Network Boot Agent", "BBS("),
    ]
    drives = "HDD:SATA:1\nCDROM:SATA:1\nHDD:USB:1\n"
    assert stored_text(linux, "LEGACY_STRING_MARSHAL") == drives + "NETWORK:EMBEDDED:1\n"
    assert stored_text(linux, "UEFI_STRING_MARSHAL") == (
        drives + "NETWORK IPV4:EMBEDDED:1\nNETWORK IPV6:EMBEDDED:1\n"
    )
    assert re.match(
        r"BBS\(HD,[^)]*\)/PciRoot\(0x0\)/Pci\(0x1F,0x2\)/Sata\(0x0,0xFFFF,0x0\)\r\n\tBBS\(CDROM,",
        stored_text(linux, "QV_Disk0MapForLegacyBootOrder"),
    )


def test_an_entry_moved_and_one_disabled_in_setup_decide_what_boots(start_machine, tmp_path):
    machine = start_machine(
        Sata(disk_with_linux(tmp_path, "first")),
        Nvme(disk_with_linux(tmp_path, "second")),
        Sata(disk_with_linux(tmp_path, "third"), port=1, model="Third Disk"),
        variables=asking_for_setup(),
    )
    setup = SetupMenu(machine)
    setup.open("Advanced", "Boot Options")
    assert "(Disabled)" in setup.switch_boot_entry(0)
    machine.screenshot("one entry off")

    machine.press("up", "enter")  # The list stands above the switch.
    machine.wait_for_screen("Move Selection Up")
    machine.select("Third Disk")
    machine.press("+", "enter")
    machine.wait_for_screen(without="Move Selection Up")
    machine.screenshot("one entry moved")
    setup.save_and_exit()

    linux = machine.wait_for_linux()
    assert BootEntries(linux).offered == [SATA_DISK, "Third Disk ", NVME_DISK]
    assert linux.run("hostname") == "third"
    assert stored_text(linux, "UEFI_STRING_MARSHAL").startswith("HDD:SATA:1(Disabled)\n")
