"""Quillgate in real SMM, used and abused from Linux."""

import re
import struct

from tools import guest, paths
from tools.devices import Sata
from tools.setup_menu import SetupMenu, asking_for_setup
from tools.variable_store import SETTINGS_VARIABLE

SUCCESS = "All BIOS options programmed successfully:"
ERRORS = "Errors were encountered when programming the following settings: \n"
PASSWORD = "Open-Sesame-42"

DUMP, APPLY = 0, 1
BUFFER_SIZE = 0x10000
TEXT_OFFSET = 0x100


def dump(linux) -> dict[str, list[str]]:
    """Each setting's value lines."""
    linux.run("qv-settings dump > /tmp/dump")
    settings = re.findall(r"(.+)\n((?:\t.*\n)+)", linux.read_file("/tmp/dump").decode())
    return {name: re.findall(r"\t(.*)", lines) for name, lines in settings}


def answer_of(linux, command: str) -> str:
    """By way of a file, since the console does not keep tabs."""
    status = linux.attempt(f"{command} > /tmp/answer").status
    answer = linux.read_file("/tmp/answer").decode()
    assert (status == 0) == ("successfully" in answer)
    return answer.removesuffix("\n")


def apply(linux, text: str, password: str = "") -> str:
    linux.write_file("/tmp/settings", text.encode())
    return answer_of(linux, f"echo '{password}' | qv-settings apply -p /tmp/settings")


def set_password(linux, current: str, new: str) -> str:
    return answer_of(linux, f"printf '{current}\\n{new}\\n' | qv-settings set-password")


def boot_entries(linux) -> list[str]:
    """The lines of efibootmgr, in the order of BootOrder."""
    listing = linux.run("efibootmgr -v")
    order = re.search(r"BootOrder: (\S+)", listing)[1].split(",")
    return [re.search(rf"^Boot{number}.*", listing, re.M)[0] for number in order]


def test_a_change_of_each_kind_holds_after_a_reset(start_machine, tmp_path):
    second = guest.linux_disk(tmp_path / "second.img", name="second")
    machine = start_machine(Sata(paths.GUEST_DISK), Sata(second, port=1, model="SECOND"))
    linux = machine.wait_for_linux()
    before = dump(linux)
    assert before["UEFI Boot Order"] == ["HDD:SATA:1", "CDROM:SATA:1", "HDD:USB:1", "HDD:EXPANSION:1"]
    assert before["Asset Tracking Number"] == ["ASSET-0001"]
    assert before["Startup Delay"] == ["0"]
    assert before["Fast Boot"] == ["*Disable", "Enable"]
    assert before["OS Recovery Image Provisioning Version"] == ["12"]
    assert "Setup Password" not in before
    assert answer_of(linux, "qv-settings apply /tmp/dump") == SUCCESS
    assert dump(linux) == before

    changes = (
        "Asset Tracking Number\n\tDesk 7\n"
        "Ownership Tag\n\tJürgen\n"
        "Password Minimum Length\n\t99\n"
        "Startup Delay\n\t5\n"
        "No Such Setting\n\t1\n"
        "Fast Boot\n\tDisable\n\t*Enable\n"
        "CD-ROM Boot\n\tDisable\n"
        "OS Recovery Agent URL\n\thttp://elsewhere\n"
        "Recover OS from Network\n\t*Enable\n"
        "UEFI Boot Order\n\tHDD:EXPANSION:1\n\tHDD:USB:1(Disabled)\n"
    )
    assert apply(linux, changes) == ERRORS + (
        "\tPassword Minimum Length(Invalid Parameter)\n"
        "\tNo Such Setting(Not Found)\n"
        "\tCD-ROM Boot(Invalid Parameter)\n"
        "\tOS Recovery Agent URL(Unsupported)"
    )

    linux = machine.reboot_to_linux()
    assert linux.run("hostname") == "second"
    assert "SECOND" in boot_entries(linux)[0]
    assert linux.run("dmidecode -s chassis-asset-tag") == "Desk 7"
    assert linux.read_variable("QV_BootOptions", SETTINGS_VARIABLE)[2:5] == bytes([1, 1, 1])
    assert linux.read_variable("QvZor", SETTINGS_VARIABLE) == bytes([1, 1, 0, 1])
    after = dump(linux)
    assert after["UEFI Boot Order"][:3] == ["HDD:EXPANSION:1", "HDD:USB:1(Disabled)", "HDD:SATA:1"]
    assert after["Ownership Tag"] == ["Jürgen"]
    assert after["Password Minimum Length"] == ["8"]

    setup = SetupMenu.after_restart(machine)
    setup.open("Main", "System IDs")
    machine.choose("Asset Tracking Number")
    machine.wait_for_screen("Desk 7")
    machine.press("esc")
    machine.wait_for_screen("Ownership Tag", without="Desk 7")
    page = str(setup.open("Advanced", "Boot Options"))
    machine.screenshot("boot options")
    assert re.search(r"Startup Delay \(sec.\) +<5>", page)
    assert re.search(r"Fast Boot +\[X\]", page)
    assert re.search(r"<SECOND.*\(Disabled\).*QEMU HARDDISK", page, re.S)


def test_once_a_password_is_set_a_change_needs_it(start_machine):
    machine = start_machine()
    linux = machine.wait_for_linux()
    change = "Startup Delay\n\t10\n"
    denied = ERRORS + "\tStartup Delay(Access Denied)"

    machine.send("qv-settings set-password\n")  # At a terminal, where a slip must not count.
    for prompt, typed in ("none): ", ""), ("remove it): ", "Mistyped-1"), ("again: ", PASSWORD):
        machine.expect(prompt)
        machine.send(typed + "\n")
    machine.expect("the two new passwords differ")
    machine.wait_for_linux()

    assert set_password(linux, "", "short") == "Admin password was not updated: (Security Violation)"
    assert set_password(linux, "", PASSWORD) == "Admin password updated successfully."
    assert apply(linux, change) == denied

    linux = machine.reboot_to_linux()
    assert apply(linux, change, PASSWORD[:-1]) == denied
    assert set_password(linux, "", "Another-1") == "Admin password was not updated: (Access Denied)"
    assert dump(linux)["Startup Delay"] == ["0"]
    assert apply(linux, change, PASSWORD) == SUCCESS
    assert dump(linux)["Startup Delay"] == ["10"]
    assert PASSWORD.encode("utf-16-le") not in (machine.folder / "vars.fd").read_bytes()

    machine.power_off()
    machine.power_cycle(asking_for_setup(machine.stored_variables()))
    machine.wait_for_screen("BIOS Administrator Password", "Enter Password")
    machine.screenshot("setup asks")
    machine.type(PASSWORD)
    machine.press("enter")
    SetupMenu(machine)

    linux = machine.reboot_to_linux()
    assert set_password(linux, PASSWORD, "") == "Admin password updated successfully."
    assert apply(linux, change) == SUCCESS


class RawChannel:
    """Sends headers that the client would never write."""

    def __init__(self, machine):
        self.machine = machine
        self.linux = machine.wait_for_linux()
        table = self.linux.read_file("/sys/firmware/acpi/tables/OEML")
        (self.address,) = struct.unpack_from("<I", table, 36)
        self.text = self.address + TEXT_OFFSET

    def range_of(self, name: str, size: int = BUFFER_SIZE) -> int:
        """The start of the first range of that name in /proc/iomem that is large enough."""
        ranges = re.findall(rf"(\w+)-(\w+) : {name}", self.linux.run("cat /proc/iomem"))
        return next(int(start, 16) for start, end in ranges if int(end, 16) - int(start, 16) >= size)

    def send(self, command=DUMP, text=None, size=0x1000, current=(0, 0), new=(0, 0), header_at=None) -> bool:
        """Whether the request was served. A password is a size and an address."""
        text = self.text if text is None else text
        header_at = header_at or self.address
        header = struct.pack("<IIQIQxIQ7x", command, size, text, *current, *new)
        words = enumerate(struct.unpack("<6Q", header))
        self.linux.run("; ".join(f"devmem {header_at + 8 * i} 64 {word:#x}" for i, word in words))
        before = self.machine.read_memory(self.address, BUFFER_SIZE)
        assert before.startswith(header, header_at - self.address)
        self.linux.run(f"raise-smi 0x94 {header_at}")
        return self.machine.read_memory(self.address, BUFFER_SIZE) != before


def test_hostile_requests_change_nothing_outside_the_buffer(start_machine):
    machine = start_machine(add=["BufferDecoy"])
    channel = RawChannel(machine)
    linux, end = channel.linux, channel.address + BUFFER_SIZE
    (decoy,) = struct.unpack("<Q", linux.read_variable("QvLinuxBufferAddr", SETTINGS_VARIABLE))
    assert decoy == channel.address + 0x1000

    kernel_code = channel.range_of("Kernel code")
    top_of_memory = 512 << 20
    forbidden = {
        "nothing": 0,
        "SMRAM": top_of_memory - 2 * BUFFER_SIZE,
        "the edge of SMRAM": top_of_memory - 48,
        "the SMRAM at the default SMBASE": 0x38000,
        "the OS": kernel_code,
        "ACPI tables": channel.range_of("ACPI Tables", 0),
        "legacy video": 0xA0000,
        "PCI configuration": 0xB0000000,
        "the interrupt controller": 0xFEC00000,
        "the variable flash": 0xFFC00000,
        "beyond the address width": 1 << 52,
        "wrapping": (1 << 64) - 8,
    }

    def outside() -> list[bytes]:
        ranges = [(kernel_code, BUFFER_SIZE), (channel.address - 256, 256), (end, 256)]
        return [machine.read_memory(*each) for each in ranges] + [(machine.folder / "vars.fd").read_bytes()]

    before = outside()
    for name, address in forbidden.items():
        assert not channel.send(text=address), name
        assert not channel.send(APPLY, current=(16, address)), name
        assert not channel.send(new=(16, address)), name
    assert not channel.send(header_at=decoy)
    assert not channel.send(size=0x10001)
    assert not channel.send(APPLY, current=(97, channel.text))
    assert not channel.send(new=(0xFFFFFFFF, channel.text))
    assert not channel.send(new=(16, end - 8))

    # Served, and cut at the buffer's end.
    assert channel.send(text=end - 9, size=0x10000)
    assert channel.send(APPLY, text=end - 5, size=0x10000)
    # Memory that SMM may touch is accepted; with no room in it, the dump only tells its size.
    assert channel.send(text=channel.range_of("ACPI Non-volatile Storage"), size=0)
    assert outside() == before

    assert dump(linux)["Asset Tracking Number"] == ["ASSET-0001"]


def test_any_processor_may_call(start_machine):
    linux = start_machine(board=1, extra_arguments=["-smp", "2"]).wait_for_linux()
    for cpus in 1, 2:
        assert "ASSET-0001" in linux.run(f"taskset {cpus} qv-settings dump")
