"""Security changes that Linux asks for, and that a person confirms at the next start."""

import re

import pytest

from tools.variable_store import BOARD_VARIABLE, PRE_BOOT_ONLY, SETTINGS_VARIABLE, VariableStore

RESET_TITLE = "Security Feature Reset Request"
PRESENCE_TITLE = "Physical Presence Interface"

# A minimum password length of 20, where the default is 8.
STRICT_SECURITY = bytes([20]) + bytes(15)


def answer(machine, title: str, how: str) -> None:
    """`how` is "code", "wrong code" or "esc"."""
    screen = machine.wait_for_screen(title)
    machine.screenshot(title.split()[0].lower())
    code = re.search(r"│ +(\d{4}) +│", str(screen)).group(1)
    if how == "esc":
        machine.press("esc")
    else:
        machine.type(code if how == "code" else f"{9999 - int(code):04}")
        machine.press("enter")


def minimum_password_length(linux) -> int:
    return linux.read_variable("QV_SecurityOptions", SETTINGS_VARIABLE)[0]


@pytest.mark.parametrize("how, length", [("code", 8), ("esc", 20)])
def test_a_security_reset_needs_the_code_and_is_asked_once(start_machine, how, length):
    variables = VariableStore().set("QV_SecurityOptions", SETTINGS_VARIABLE, STRICT_SECURITY)
    machine = start_machine(variables=variables)
    machine.wait_for_linux().write_variable("ClearSecurityOperation", SETTINGS_VARIABLE, b"\1")

    machine.reset()
    answer(machine, RESET_TITLE, how)

    linux = machine.wait_for_linux()
    assert minimum_password_length(linux) == length
    assert linux.read_variable("ClearSecurityOperation", SETTINGS_VARIABLE) == b"\0"


@pytest.mark.parametrize("how", ["code", "wrong code"])
def test_prompts_are_disabled_only_with_the_code(start_machine, how):
    variables = VariableStore().set("QV_SecurityOptions", SETTINGS_VARIABLE, STRICT_SECURITY)
    machine = start_machine(variables=variables)
    linux = machine.wait_for_linux()
    # The OS tries to answer its own request, too.
    for name in ["PpiDisableRequested", "PpiDisableConfirmed", "PpiDisabled", "PromptBypass"]:
        linux.write_variable(name, BOARD_VARIABLE, b"\1")

    machine.reset()
    answer(machine, PRESENCE_TITLE, how)
    machine.wait_for_linux().write_variable("ClearSecurityOperation", SETTINGS_VARIABLE, b"\1")

    machine.reset()
    if how != "code":
        answer(machine, RESET_TITLE, "esc")
    assert minimum_password_length(machine.wait_for_linux()) == (8 if how == "code" else 20)


def test_the_prompt_bypass_accepts_without_asking(start_machine):
    variables = VariableStore().set("PromptBypass", BOARD_VARIABLE, b"\1", PRE_BOOT_ONLY)
    variables.set("QV_SecurityOptions", SETTINGS_VARIABLE, STRICT_SECURITY)
    variables.set("ClearSecurityOperation", SETTINGS_VARIABLE, b"\1")

    assert minimum_password_length(start_machine(variables=variables).wait_for_linux()) == 8
