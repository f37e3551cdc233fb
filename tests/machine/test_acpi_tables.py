"""Tabrivet's work as Linux finds it, with iasl as the judge of the AML."""

import re
import struct
import subprocess

from tools.variable_store import SETTINGS_VARIABLE, VariableStore

TABLES = "/sys/firmware/acpi/tables"


def disassemble(table: bytes, folder) -> tuple[str, str]:
    """The ASL, and what iasl had to say while it made it."""
    (folder / "table.aml").write_bytes(table)
    iasl = subprocess.run(
        ["iasl", "-d", "table.aml"], cwd=folder, check=True, capture_output=True, text=True
    )
    return (folder / "table.dsl").read_text(), iasl.stdout + iasl.stderr


def hardware_signature(linux) -> int:
    return struct.unpack_from("<I", linux.read_file(f"{TABLES}/FACS"), 8)[0]


def test_the_ssdt_leads_to_the_legacy_port_region(start_machine, tmp_path):
    serial_b_and_parallel_b = bytes([0, 1, 0, 0, 0, 1])
    seeded = VariableStore().set("LegacyPortOptions", SETTINGS_VARIABLE, serial_b_and_parallel_b)
    machine = start_machine(variables=seeded)
    linux = machine.wait_for_linux()

    (path,) = linux.run(f"grep -l QVSA {TABLES}/SSDT*").split()
    asl, messages = disassemble(linux.read_file(path), tmp_path)
    assert "incorrect checksum" not in (asl + messages).lower()
    assert '"SSDT", 2, "REVUVA", "LEGPORTS"' in asl
    region = re.search(r"OperationRegion \(QVSA, SystemMemory, (\w+), (\w+)\)", asl)
    address, length = (int(number, 16) for number in region.groups())
    assert machine.read_memory(address, length) == bytes.fromhex("14000000 e8020000")

    nvs = re.findall(r"(\w+)-(\w+) : ACPI Non-volatile Storage", linux.run("cat /proc/iomem"))
    assert any(int(first, 16) <= address <= int(last, 16) for first, last in nvs)
    assert "2 ACPI AML tables successfully" in linux.run("dmesg | grep ACPI")


def test_the_hardware_signature_follows_the_settings(start_machine):
    machine = start_machine()
    machine.wait_for_linux()  # A first start creates the variables.
    settled = hardware_signature(machine.reboot_to_linux())
    linux = machine.reboot_to_linux()
    assert hardware_signature(linux) == settled

    ports = linux.read_variable("LegacyPortOptions", SETTINGS_VARIABLE)
    linux.write_variable("LegacyPortOptions", SETTINGS_VARIABLE, bytes([ports[0] ^ 1]) + ports[1:])
    linux = machine.reboot_to_linux()
    assert hardware_signature(linux) != settled

    linux.write_variable("LegacyPortOptions", SETTINGS_VARIABLE, ports)
    assert hardware_signature(machine.reboot_to_linux()) == settled
