"""The board's event log, and Chronwell's list and export of it."""

import struct

SETTINGS = "FB3B9ECE-4ABA-4933-B49D-B4D67D892351"
LOG = "QvBiosAuditLog"
LOG_CLEARED, FIRMWARE_RELEASE, MEMORY_SIZE = 0x00, 0x80, 0x81


def test_the_board_logs_only_changes_and_clears_the_log_on_request(start_machine):
    machine = start_machine()
    first = machine.wait_for_linux().read_variable(LOG, SETTINGS)
    assert first[:2] == bytes([0, 3])
    assert list(first[3::48]) == [LOG_CLEARED, FIRMWARE_RELEASE, MEMORY_SIZE]

    machine.reboot_to_linux()
    assert [r.data for r in machine.stored_variables().records() if r.name == LOG] == [first]

    machine.power_cycle(extra_arguments=["-m", "640"])
    linux = machine.wait_for_linux()
    log = linux.read_variable(LOG, SETTINGS)
    assert log[1] == 4 and log[3:-48] == first[3:]
    assert struct.unpack_from("<B6xII", log[-48:]) == (MEMORY_SIZE, 512, 640)

    linux.write_variable("QvBiosAuditLogOptions", SETTINGS, b"\x01")
    linux = machine.reboot_to_linux()
    assert list(linux.read_variable(LOG, SETTINGS)[3::48]) == [LOG_CLEARED]
    assert linux.read_variable("QvBiosAuditLogOptions", SETTINGS) == b"\x00"
