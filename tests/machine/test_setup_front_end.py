"""The setup forms in the platform's browser, and the board's front end around them."""

import pytest

from tools.setup_menu import SetupMenu, asking_for_setup, in_the_factory
from tools.variable_store import GLOBAL_VARIABLE, SETTINGS_VARIABLE

# Each page by the link that leads to it, with a line that it must show and the pages below it.
ASKS_FIRST = ("Do you want to go ahead?", {})
DISKWARD = ("Continue", {"Diskward Security Options": ("Automatic Diskward", {})})
MAIN = {
    "System Information": ("Serial Number", {"ADVANCED SYSTEM INFORMATION": ("Build ID", {})}),
    "BIOS Event Log": ("Export to USB Key", {"View BIOS Event Log": ("Description", {})}),
    "Update System BIOS": (
        "Lock BIOS Version",
        {
            "BIOS Update Preferences": ("Update Source", {}),
            "Network Configuration Settings": ("IPv4 Configuration", {}),
        },
    ),
    "Change Date And Time": ("Time (hours", {}),
    "Set Machine Unique Data": ("SMBIOS UUID", {}),
    "System IDs": ("Ownership Tag", {}),
    "Replicated Setup": ("Backup current", {}),
    "Save Custom Defaults": ASKS_FIRST,
    "Apply Custom Defaults": ASKS_FIRST,
    "Apply Factory Defaults": ASKS_FIRST,
    "Ignore Changes and Exit": ASKS_FIRST,
}
SECURITY = {
    "Password Policies": ("Password Minimum Length", {}),
    "Administrator Authentication": ("Prompt for Admin", {}),
    "BIOS Ardentine": ("BIOS Data Recovery Policy", {}),
    "Secure Platform Management": ("Unprovision SPM", {}),
    "Lidmoor": ("Lock the Cover", {}),
    "Hard Drive Utilities": (
        "Keep a Copy",
        {"Diskward for ATA": DISKWARD, "Diskward for Self-encrypting": DISKWARD},
    ),
    "Restore Security Settings": ASKS_FIRST,
}
ADVANCED = {
    "Display Language": ("Select Keyboard Layout", {}),
    "Scheduled Power-On": ("Saturday", {}),
    "Boot Options": ("UEFI Boot Order", {}),
    "QV Oriskel": ("Recover from Network", {}),
    "Secure Boot Configuration": ("Enable MS UEFI CA key", {}),
    "System Options": ("PCI Express 1", {}),
    "Built-In Device Options": ("Wake On LAN", {}),
    "Port Options": ("Rear USB Ports", {}),
    "Option ROM Launch Policy": ("All Legacy", {}),
    "Graphics Configuration": ("Primary Display Adapter", {}),
    "Power Management Options": ("S5 Maximum Power Savings", {}),
    "Update Network Settings": ("Extended DHCP Timeout", {}),
    "Remote QV Trelvane": ("Scheduled Runs", {}),
}


def visit(setup, pages):
    for link, (line, below) in pages.items():
        setup.follow(link)
        setup.machine.wait_for_screen(line)
        setup.machine.screenshot(link)
        visit(setup, below)
        setup.back()


@pytest.mark.parametrize("board", [1, 2, 3])
def test_every_page_opens_and_looking_changes_nothing(start_machine, board):
    machine = start_machine(board=board, variables=asking_for_setup(in_the_factory()))
    setup = SetupMenu(machine)
    machine.screenshot("first page")
    stored = machine.stored_variables().records()

    advanced = {link: page for link, page in ADVANCED.items() if board > 1 or link != "QV Oriskel"}
    visit(
        setup,
        {
            "Main": ("Save Changes and Exit", MAIN),
            "Security": ("Create BIOS Administrator Password", SECURITY),
            "Advanced": ("Boot Options", advanced),
            "UEFI Drivers": ("3rd Party Option ROM Management", {}),
        },
    )

    # An action would have shown a box, which stops the walk, or have written or restarted.
    assert machine.stored_variables().records() == stored
    machine.press("esc")
    machine.wait_for_linux()
    assert machine.reset_count() == 0


def test_edits_on_several_form_sets_are_saved_together(start_machine):
    machine = start_machine(variables=asking_for_setup())
    setup = SetupMenu(machine)
    setup.open("Advanced", "Boot Options")
    assert "(Disabled)" in setup.switch_boot_entry(1)
    machine.screenshot("entry off")
    # That was a handler's edit, which the browser by itself forgets when the form set is left.
    setup.open("Advanced", "Boot Options")
    setup.toggle("Network (PXE) Boot")
    setup.open("Advanced", "Built-In Device Options")
    setup.pick("Wake On LAN", "Boot to Hard Drive")
    setup.open("Security", "Password Policies")
    setup.toggle("At least one number")

    # Leaving the first page asks what is to become of the edits.
    setup.open()
    machine.press("esc")
    machine.wait_for_screen("have not been saved")
    machine.screenshot("unsaved edits")
    machine.press("enter")
    machine.wait_for_screen("UEFI Drivers", without="have not been saved")
    before = machine.stored_variables().variables(SETTINGS_VARIABLE)
    setup.save_and_exit()

    machine.wait_for_linux()
    after = machine.stored_variables().variables(SETTINGS_VARIABLE)
    assert before["QV_BootOptions"] == bytes([1, 0, 0, 0, 1, 1])
    assert after["QV_BootOptions"] == bytes([0, 0, 0, 0, 1, 1])
    assert after["QV_DeviceOptions"] == bytes([1, 1, 0, 0, 2])
    assert after["QV_SecurityOptions"][:5] == bytes([8, 0, 0, 1, 0])
    assert after["QV_UefiBootOrder"][79:82] == bytes([1, 0, 1])


@pytest.mark.parametrize(("board", "power_savings"), [(2, b"\1"), (3, b"\0")])
def test_wake_on_lan_reaches_its_handler_where_there_is_one(start_machine, board, power_savings):
    waking = asking_for_setup().set("QV_DeviceOptions", SETTINGS_VARIABLE, bytes([1, 1, 0, 0, 1]))
    machine = start_machine(board=board, variables=waking)
    setup = SetupMenu(machine)
    setup.open("Advanced", "Built-In Device Options")
    setup.pick("Wake On LAN", "Disabled")
    setup.save_and_exit()

    machine.wait_until(machine.reset_count, "the restart")
    stored = machine.stored_variables().variables(SETTINGS_VARIABLE)
    assert stored["QV_DeviceOptions"][4] == 0
    assert stored["S5MaxPowerSavings"] == power_savings


def test_unserved_actions_say_so_and_an_ignored_language_is_undone(start_machine):
    machine = start_machine(variables=asking_for_setup())
    setup = SetupMenu(machine)
    for *links, action in [
        ("Main", "Replicated Setup", "Backup current settings"),
        ("Main", "Update System BIOS", "Using Local Media"),
        ("UEFI Drivers", "3rd Party Option ROM Management"),
    ]:
        setup.open(*links)
        machine.choose(action)
        machine.wait_for_screen("This board does not have")
        machine.screenshot(f"{action} is not served")
        machine.press("enter")
        machine.wait_for_screen(action, "Esc=", without="This board does not have")

    setup.open("Advanced", "Display Language")
    machine.choose("Select Language")
    machine.choose("Deutsch")
    machine.wait_for_screen("Anzeigesprache")
    assert machine.stored_variables().get("PlatformLang", GLOBAL_VARIABLE) == b"de-DE\0"

    setup.back()
    setup.back()
    setup.follow("Allgemein")
    setup.follow("verwerfen und beenden")
    machine.choose("Ja")
    machine.wait_until(machine.reset_count, "the restart")
    assert machine.stored_variables().get("PlatformLang", GLOBAL_VARIABLE) == b"en-US\0"
