"""The fast path and its way back to the full one, Secure Boot, and the board's boot manager."""

import hashlib
import struct
import uuid

from tools import disks, guest, paths
from tools.devices import Cdrom, NetworkCard, Nvme, Sata, UsbController
from tools.settings import boot_options, security_options
from tools.variable_store import GLOBAL_VARIABLE, PERSISTENT, SETTINGS_VARIABLE, VariableStore

FAST_BOOT_STATUS = "15C1B9F9-C24F-4586-9BE8-F8FB57B14708"
HINT = "F10 Setup"
NOTHING_TO_BOOT = "No bootable device was found."
REFUSED = "Selected boot image did not authenticate."


def with_fast_boot() -> VariableStore:
    return VariableStore().set("QV_BootOptions", SETTINGS_VARIABLE, boot_options(fast=True))


def booted_fast(linux) -> bool:
    return {b"\0": False, b"\1": True}[linux.read_variable("FastBootStatus", FAST_BOOT_STATUS)]


def test_a_fast_boot_enumerates_nothing_and_writes_nothing(start_machine, tmp_path):
    machine = start_machine(
        Sata(paths.GUEST_DISK), UsbController(), variables=with_fast_boot(), board=1
    )
    assert not booted_fast(machine.wait_for_linux())
    settled = len(machine.stored_variables().records())

    stick = {"driver": "file", "filename": str(disks.fat_image(tmp_path / "stick", {}))}
    machine.emulator.command("blockdev-add", **stick, **{"node-name": "stick"})
    machine.emulator.command("device_add", driver="usb-storage", drive="stick")
    linux = machine.reboot_to_linux()
    assert booted_fast(linux)
    assert "USB HARDDRIVE" not in linux.run("efibootmgr")
    # The one record is the stock core's boot counter.
    assert [record.name for record in machine.stored_variables().records()[settled:]] == ["MTC"]

    linux.write_variable("QV_BootOptions", SETTINGS_VARIABLE, boot_options(fast=False))
    assert "USB HARDDRIVE" in machine.reboot_to_linux().run("efibootmgr")


def test_each_request_forces_the_full_path_once(start_machine):
    machine = start_machine(Nvme(paths.GUEST_DISK), variables=with_fast_boot(), drop=["BoardSetup"])

    def full_path_then_fast_again(after_full_path=lambda linux: None):
        linux = machine.reboot_to_linux()
        assert not booted_fast(linux)
        after_full_path(linux)
        linux = machine.reboot_to_linux()
        assert booted_fast(linux)
        return linux

    linux = machine.wait_for_linux()
    linux.write_variable("BootNext", GLOBAL_VARIABLE, linux.read_variable("BootCurrent", GLOBAL_VARIABLE))
    linux = full_path_then_fast_again()

    linux.write_variable("OsIndications", GLOBAL_VARIABLE, struct.pack("<Q", 1))
    linux = full_path_then_fast_again()

    linux.write_variable("QV_BootOptions", SETTINGS_VARIABLE, boot_options(True, delay_steps=1))
    linux = full_path_then_fast_again(
        lambda linux: linux.write_variable("QV_BootOptions", SETTINGS_VARIABLE, boot_options(True))
    )

    linux.run(r"efibootmgr --create --disk /dev/nvme0n1 --label Foreign --loader '\EFI\BOOT\BOOTX64.EFI'")
    assert "Foreign" in full_path_then_fast_again().run("efibootmgr")


def test_another_disk_boots_when_the_fast_path_finds_no_loader(start_machine, tmp_path):
    first = guest.linux_disk(tmp_path / "first", name="first")
    second = guest.linux_disk(tmp_path / "second", name="second")
    machine = start_machine(Sata(first, writable=True), Nvme(second), variables=with_fast_boot())
    assert machine.wait_for_linux().run("hostname") == "first"

    with first.open("r+b") as disk:
        disk.seek(disks.FIRST_PARTITION_SECTOR * disks.SECTOR_SIZE)
        disk.write(disks.fat_image(tmp_path / "empty", {}).read_bytes())
    linux = machine.reboot_to_linux()
    assert linux.run("hostname") == "second"
    assert booted_fast(linux), "the boot was to begin on the fast path"


def trust(store: VariableStore, image: bytes) -> VariableStore:
    """Adds the Authenticode hash of an image without gaps or signatures to Secure Boot's db."""
    (pe_headers,) = struct.unpack_from("<I", image, 0x3C)
    checksum, certificates = pe_headers + 0x58, pe_headers + 0xA8
    covered = image[:checksum] + image[checksum + 4 : certificates] + image[certificates + 8 :]
    entry = bytes(16) + hashlib.sha256(covered).digest()
    sha256_list = uuid.UUID("C1C41626-504C-4092-ACA9-41F936934328").bytes_le
    hashes = sha256_list + struct.pack("<III", 28 + len(entry), 0, len(entry)) + entry
    database, authenticated = "D719B2CB-3D3A-4596-A3BC-DAD00E67656F", 0x20
    return store.set("db", database, store.get("db", database) + hashes, PERSISTENT | authenticated)


def test_secure_boot_explains_a_refused_loader_and_goes_on(start_machine, tmp_path):
    trusted = guest.linux_loader("trusted")
    second = disks.gpt_disk(tmp_path / "second", disks.Partition({disks.DEFAULT_LOADER: trusted}))
    variables = trust(VariableStore(paths.SECURE_BOOT_VARIABLES), trusted)
    machine = start_machine(Sata(paths.GUEST_DISK), Sata(second, port=1), variables=variables)

    machine.wait_for_screen("Secure Boot", REFUSED, "Please press enter")
    machine.screenshot("notice")
    machine.press("enter")
    linux = machine.wait_for_linux()
    assert linux.run("hostname") == "trusted"
    assert linux.read_variable("SecureBoot", GLOBAL_VARIABLE) == b"\1"


def test_legacy_boot_skips_a_disc_that_cannot_boot_and_then_nothing_is_left(start_machine, tmp_path):
    legacy_available = security_options(legacy_boot=True)
    variables = VariableStore().set("QV_SecurityOptions", SETTINGS_VARIABLE, legacy_available)
    blank = disks.mbr_disk(tmp_path / "blank", disks.Partition())
    machine = start_machine(
        Sata(blank, model="Old Disk"),
        Cdrom(disks.iso_image(tmp_path / "bootable", {})),
        Cdrom(blank, port=3),
        variables=variables,
    )
    machine.expect("Legacy boot from Old Disk")
    machine.expect("(BBS entry 3)")
    machine.wait_for_screen(NOTHING_TO_BOOT)
    assert machine.transcript.count("Legacy boot from") == 2

    machine.press("enter")
    machine.wait_until(machine.reset_count, "a restart")


def test_the_network_boots_when_no_disk_does(start_machine, tmp_path):
    loader = tmp_path / "loader.efi"
    loader.write_bytes(guest.linux_loader("from-network"))
    assert start_machine(NetworkCard(loader)).wait_for_linux().run("hostname") == "from-network"


def test_the_start_up_delay_waits_for_a_key(start_machine):
    variables = VariableStore().set("QV_BootOptions", SETTINGS_VARIABLE, boot_options(delay_steps=12))
    machine = start_machine(variables=variables, video=False)
    machine.expect(HINT)
    machine.wait_until(lambda: machine.stored_variables().get("BootOrder", GLOBAL_VARIABLE), "options")
    machine.wait_for_screen(HINT)
    machine.press("enter")
    machine.wait_for_linux()
