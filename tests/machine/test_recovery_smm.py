"""Tidewake in real SMM: the defaults of the recovery variables, and the scheduled wake."""

import pytest

from tools.variable_store import BOARD_VARIABLE, FACTORY_VARIABLE, SETTINGS_VARIABLE, VariableStore

REQUEST_VARIABLE = "B4D7EC15-4C55-44CF-8F08-7DE5C20E4ED0"

# The software SMIs that stand in for the chipset's on the board.
ENTER_S3, ENTER_S5, POWER_BUTTON, WAKE = 0xE3, 0xE5, 0xE8, 0xE9

MONDAY, SATURDAY = 0x02, 0x40
ALARM_ENABLED = 0x20
WAKE_ENABLE_PORT, WAKE_ON_RTC = 0x602, 0x400


def factory_flags(offset: int, value: int) -> bytes:
    return bytes(value if index == offset else 0 for index in range(26))


@pytest.mark.parametrize(
    "flags, switches",
    [(bytes(26), "01000001"), (factory_flags(18, 5), "01010101"), (factory_flags(24, 1), "01000000")],
    ids=["standard", "full", "factory-mode"],
)
def test_the_first_start_gets_the_default_switches(start_machine, flags, switches):
    variables = VariableStore().set("FactoryConfigFlags", FACTORY_VARIABLE, flags)
    linux = start_machine(variables=variables).wait_for_linux()

    assert linux.read_variable("QvZor", SETTINGS_VARIABLE).hex() == switches
    assert linux.read_variable("OsRecoveryStatus", REQUEST_VARIABLE) == bytes(4)
    assert ("OS Recovery" in linux.run("qv-settings dump")) == (flags[24] == 0)


def monitor(machine, line: str) -> str:
    return machine.emulator.command("human-monitor-command", **{"command-line": line})


def cmos(machine, index: int) -> int:
    monitor(machine, f"o /b 0x70 {index}")
    return machine.emulator.read_port(0x71)


def set_clock(machine, day: int, hour: int, minute: int, second: int = 0) -> None:
    for index, value in (0x00, second), (0x02, minute), (0x04, hour), (0x07, day):
        monitor(machine, f"o /b 0x70 {index}")
        monitor(machine, f"o /b 0x71 0x{value}")  # In BCD.


def alarm(machine) -> str | None:
    """The time of an enabled alarm. The emulated clock has no register for the alarm's day."""
    enabled = cmos(machine, 0x0B) & ALARM_ENABLED
    return f"{cmos(machine, 0x05):02x}:{cmos(machine, 0x03):02x}" if enabled else None


def test_sleep_sets_the_alarm_and_the_wake_asks_for_a_recovery(start_machine):
    machine = start_machine(extra_arguments=["-rtc", "base=2024-03-07T10:00:00"])
    linux = machine.wait_for_linux()

    def sleep(how: int, weekdays: int, hour: int, minute: int) -> str | None:
        linux.write_variable("RecoverySchedule", BOARD_VARIABLE, bytes([weekdays, hour, minute, 0]))
        linux.run(f"raise-smi {how}")
        return alarm(machine)

    def wake_asks_for_recovery() -> bool:
        linux.run(f"raise-smi {WAKE}")
        return machine.stored_variables().get("OsRecoveryNeeded", REQUEST_VARIABLE) == b"\1"

    assert sleep(ENTER_S5, 0, 3, 30) is None
    assert sleep(ENTER_S5, MONDAY, 3, 30) == "03:30"
    assert sleep(POWER_BUTTON, MONDAY | SATURDAY, 8, 0) == "08:00"

    assert sleep(ENTER_S3, SATURDAY, 23, 59) == "23:59"
    set_clock(machine, day=8, hour=23, minute=59)  # The right time on the wrong day.
    assert not wake_asks_for_recovery()

    # Now a real suspend, which only the alarm can end.
    assert sleep(ENTER_S3, SATURDAY, 23, 59) == "23:59"
    machine.send("echo mem > /sys/power/state\n")
    machine.wait_until(lambda: machine.emulator.command("query-status")["status"] == "suspended", "S3")
    # The board's stand-in SMI comes before Linux clears the wake sources, so it cannot do this.
    monitor(machine, f"o /h {WAKE_ENABLE_PORT} {WAKE_ON_RTC}")
    set_clock(machine, day=9, hour=23, minute=58, second=58)
    machine.wait_for_linux()
    assert wake_asks_for_recovery()
