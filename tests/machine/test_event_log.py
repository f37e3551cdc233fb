"""The board's event log, and Chronwell's list and export of it."""

import struct

from tools import disks, paths
from tools.devices import Sata, UsbStick
from tools.setup_menu import SetupMenu, asking_for_setup
from tools.variable_store import SETTINGS_VARIABLE, VariableStore

LOG = "QvBiosAuditLog"
LOG_CLEARED, FIRMWARE_RELEASE, MEMORY_SIZE = 0x00, 0x80, 0x81


def record(kind: int, details: bytes = b"") -> bytes:
    return struct.pack("<BH4B41s", kind, 2024, 7, 4, 9, 5, details)


def test_the_board_logs_only_changes_and_clears_the_log_on_request(start_machine):
    machine = start_machine()
    first = machine.wait_for_linux().read_variable(LOG, SETTINGS_VARIABLE)
    assert first[:2] == bytes([0, 3])
    assert list(first[3::48]) == [LOG_CLEARED, FIRMWARE_RELEASE, MEMORY_SIZE]

    machine.reboot_to_linux()
    assert [r.data for r in machine.stored_variables().records() if r.name == LOG] == [first]

    machine.power_cycle(extra_arguments=["-m", "640"])
    linux = machine.wait_for_linux()
    log = linux.read_variable(LOG, SETTINGS_VARIABLE)
    assert log[1] == 4 and log[3:-48] == first[3:]
    assert struct.unpack_from("<B6xII", log[-48:]) == (MEMORY_SIZE, 512, 640)

    linux.write_variable("QvBiosAuditLogOptions", SETTINGS_VARIABLE, b"\x01")
    linux = machine.reboot_to_linux()
    assert list(linux.read_variable(LOG, SETTINGS_VARIABLE)[3::48]) == [LOG_CLEARED]
    assert linux.read_variable("QvBiosAuditLogOptions", SETTINGS_VARIABLE) == b"\x00"


def test_the_log_is_listed_and_exported(start_machine, tmp_path):
    events = {
        record(LOG_CLEARED): "BIOS Event Log cleared",
        record(MEMORY_SIZE, struct.pack("<II", 256, 512)): "Memory changed from 256 MB to 512 MB",
        record(0x42): "<String not found>",
    }
    lines = [f"07/04/2024  09:05      {text}" for text in events.values()]
    log = VariableStore().set(LOG, SETTINGS_VARIABLE, bytes([0, 3, 0]) + b"".join(events))
    stick = disks.fat_image(tmp_path / "stick", {"BiosEventLog.txt": b"an older export" * 500})
    machine = start_machine(
        Sata(paths.GUEST_DISK), UsbStick(stick, writable=True), variables=asking_for_setup(log)
    )
    setup = SetupMenu(machine)
    setup.open("Main", "BIOS Event Log", "View BIOS Event Log")
    machine.wait_for_screen(*lines)
    machine.screenshot("list")

    setup.back()
    machine.choose("Export to USB Key")
    machine.wait_for_screen("Log successfully saved")
    machine.screenshot("exported")
    machine.power_off()

    heading = ["Bios Event Log Version: 0", "Bios Event Log Count: 3", ""]
    columns = ["Date        Time       Description", "-" * 119]
    text = "\ufeff" + "".join(f"{line}\n" for line in heading + columns + lines)
    assert disks.read_file(stick, "BiosEventLog.txt") == text.encode("utf-16-le")


def test_an_export_without_a_usb_key_asks_for_one(start_machine):
    machine = start_machine(variables=asking_for_setup())
    SetupMenu(machine).open("Main", "BIOS Event Log")
    machine.choose("Export to USB Key")
    machine.wait_for_screen("The file cannot be accessed.")
