"""Finds the way through the setup pages by keystrokes, as a person does.

    machine = start_machine(variables=asking_for_setup())
    setup = SetupMenu(machine)
    setup.open("Advanced", "Boot Options")
    setup.toggle("Fast Boot")
    setup.save_and_exit()
    linux = machine.wait_for_linux()
"""

from tools.machine import Machine
from tools.terminal import Screen
from tools.variable_store import BOARD_VARIABLE, GLOBAL_VARIABLE, PRE_BOOT_ONLY, VariableStore

FIRST_PAGE = "QV Setup"
TITLE_ROW = 1
BOOT_TO_FIRMWARE_UI = (1).to_bytes(8, "little")


def asking_for_setup(variables: VariableStore | None = None) -> VariableStore:
    """Variables with which the next start leads into setup."""
    return (variables or VariableStore()).set("OsIndications", GLOBAL_VARIABLE, BOOT_TO_FIRMWARE_UI)


def in_the_factory() -> VariableStore:
    """Variables that bypass the prompts, without which the machine-unique data are hidden."""
    return VariableStore().set("PromptBypass", BOARD_VARIABLE, b"\1", PRE_BOOT_ONLY)


def title_of(screen: Screen) -> str:
    return screen.rows[TITLE_ROW].strip(" |│")


class SetupMenu:
    """Waits for the first page of a machine that is on its way into setup."""

    def __init__(self, machine: Machine):
        self.machine = machine
        machine.wait_for_screen(FIRST_PAGE, "UEFI Drivers")

    @classmethod
    def after_restart(cls, machine: Machine) -> "SetupMenu":
        """Switches the machine off and starts it into setup with the variables that it has."""
        machine.power_off()
        machine.power_cycle(asking_for_setup(machine.stored_variables()))
        return cls(machine)

    @property
    def title(self) -> str:
        return title_of(self.machine.screen)

    def follow(self, link: str) -> Screen:
        """Follows a link of the current page."""
        self.machine.select(link)
        return self._leave_page_by("enter")

    def back(self) -> Screen:
        return self._leave_page_by("esc")

    def open(self, *links: str) -> Screen:
        """Goes back to the first page and follows `links` from there."""
        screen = self.machine.screen
        while title_of(screen) != FIRST_PAGE:
            screen = self.back()
        for link in links:
            screen = self.follow(link)
        return screen

    def toggle(self, check_box: str) -> Screen:
        ticked = "[X]" in self.machine.select(check_box).selected
        self.machine.press("enter")
        wanted = "[ ]" if ticked else "[X]"
        return self.machine.wait_for_screen_that(
            lambda screen: wanted in screen.selected, f"{check_box!r} to show {wanted}"
        )

    def pick(self, question: str, option: str) -> Screen:
        self.machine.choose(question)
        self.machine.wait_for_screen("Complete Entry")
        self.machine.choose(option)
        return self.machine.wait_for_screen(without="Complete Entry")

    def switch_boot_entry(self, index: int) -> Screen:
        """On the Boot Options page, switches an entry of the UEFI list on or off."""
        self.machine.choose("Switch an Entry")
        self.machine.wait_for_screen("Which entry")
        self.machine.press(*["down"] * index, "enter")
        return self.machine.wait_for_screen(without="Which entry")

    def confirm(self, action: str) -> None:
        """Answers "Yes" to one of the Main page's actions that ask first."""
        self.open("Main", action)
        self.machine.choose("Yes")

    def save_and_exit(self) -> None:
        self.open("Main")
        self.machine.choose("Save Changes and Exit")

    def _leave_page_by(self, key: str) -> Screen:
        left = self.title
        self.machine.press(key)
        return self.machine.wait_for_screen_that(
            lambda screen: title_of(screen) not in ("", left) and "Esc=" in screen,
            f"{key} to lead away from {left!r}",
        )
