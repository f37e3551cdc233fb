"""The harness against the stock firmware, so that a fault in it is not taken for one of ours."""

import pytest

from tools import disks, guest, paths
from tools.devices import Cdrom, NetworkCard, Nvme, UsbStick
from tools.variable_store import VariableStore

VENDOR = "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"


def test_variables_pass_between_the_flash_and_linux(start_machine):
    seeded = VariableStore().set("Seeded", VENDOR, b"old").set("Seeded", VENDOR, b"new")
    machine = start_machine(firmware=paths.STOCK_FIRMWARE, variables=seeded.set("Gone", VENDOR, b"x"))
    linux = machine.wait_for_linux()
    assert linux.read_variable("Seeded", VENDOR) == b"new"
    assert linux.attempt("echo no\nexit 3") == (3, "no")
    assert "BootCurrent" in linux.run("efibootmgr")

    large = bytes(range(256)) * 8
    linux.write_variable("Seeded", VENDOR, large)
    linux.delete_variable("Gone", VENDOR)

    store = machine.stored_variables()
    assert store.variables(VENDOR) == {"Seeded": large}
    assert [r.data for r in store.records() if r.name == "Seeded"] == [b"old", b"new", large]
    assert machine.reboot_to_linux().read_variable("Gone", VENDOR) is None


def test_keys_move_through_forms(start_machine):
    machine = start_machine(firmware=paths.STOCK_FIRMWARE)
    machine.press_until("f2", "Select Language")
    machine.choose("Boot Maintenance Manager")
    machine.wait_for_screen("Auto Boot Time-out", without="Select Language")
    machine.choose("Auto Boot Time-out")
    machine.type("42\n")
    assert machine.wait_for_screen("[42]").selected.split() == ["Auto", "Boot", "Time-out", "[42]"]

    machine.choose("Boot Next Value")
    assert machine.select("HARDDISK").selected.startswith("UEFI QEMU HARDDISK")
    assert machine.screenshot().read_bytes().startswith(b"\x89PNG")


MEDIA = {
    "nvme": lambda path, files: Nvme(disks.mbr_disk(path, disks.Partition(files))),
    "cd": lambda path, files: Cdrom(disks.iso_image(path, files)),
    "usb": lambda path, files: UsbStick(disks.fat_image(path, files)),
}


@pytest.mark.parametrize("medium", MEDIA)
def test_the_guest_boots_from(medium, start_machine, tmp_path):
    device = MEDIA[medium](tmp_path / "medium", {disks.DEFAULT_LOADER: guest.linux_loader(medium)})
    machine = start_machine(device, NetworkCard(), firmware=paths.STOCK_FIRMWARE)
    assert machine.wait_for_linux().run("hostname") == medium
