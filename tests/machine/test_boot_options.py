"""The options that the firmware makes for its devices, and those that an OS adds to them."""

import random
import uuid

import pytest

from tools import disks, guest, paths
from tools.devices import Cdrom, NetworkCard, Nvme, Sata, UsbController, UsbStick
from tools.efibootmgr import BootEntries
from tools.variable_store import GLOBAL_VARIABLE, SETTINGS_VARIABLE, VariableStore

SATA_DISK = "QEMU HARDDISK "
NVME_DISK = "QEMU NVMe Ctrl-NVME0"
USB_STICK = "QEMU QEMU USB HARDDRIVE USB0"

# The optional data of an option that the firmware made, and the tag of its trailer.
AUTO_CREATED = uuid.UUID("8108AC4E-9F11-4D59-850E-E21A522C59B2").bytes_le
TRAILER_TAG = b"ISVQ"


def test_each_device_is_offered_once_under_its_own_name(start_machine, tmp_path):
    files = {"README": b"nothing to boot"}
    fixed = [
        Sata(paths.GUEST_DISK, model="ACME   SSD 1"),
        Nvme(disks.gpt_disk(tmp_path / "nvme.img", disks.Partition(files))),
        Cdrom(disks.iso_image(tmp_path / "cd.iso", files)),
        NetworkCard(),
    ]
    machine = start_machine(*fixed, UsbStick(disks.fat_image(tmp_path / "stick.img", files)))
    first = BootEntries(machine.wait_for_linux())
    assert sorted(first.offered) == [
        "ACME SSD 1 ",
        "IPV4 Network",
        "IPV6 Network",
        "QEMU DVD-ROM ",
        NVME_DISK,
        USB_STICK,
    ]

    machine.power_cycle(devices=[*fixed, UsbController()])
    later = BootEntries(machine.wait_for_linux())
    assert later.offered == [name for name in first.offered if name != USB_STICK]


def test_a_kernel_on_a_new_disk_boots_with_its_own_command_line(start_machine, tmp_path):
    # A store with no boot entries, as on a new machine.
    machine = start_machine(Sata(guest.linux_disk(tmp_path / "new.img")), variables=VariableStore())
    linux = machine.wait_for_linux()
    assert linux.read_file("/proc/cmdline").decode() == guest.COMMAND_LINE + "\n"

    entries = BootEntries(linux)
    assert entries.offered == [SATA_DISK]
    body = linux.read_variable(f"Boot{entries.current}", GLOBAL_VARIABLE)
    assert body[-24:-8] == AUTO_CREATED and body[-4:] == TRAILER_TAG


@pytest.fixture
def shared_disk(tmp_path):
    """Two systems on one partition, and the installer as its default boot file."""
    files = {f"EFI/{name}/loader.efi": guest.linux_loader(name) for name in ("alpha", "beta")}
    files[disks.DEFAULT_LOADER] = guest.linux_loader("installer")
    return disks.gpt_disk(tmp_path / "shared.img", disks.Partition(files))


def add_entry(linux, name, partition=1, system=None):
    """An entry for the loader of `system`, by default the one of that name."""
    loader = rf"\EFI\{system or name}\loader.efi"
    linux.run(f"efibootmgr -c -d /dev/nvme0n1 -p {partition} -L {name} -l '{loader}'")


# The board has a category for its SATA disk and none for NVMe, so their take-overs differ.
@pytest.mark.parametrize(
    "bus, disk_name", [(Sata, SATA_DISK), (Nvme, NVME_DISK)], ids=["sata", "nvme"]
)
def test_entries_of_an_os_take_over_their_disk_and_last(start_machine, shared_disk, bus, disk_name):
    # Linux sees only NVMe, so it makes the entries for a SATA disk from that disk's twin.
    alone = [bus(shared_disk)]
    with_twin = alone if bus is Nvme else [*alone, Nvme(shared_disk)]

    machine = start_machine(*with_twin)
    linux = machine.wait_for_linux()
    assert disk_name in BootEntries(linux).offered
    add_entry(linux, "alpha")

    machine.power_cycle(devices=alone)
    linux = machine.wait_for_linux()
    assert linux.run("hostname") == "alpha"
    entries = BootEntries(linux)
    assert entries.offered == ["alpha"]
    backup = linux.read_variable(f"Boot0000{entries.number_of('alpha')}", SETTINGS_VARIABLE)
    assert disk_name.encode("utf-16-le") in backup

    machine.power_cycle(devices=with_twin)
    add_entry(machine.wait_for_linux(), "beta")

    for _ in range(3):
        machine.power_cycle(devices=alone)
        linux = machine.wait_for_linux()
        assert linux.run("hostname") == "beta"
        assert BootEntries(linux).offered == ["beta", "alpha"]


@pytest.mark.parametrize("labels", [["one", "two"], ["one", "two", "three"]], ids=len)
def test_entries_of_an_os_for_one_file_keep_the_order_that_it_wrote(
    start_machine, shared_disk, tmp_path, labels
):
    machine = start_machine(Sata(shared_disk), Nvme(shared_disk))
    linux = machine.wait_for_linux()
    disk = BootEntries(linux).number_of(SATA_DISK)
    for label in labels:
        add_entry(linux, label, system="alpha")
    # The twin's entry goes with the twin.
    written = [entry.description for entry in BootEntries(linux).listed]
    written.remove(NVME_DISK)

    for _ in range(2):
        machine.power_cycle(devices=[Sata(shared_disk)])
        linux = machine.wait_for_linux()
        assert linux.run("hostname") == "alpha"
        listed = BootEntries(linux).listed
        # One of them takes over the disk: its number and its place.
        (taker,) = (entry.description for entry in listed if entry.number == disk)
        assert taker in labels
        wanted = [taker if name == SATA_DISK else name for name in written if name != taker]
        assert [entry.description for entry in listed] == wanted

    files = {disks.DEFAULT_LOADER: guest.linux_loader("stick")}
    stick = disks.fat_image(tmp_path / "stick.img", files)
    machine.power_cycle(devices=[Sata(shared_disk), UsbStick(stick)])
    linux = machine.wait_for_linux()
    assert linux.run("hostname") == "alpha"
    order = [entry.description for entry in BootEntries(linux).listed]
    assert max(map(order.index, labels)) < order.index(USB_STICK)


def test_the_disks_entry_rewritten_by_the_os_keeps_its_number_and_place(start_machine):
    machine = start_machine()
    linux = machine.wait_for_linux()
    before = BootEntries(linux)
    name = f"Boot{before.number_of(SATA_DISK)}"
    body = linux.read_variable(name, GLOBAL_VARIABLE)
    linux.write_variable(name, GLOBAL_VARIABLE, body + random.Random(0).randbytes(4096))

    # As on the stock firmware, a new entry for the disk may follow them.
    after = BootEntries(machine.reboot_to_linux())
    assert after.order[: len(before.order)] == before.order
    assert after.current == before.current


def test_an_entry_on_the_second_partition_of_an_mbr_disk_boots(start_machine, tmp_path):
    disk = disks.mbr_disk(
        tmp_path / "mbr.img",
        disks.Partition({disks.DEFAULT_LOADER: guest.linux_loader("installer")}),
        disks.Partition({"EFI/alpha/loader.efi": guest.linux_loader("alpha")}),
    )
    machine = start_machine(Nvme(disk))
    add_entry(machine.wait_for_linux(), "alpha", partition=2)
    assert machine.reboot_to_linux().run("hostname") == "alpha"


def test_boot_next_works_once_and_the_order_of_an_os_is_followed(start_machine, shared_disk):
    machine = start_machine(Nvme(shared_disk))
    linux = machine.wait_for_linux()
    add_entry(linux, "beta")
    add_entry(linux, "alpha")
    linux.run(f"efibootmgr -n {BootEntries(linux).number_of('beta')}")

    linux = machine.reboot_to_linux()
    assert linux.run("hostname") == "beta"
    assert BootEntries(linux).next is None
    linux = machine.reboot_to_linux()
    assert linux.run("hostname") == "alpha"

    wanted = BootEntries(linux).order[::-1]
    linux.run(f"efibootmgr -o {','.join(wanted)}")
    for _ in range(2):
        linux = machine.reboot_to_linux()
        assert linux.run("hostname") == "beta"
        assert BootEntries(linux).order == wanted
