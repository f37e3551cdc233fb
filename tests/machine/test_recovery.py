"""OS recovery from a local disk and from the network: at F11, on request, after a failed boot."""

import re
import struct

import pytest

from tools import disks, guest, paths
from tools.accounts import Account, enrol
from tools.devices import NetworkCard, Sata
from tools.settings import boot_options, security_options
from tools.variable_store import BOARD_VARIABLE, SETTINGS_VARIABLE, VariableStore

REQUEST_VARIABLE = "B4D7EC15-4C55-44CF-8F08-7DE5C20E4ED0"

RECOVERY_LOADER = r"EFI\QV\SystemRecovery\bootmgfw.efi"
OS_LOADER = r"EFI\Microsoft\Boot\bootmgfw.efi"
ECHO = paths.BUILD / "test-programs" / "OptionsEcho.efi"
MAILBOX = 0xF807A
ADMIN = Account("AdminPW", "secret12")

FAILURE_BOX = "User-requested operating system recovery failed."
RETRY_SCREEN = "QV Oriskel Failed"


def with_recovery_disk(tmp_path, files) -> list[Sata]:
    disk = disks.gpt_disk(tmp_path / "recovery.img", disks.Partition(files))
    return [Sata(paths.GUEST_DISK), Sata(disk, port=1)]


def with_start_up_delay() -> VariableStore:
    return VariableStore().set("QV_BootOptions", SETTINGS_VARIABLE, boot_options(delay_steps=12))


def after_a_failed_attempt() -> VariableStore:
    # At a first start the settings get their defaults only after the driver has looked for them.
    variables = VariableStore().set("QvZor", SETTINGS_VARIABLE, bytes([1, 0, 0, 1]))
    variables.set("OsRecoveryNeeded", REQUEST_VARIABLE, b"\1")
    return variables.set("OsRecoveryStatus", REQUEST_VARIABLE, struct.pack("<I", 0x8000000E))


def log_in(machine) -> None:
    machine.wait_for_screen("assword")
    machine.type(ADMIN.secret)
    machine.press("enter")


def restore_from(machine, source: str, as_administrator: bool = False) -> None:
    machine.expect("F10 Setup")
    machine.press("f11")
    if as_administrator:
        log_in(machine)
    machine.wait_for_screen("You have asked to restore your operating system.")
    machine.screenshot("source")
    machine.choose(f"Restore from {source}")


def pending_request(linux) -> list[bytes]:
    names = ["OsRecoveryNeeded", "OsRecoveryStatus"]
    return [linux.read_variable(name, REQUEST_VARIABLE) for name in names]


@pytest.mark.parametrize(
    "board, loader, options",
    [(1, RECOVERY_LOADER, ""), (2, OS_LOADER, " /RecoveryBCD")],
    ids=["recovery loader", "OS loader"],
)
def test_f11_starts_the_loader_of_a_gpt_disk(start_machine, tmp_path, board, loader, options):
    devices = with_recovery_disk(tmp_path, {loader: ECHO})
    machine = start_machine(*devices, board=board, variables=with_start_up_delay())
    restore_from(machine, "local drive")
    machine.expect(f"Started {loader} with [{options}]")

    machine.press("enter")
    machine.wait_for_screen(FAILURE_BOX)
    machine.screenshot("failure-box")
    machine.press("left", "enter")
    machine.wait_for_linux()


def test_the_start_of_the_labelled_ntfs_partition_goes_into_the_mailbox(start_machine, tmp_path):
    partitions = [
        disks.Partition(image=disks.ntfs_image(tmp_path / label, label), mbr_type=disks.MBR_NTFS)
        for label in ["QV_RECOVERY2", "QV_RECOVERY"]
    ]
    disk = disks.mbr_disk(tmp_path / "mbr.img", *partitions)
    second_start = disks.FIRST_PARTITION_SECTOR + partitions[0].image.stat().st_size // 512
    machine = start_machine(Sata(disk), variables=with_start_up_delay())
    restore_from(machine, "local drive")

    machine.wait_for_screen(FAILURE_BOX)
    assert struct.unpack("<BI", machine.read_memory(MAILBOX, 5)) == (1, second_start)


def test_a_request_from_linux_starts_the_recovery_at_the_next_boot(start_machine, tmp_path):
    loader = guest.linux_loader("recovery")
    machine = start_machine(*with_recovery_disk(tmp_path, {RECOVERY_LOADER: loader}))
    linux = machine.wait_for_linux()
    assert linux.run("hostname") == "guest"
    linux.write_variable("OsRecoveryNeeded", REQUEST_VARIABLE, b"\1")

    linux = machine.reboot_to_linux()
    assert linux.run("hostname") == "recovery"
    assert pending_request(linux) == [b"\1", b"\1\0\0\0"]


def test_a_legacy_boot_on_the_fast_path_offers_to_reinstall(start_machine, tmp_path):
    variables = VariableStore().set("QvZor", SETTINGS_VARIABLE, bytes([1, 0, 1, 1]))
    variables.set("QV_BootOptions", SETTINGS_VARIABLE, boot_options(fast=True))
    variables.set("QV_SecurityOptions", SETTINGS_VARIABLE, security_options(legacy_boot=True))
    disk = disks.gpt_disk(tmp_path / "damaged.img", disks.Partition({RECOVERY_LOADER: ECHO}))
    machine = start_machine(Sata(disk), variables=variables)
    machine.expect("No bootable device")

    machine.reset()
    screen = machine.wait_for_screen("No operating system was found on this system.")
    machine.screenshot("reinstall")
    machine.type(re.search(r"│ +(\d{4}) +│", str(screen)).group(1))
    machine.press("enter")
    machine.wait_for_screen(f"Started {RECOVERY_LOADER} with []")


def test_the_retry_screen_attempts_the_recovery_again(start_machine, tmp_path):
    devices = with_recovery_disk(tmp_path, {RECOVERY_LOADER: ECHO})
    machine = start_machine(*devices, variables=after_a_failed_attempt())
    machine.wait_for_screen(RETRY_SCREEN, "Unknown error", "Error 0x8000000E", "Seconds Remaining")
    machine.screenshot("retry")
    machine.press("esc")
    machine.wait_for_screen(RETRY_SCREEN, without="Seconds Remaining")
    machine.choose("Attempt recovery again")
    machine.wait_for_screen(f"Started {RECOVERY_LOADER} with []")


def test_the_retry_screen_postpones_and_lets_the_administrator_cancel(start_machine):
    variables = after_a_failed_attempt()
    enrol(variables, ADMIN)
    machine = start_machine(variables=variables)
    machine.wait_for_screen(RETRY_SCREEN)
    machine.choose("Postpone recovery")
    machine.wait_for_screen("Option code 00F0, token accepted")
    machine.screenshot("helper")
    machine.press("enter")
    assert pending_request(machine.wait_for_linux()) == [b"\1", b"\x0e\0\0\x80"]

    machine.reset()
    machine.wait_for_screen(RETRY_SCREEN)
    machine.choose("Cancel recovery")
    log_in(machine)
    assert pending_request(machine.wait_for_linux()) == [b"\0", bytes(4)]


def test_the_agent_gets_the_provisioned_records_and_its_failure_is_shown(start_machine):
    texts = [text.encode("utf-16-le") for text in ["alice", "hunter2", "http://images.test/os"]]
    image_source = struct.pack("<H64s64s256s256s", 3, *texts, bytes(range(256)))
    variables = with_start_up_delay().set("QvZor", SETTINGS_VARIABLE, bytes([1, 1, 0, 1]))
    variables.set("RecoveryImageSource", BOARD_VARIABLE, image_source)
    guarded = security_options(admin_prompt_on_recovery=True)
    enrol(variables.set("QV_SecurityOptions", SETTINGS_VARIABLE, guarded), ADMIN)
    machine = start_machine(Sata(paths.GUEST_DISK), NetworkCard(), variables=variables)
    restore_from(machine, "network", as_administrator=True)

    machine.wait_for_screen(
        "Agent: agent-user at http://recovery.example.com/agent",
        "Third text of 0 characters, data block 00..00",
        "Image: alice at http://images.test/os",
        "Third text of 7 characters, data block 00..FF",
    )
    machine.screenshot("agent")
    machine.press("enter")
    machine.wait_for_screen(FAILURE_BOX)
    machine.press("enter")
    machine.wait_for_power_off()
