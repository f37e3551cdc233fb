"""Ledgerstone's records, as dmidecode reads them in Linux."""

import re
from uuid import UUID

import pytest

from tools.variable_store import FACTORY_VARIABLE, SETTINGS_VARIABLE, VariableStore

BLANK_UUID = b"\xff" * 16

# The sample data that the board writes at its first start.
EXPECTED = {
    0: ["Vendor: QV", "Version: Q01 Ver. 01.02.03", "Release Date: 07/04/2024", "ROM Size: 16 MB"],
    1: [
        "Manufacturer: QV",
        "Product Name: QV Reference Board",
        "Version: TRVDM",
        "Serial Number: QV0000001",
        "SKU Number: QV-REF#001",
        "Family: QV Reference",
    ],
    2: ["Manufacturer: QV", "Product Name: 8a3c", "Serial Number: QVB0000001"],
    3: ["Manufacturer: QV", "Serial Number: QV0000001", "Asset Tag: ASSET-0001"],
    11: ["String 1: FBYTE#3K6b7N.9B;", "String 2: BUILDID#24WWQVRB001;", "String 4: Buff=2"],
    13: ["Installable Languages: 15", "ruRU", "Currently Installed Language: enUS"],
}
BOARD_TYPES = {4, 7, 16, 17, 19}  # The processor and the memory.
END_OF_TABLE = 127


def records(dump: str) -> list[tuple[int, set[str]]]:
    """Each record's type and lines."""
    found = re.findall(r"^Handle \w+, DMI type (\d+).*?\n(.*?)(?:\n\n|\Z)", dump, re.M | re.S)
    return [(int(kind), {line.strip() for line in body.splitlines()}) for kind, body in found]


def slot(text: str, characters: int) -> bytes:
    return text.ljust(characters, "\0").encode("utf-16-le")


def system_uuid(linux) -> UUID:
    return UUID(linux.run("dmidecode -s system-uuid"))


@pytest.mark.parametrize("board", [1, 2])
def test_one_record_of_each_type_holds_the_factory_data(start_machine, board):
    dump = start_machine(board=board).wait_for_linux().run("dmidecode")

    assert "BAD INDEX" not in dump
    assert [kind for kind, _ in records(dump) if kind not in BOARD_TYPES] == [*EXPECTED, END_OF_TABLE]
    for kind, lines in records(dump):
        assert set(EXPECTED.get(kind, [])) <= lines


def test_a_blank_uuid_is_filled_once(start_machine):
    serial = "S" * 33  # It fills its slot, with no terminator.
    texts = slot(serial, 33) + slot("SKU", 49) + slot("", 49) + slot("B", 15) + slot("Grüße", 41)
    variables = VariableStore().set("QV_MUD", FACTORY_VARIABLE, texts + BLANK_UUID)
    variables.set("QV_TAGS", SETTINGS_VARIABLE, slot("Desk 7", 162))
    machine = start_machine(variables=variables)

    linux = machine.wait_for_linux()
    uuid = system_uuid(linux)
    assert linux.run("dmidecode -s system-serial-number") == serial
    assert linux.run("dmidecode -s system-product-name") == "Gr??e"
    assert linux.run("dmidecode -s chassis-asset-tag") == "Desk 7"

    assert system_uuid(machine.reboot_to_linux()) == uuid
    writes = [r.data for r in machine.stored_variables().records() if r.name == "QV_MUD"]
    assert writes == [texts + BLANK_UUID, texts + uuid.bytes_le]
