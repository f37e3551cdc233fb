"""Parleywell's dialogs and the board's renderer, brought up by a small application."""

import re
import time

import pytest

from tools import disks, paths
from tools.devices import Sata


@pytest.fixture
def start_tour(start_machine, tmp_path):
    def start(**options):
        files = {disks.DEFAULT_LOADER: paths.TEST_PROGRAMS / "DialogTour.efi"}
        machine = start_machine(Sata(disks.fat_image(tmp_path / "disk.img", files)), **options)
        machine.expect("Tour ready.")
        return machine

    return start


def code_on(screen) -> str:
    return re.search(r"│ +([0-9A-F]{6}) +│", str(screen)).group(1)


@pytest.mark.parametrize("board, video", [(1, False), (2, True)])
def test_a_key_dialog_counts_down_and_times_out(start_tour, board, video):
    machine = start_tour(board=board, video=video)

    started = time.monotonic()
    machine.press("k")
    for seconds in range(5, 0, -1):
        machine.expect(f"Seconds Remaining:    {seconds}")
    machine.expect("Outcome: time-out (key 2)")
    assert time.monotonic() - started >= 5
    assert machine.transcript.count("Press F1 or F2.") == 1, "unchanged rows were painted again"

    machine.press("k", "f3", "f2")
    machine.expect("Outcome: success (key 1)")


def test_a_code_dialog_pages_and_takes_only_the_code_on_the_screen(start_tour):
    machine = start_tour()

    machine.press("c")
    screen = machine.wait_for_screen("row 01", "row 14", "Press Page Down for", without="row 15")
    machine.screenshot("code")
    machine.press("pgdn")
    machine.wait_for_screen("row 02", "row 15", "Page Up or Page Down", without="row 01")
    machine.press(*["pgdn"] * 6)
    machine.wait_for_screen("row 07", "row 20", "Press Page Up for", without="row 06")
    machine.type(code_on(screen).lower())
    machine.press("enter")
    machine.expect("Outcome: success")

    machine.press("c")
    code = code_on(machine.wait_for_screen("Type this code:", "Seconds Remaining"))
    machine.type(code[:-1] + ("0" if code[-1] != "0" else "1"))
    machine.press("enter")
    machine.expect("Outcome: aborted")


def test_boxes_take_keys_from_the_keyboard_and_the_serial_port(start_tour):
    machine = start_tour()

    machine.press("b")
    machine.wait_for_screen("Continue", "Shut Down", "Seconds Remaining", "Grüße, Привет")
    machine.screenshot("choice")
    machine.press("left")
    machine.wait_for_screen("Continue", without="Seconds Remaining")
    machine.press("enter")
    machine.expect("Outcome: success (value 10)")

    machine.send("t")
    machine.wait_for_screen("Type a name.")
    machine.send("Adx\x7fa")
    machine.wait_for_screen("Ada_")
    machine.screenshot("text")
    machine.send("\r")
    machine.expect("Outcome: success (Ada)")
