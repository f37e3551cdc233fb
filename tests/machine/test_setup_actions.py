"""Panelry's actions, by keystrokes, with Linux or the variable flash as the judge."""

import struct

import pytest

from tools.accounts import Account, enrol
from tools.setup_menu import SetupMenu, asking_for_setup, in_the_factory
from tools.variable_store import SETTINGS_VARIABLE

FAST_BOOT = 2  # Its place in QV_BootOptions.


def answer(machine, prompt, text):
    machine.wait_for_screen(prompt)
    machine.type(text)
    machine.press("enter")


def edit(setup, question, text):
    setup.machine.choose(question)
    answer(setup.machine, "Current Setting:", text)
    setup.machine.wait_for_screen(without="Current Setting:")


def dismiss(machine, text):
    machine.wait_for_screen(text)
    machine.screenshot(text)
    machine.press("enter")
    machine.wait_for_screen("Esc=", without=text)


def boot_options(machine) -> bytes:
    return machine.stored_variables().get("QV_BootOptions", SETTINGS_VARIABLE)


def uefi_order(machine) -> list[tuple[int, int]]:
    """The number of each option, and whether it is switched on."""
    record = machine.stored_variables().get("QV_UefiBootOrder", SETTINGS_VARIABLE)
    return list(zip(struct.unpack_from(f"<{record[0]}H", record, 27), record[79:]))


@pytest.mark.parametrize("save", [True, False], ids=["saved", "ignored"])
def test_edits_reach_linux_only_when_saved(start_machine, save):
    machine = start_machine(variables=asking_for_setup(in_the_factory()))
    setup = SetupMenu(machine)
    setup.open("Advanced", "Boot Options")
    setup.toggle("Fast Boot")
    order = uefi_order(machine)
    assert "(Disabled)" in setup.switch_boot_entry(2)
    machine.press("up", "enter")  # The list stands above the switch.
    machine.wait_for_screen("Move Selection Up")
    machine.press("-", "enter")
    machine.wait_for_screen(without="Move Selection Up")
    setup.open("Main", "System IDs")
    edit(setup, "Asset Tracking Number", "Desk 7")
    setup.open("Main", "Set Machine Unique Data")
    edit(setup, "Serial Number", "SN-42")
    edit(setup, "Feature Byte", "AB.83")
    edit(setup, "Build ID", "B2")
    if save:
        setup.save_and_exit()
    else:
        setup.confirm("Ignore Changes and Exit")

    linux = machine.wait_for_linux()
    asked = ["-s chassis-asset-tag", "-s system-serial-number", "--oem-string 1", "--oem-string 2"]
    shown = [linux.run(f"dmidecode {what}") for what in asked]
    if save:
        assert shown == ["Desk 7", "SN-42", "FBYTE#AB.83;", "BUILDID#B2;"]
        assert uefi_order(machine) == [order[1], order[0], (order[2][0], False), *order[3:]]
    else:
        assert shown == ["ASSET-0001", "QV0000001", "FBYTE#3K6b7N.9B;", "BUILDID#24WWQVRB001;"]
        assert uefi_order(machine) == order
    assert boot_options(machine)[FAST_BOOT] == save


def test_system_information_diagnostics_and_a_refused_feature_byte(start_machine):
    machine = start_machine(variables=asking_for_setup(in_the_factory()))
    setup = SetupMenu(machine)
    page = setup.open("Main", "System Information")
    machine.screenshot("system information")
    assert "QEMU Virtual CPU" in page.row_with("Processor 1")
    assert "512 MB" in page.row_with("Memory Size")
    assert "QV Reference Board" in page.row_with("Product Name")
    assert "QV0000001" in page.row_with("Serial Number")
    setup.follow("ADVANCED SYSTEM INFORMATION")
    machine.screenshot("advanced system information")

    setup.open("Main")
    machine.choose("System Diagnostics")
    assert "passed" in machine.wait_for_screen("Drive of").row_with("Drive of")
    dismiss(machine, "Drive of")

    setup.open("Main", "Set Machine Unique Data")
    edit(setup, "Feature Byte", "AB.84")
    dismiss(machine, "Invalid Feature Byte - CRC failed")
    machine.choose("Feature Byte")
    machine.wait_for_screen("Current Setting: 3K6b7N.9B")
    machine.screenshot("editor")


def test_custom_and_factory_defaults(start_machine):
    machine = start_machine(variables=asking_for_setup())
    setup = SetupMenu(machine)
    setup.open("Advanced", "Boot Options")
    setup.toggle("CD-ROM Boot")
    setup.confirm("Save Custom Defaults")
    machine.wait_for_screen("Save Changes and Exit")
    setup.open("Advanced", "Boot Options")
    setup.toggle("CD-ROM Boot")
    setup.toggle("USB Storage Boot")
    setup.save_and_exit()
    machine.wait_for_linux()
    assert boot_options(machine) == bytes([1, 0, 0, 0, 1, 0])

    SetupMenu.after_restart(machine).confirm("Apply Custom Defaults")
    linux = machine.wait_for_linux()
    assert boot_options(machine) == bytes([1, 0, 0, 0, 0, 1])

    linux.write_variable("QvZor", SETTINGS_VARIABLE, bytes([0, 1, 0, 0]))
    SetupMenu.after_restart(machine).confirm("Apply Factory Defaults")
    linux = machine.wait_for_linux()
    assert boot_options(machine) == bytes([1, 0, 0, 0, 1, 1])
    assert linux.read_variable("QvZor", SETTINGS_VARIABLE) == bytes([1, 0, 0, 1])
    assert linux.run("dmidecode -s system-serial-number") == "QV0000001"


def test_the_administrator_password_is_created_changed_and_removed(start_machine):
    def type_twice(prompt, password):
        answer(machine, prompt, password)
        answer(machine, "re-enter your password", password)
        machine.wait_for_screen(without="re-enter your password")

    def save_and_return(password):
        setup.save_and_exit()
        machine.wait_for_linux()
        machine.power_off()
        machine.power_cycle(asking_for_setup(machine.stored_variables()))
        if password:
            answer(machine, "Administrator", password)
        SetupMenu(machine).open("Security")

    machine = start_machine(variables=asking_for_setup())
    setup = SetupMenu(machine)
    setup.open("Security")
    machine.choose("Create BIOS Administrator Password")
    type_twice("Enter BIOS Administrator Password", "short")
    machine.wait_for_screen("Password Minimum Length  : 8 characters")
    dismiss(machine, "Password Policy requirements")
    machine.choose("Create BIOS Administrator Password")
    type_twice("Enter BIOS Administrator Password", "first-secret")
    save_and_return("first-secret")

    for old, new in [("first-secret", "second-secret"), ("second-secret", "")]:
        machine.choose("Change BIOS Administrator Password")
        answer(machine, "your old password", old)
        type_twice("your new password", new)
        save_and_return(new)
    machine.wait_for_screen("Create BIOS Administrator Password")


def test_security_defaults_are_restored_for_the_administrator_only(start_machine):
    strict = asking_for_setup().set("QV_SecurityOptions", SETTINGS_VARIABLE, b"\x14" + bytes(15))
    enrol(strict, Account("AdminPW", "secret12"))
    machine = start_machine(variables=strict)
    answer(machine, "Administrator", "secret12")
    setup = SetupMenu(machine)

    def restore_with(password):
        setup.open("Security", "Restore Security Settings")
        machine.choose("Yes")
        answer(machine, "Enter BIOS Administrator Password", password)

    def minimum_length():
        return machine.stored_variables().get("QV_SecurityOptions", SETTINGS_VARIABLE)[0]

    restore_with("wrong")
    dismiss(machine, "Invalid Credentials")
    machine.wait_for_screen("Password Policies")
    assert minimum_length() == 20

    restore_with("secret12")
    machine.wait_until(machine.reset_count, "the restart")
    assert minimum_length() == 8
