"""Keyhold with the board's password store, at the keyboard."""

import subprocess

import pytest

from tools import accounts
from tools.accounts import ADMINISTRATOR, LOCAL_ACCESS_KEY, PENDING_POWER_ON, POWER_ON, Account
from tools.setup_menu import FIRST_PAGE, asking_for_setup
from tools.variable_store import BOARD_VARIABLE, GLOBAL_VARIABLE, SETTINGS_VARIABLE, VariableStore

ADMIN = Account(ADMINISTRATOR, "admin-secret")
USER = Account(POWER_ON, "power-secret")
POWER_ON_TITLE = "POST Power-On Password"
FAST_BOOT_STATUS = ("FastBootStatus", "15C1B9F9-C24F-4586-9BE8-F8FB57B14708")
LOCKED = ("Authentication Failed", "System Locked", "Press the power button to restart the system")


def enrolled(*users: Account, **settings: list[int]) -> VariableStore:
    variables = accounts.enrol(VariableStore(), *users)
    for name, data in settings.items():
        variables.set(name, SETTINGS_VARIABLE, bytes(data))
    return variables


def answer(machine, prompt: str, text: str) -> None:
    machine.wait_for_screen(prompt, without="*")
    machine.type(text + "\n")


def expect_locked_for_good(machine) -> None:
    """Neither the right password nor Ctrl-Alt-Del brings back a locked machine."""
    machine.wait_for_screen(*LOCKED)
    machine.screenshot("locked")
    machine.wait_until(machine.emulator.is_halted_for_good, "the processor to stop")
    machine.send(f"\r\x1b{USER.secret}\r")
    machine.press("ctrl-alt-delete")
    assert machine.emulator.is_halted_for_good()


@pytest.mark.parametrize("board", [1, 2])
def test_three_wrong_passwords_lock_the_machine_and_help_costs_no_attempt(start_machine, board):
    machine = start_machine(board=board, variables=enrolled(USER))
    answer(machine, "Enter Password", "first")
    answer(machine, "Enter Password Again", "second")
    machine.wait_for_screen("Enter Password Again", without="*")
    machine.press("f1")
    machine.wait_for_screen("Password Help")
    machine.screenshot("help")
    machine.press("enter")
    machine.wait_for_screen(POWER_ON_TITLE, "Enter Password Again")
    machine.screenshot("prompt")
    machine.type("third\n")
    expect_locked_for_good(machine)

    machine.reset()
    answer(machine, "Enter Password", USER.secret)
    machine.wait_for_linux()


def test_neither_esc_nor_the_user_list_gives_an_attempt_back(start_machine):
    machine = start_machine(variables=enrolled(USER, ADMIN, AdminAtPowerOnAuthPolicy=[0]))
    answer(machine, "Enter Password", "first")
    answer(machine, "Enter Password Again", "second")
    machine.wait_for_screen("Enter Password Again", without="*")
    machine.press("esc")
    machine.wait_for_screen("Select a user", POWER_ON_TITLE, "BIOS Administrator")
    machine.press("enter")
    answer(machine, "Enter Password", "third")
    expect_locked_for_good(machine)

    # Only a new boot starts the count again.
    machine.reset()
    answer(machine, "Enter Password", "first")
    answer(machine, "Enter Password Again", "second")
    answer(machine, "Enter Password Again", USER.secret)
    machine.wait_for_linux()


def test_a_password_stops_a_fast_boot_too(start_machine):
    machine = start_machine(variables=enrolled(QV_BootOptions=[1, 0, 1, 0, 1, 1]))
    linux = machine.wait_for_linux()

    # A domain user is asked on the fast path; a power-on password also forces the full one.
    ann = Account("ann", "secret-of-ann", domain="works")
    for user, fast in [(ann, b"\1"), (USER, b"\0")]:
        linux.write_variable(*accounts.VARIABLE, enrolled(user).get(*accounts.VARIABLE))
        machine.reset()
        answer(machine, "Enter Password", "wrong")
        answer(machine, "Enter Password Again", user.secret)
        linux = machine.wait_for_linux()
        assert linux.read_variable(*FAST_BOOT_STATUS) == fast


def test_f7_changes_the_password_within_the_policy(start_machine):
    machine = start_machine(variables=enrolled(USER, EA43BE5C=[1, 1]))
    machine.wait_for_screen("Press F7 to change Power on Password")
    machine.press("f7")
    answer(machine, "Enter current Power-on Password", USER.secret)
    for refused in ("short", ""):
        answer(machine, "Enter new Power-on Password", refused)
        answer(machine, "Confirm New Power-on Password", refused)
        answer(machine, "Doesn't meet the Password Policy requirements", "")
    answer(machine, "Enter new Power-on Password", "another-one")
    answer(machine, "Confirm New Power-on Password", "another-one")
    machine.wait_for_linux()
    assert "another-one".encode("utf-16-le") not in (machine.folder / "vars.fd").read_bytes()

    machine.power_cycle()
    answer(machine, "Enter Password", USER.secret)
    answer(machine, "Enter Password Again", "another-one")
    machine.wait_for_linux()


def test_the_administrator_is_picked_from_the_list_and_types_in_another_layout(start_machine):
    administrator = Account(ADMINISTRATOR, "lazy-admin")
    variables = enrolled(USER, administrator, AdminAtPowerOnAuthPolicy=[1])
    machine = start_machine(variables=variables)
    machine.wait_for_screen("Select a user", POWER_ON_TITLE, "BIOS Administrator")
    machine.screenshot("users")
    machine.press("down", "enter")
    machine.wait_for_screen("BIOS Administrator Password", "English (US)")
    machine.press("tab")
    machine.wait_for_screen("Keyboard Layout", "French")
    machine.screenshot("layouts")
    machine.press("down", "enter")
    answer(machine, "Keyboard Layout: German", "layz-admin")
    machine.wait_for_linux()


def test_a_domain_user_types_in_the_layout_of_the_account(start_machine):
    ann = Account("ann", "quiz-of-ann", domain="works", layout=2)
    machine = start_machine(variables=enrolled(USER, Account("bob", "unused", domain="works"), ann))
    machine.wait_for_screen("Select a user", "works\\bob", "works\\ann", without=POWER_ON_TITLE)
    machine.press("down", "enter")
    machine.wait_for_screen("works\\ann", "Keyboard Layout: French")
    machine.type("auiw-of-qnn\n")
    machine.wait_for_linux()


def test_a_swipe_logs_its_owner_in(start_machine):
    ann = Account("ann", "secret-of-ann", domain="works", finger=4)
    bob = Account("bob", "secret-of-bob", domain="works", finger=7)
    machine = start_machine(variables=enrolled(ann, bob))
    machine.wait_for_screen("Select a user", "Swipe your finger")
    machine.press("1")
    machine.wait_for_screen("Fingerprint not recognized.", "Please swipe again.")
    machine.screenshot("anybody")
    machine.press("7")
    machine.expect("Your fingerprint was verified.")
    machine.wait_for_linux()

    # Once Ann is chosen, Bob's finger is as wrong as any.
    machine.reset()
    machine.wait_for_screen("Select a user")
    machine.press("enter")
    machine.wait_for_screen("Please enter password or", "Fingerprint")
    machine.screenshot("methods")
    machine.press("down", "enter")
    machine.wait_for_screen("Swipe your finger", without="Password")
    machine.press("7")
    machine.wait_for_screen("Fingerprint not recognized.")
    machine.press("4")
    machine.wait_for_linux()


def test_the_response_to_the_challenge_on_screen_logs_the_administrator_in(start_machine):
    key = Account(LOCAL_ACCESS_KEY, "key of the owner")
    machine = start_machine(variables=asking_for_setup(enrolled(ADMIN, key)))
    machine.wait_for_screen("BIOS Administrator Credential", "Enter Response Code")
    scan = ["zbarimg", "--quiet", "--raw", "--nodbus", machine.screenshot("challenge")]
    challenge = subprocess.run(scan, check=True, capture_output=True, text=True).stdout.strip()

    machine.type(accounts.response("another key", challenge) + "\n")
    answer(machine, "Enter Response Code Again", accounts.response(key.secret, challenge))
    machine.wait_for_screen(FIRST_PAGE)


def test_f10_asks_for_the_administrator_password_though_booting_does_not(start_machine):
    machine = start_machine(variables=enrolled(ADMIN, QV_BootOptions=[1, 0, 0, 12, 1, 1]))
    machine.expect("F10 Setup")
    machine.press("enter")
    machine.wait_for_linux()

    machine.reset()
    machine.expect("F10 Setup")
    machine.press("f10")
    machine.wait_for_screen("BIOS Administrator Password")
    machine.press("esc")
    answer(machine, "Enter Password", "wrong")
    answer(machine, "Enter Password Again", ADMIN.secret)
    machine.wait_for_screen(FIRST_PAGE)


def test_esc_at_the_challenge_does_not_put_off_the_lock_out(start_machine):
    key = Account(LOCAL_ACCESS_KEY, "key of the owner")
    machine = start_machine(variables=enrolled(key, USER))
    for wrong_responses in (3, 2):
        machine.wait_for_screen("Select a user")
        machine.press("enter")
        for _ in range(wrong_responses):
            answer(machine, "Enter Response Code", "")
        machine.press("esc")
    machine.wait_for_screen(*LOCKED)


def test_an_accepted_request_of_the_os_replaces_the_power_on_password(start_machine):
    requested = Account(PENDING_POWER_ON, "from-the-os")
    machine = start_machine(variables=enrolled(USER, requested))
    answer(machine, "Enter Password", requested.secret)
    answer(machine, "Enter Password Again", USER.secret)
    machine.wait_for_screen("An OS user has requested the creation of a Power-On Password.")
    machine.screenshot("request")
    machine.press("f1")
    machine.wait_for_linux()

    machine.reset()
    answer(machine, "Enter Password", USER.secret)
    answer(machine, "Enter Password Again", requested.secret)
    machine.wait_for_linux()


@pytest.mark.parametrize("language", [b"ru-RU\0", b"\x01;-" * 40 + b"\0"], ids=["ru", "garbage"])
def test_no_language_stops_the_boot_or_skips_a_question(start_machine, language):
    variables = enrolled(USER, Account(PENDING_POWER_ON, "unused"), ClearSecurityOperation=[1])
    variables.set("PpiDisableRequested", BOARD_VARIABLE, b"\1")
    machine = start_machine(variables=variables.set("PlatformLang", GLOBAL_VARIABLE, language))
    # Each box is known by a part that no translation changes.
    answer(machine, "English (US)", USER.secret)
    for mark, refusal in [("F2", "f2"), ("023", "esc"), ("SGX", "esc")]:
        machine.wait_for_screen(mark)
        machine.screenshot(mark)
        machine.press(refusal)
    machine.wait_for_linux()
