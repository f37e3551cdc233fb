"""SMM is called with its own tables only, so it can reach a boot service only by a pointer that it
has kept. This looks for such pointers in the data of the SMM images, in SMRAM, under a running OS."""

import mmap
import re
import struct

from tools import paths
from tools.elf_to_pe import Elf

MB = 1 << 20
RAM_SIZE = 512 * MB
SMRAM = range(RAM_SIZE - 16 * MB, RAM_SIZE)
LOWEST_FIRMWARE_ADDRESS = 16 * MB  # A smaller number is a count or a size.
SYSTEM_TABLE_SIGNATURE = b"IBI SYST"


def memory_of_the_os(linux) -> list[range]:
    """The boot services and every protocol of theirs lay here."""
    entries = re.findall(r"(\w+)-(\w+) : System RAM", linux.run("cat /proc/iomem"))
    return [range(max(int(a, 16), LOWEST_FIRMWARE_ADDRESS), int(b, 16) + 1) for a, b in entries]


def data_words(ram: mmap.mmap, elf: Elf) -> list[int] | None:
    """The writable data of the image as it lies in SMRAM; None if it is not there."""
    code = elf.sections[".text"]
    found = ram.find(code.data, SMRAM.start)
    if found < 0:
        return None
    base = found - code.address
    sections = [elf.sections[name] for name in (".data", ".bss") if name in elf.sections]
    offsets = range(sections[0].address, sections[-1].address + sections[-1].size, 8)
    return [struct.unpack_from("<Q", ram, base + offset)[0] for offset in offsets]


def test_no_smm_image_keeps_a_way_to_the_boot_services(start_machine, tmp_path):
    ram_file = tmp_path / "ram"
    backend = f"memory-backend-file,id=ram,size={RAM_SIZE},mem-path={ram_file},share=on"
    shared_ram = ["-object", backend, "-machine", "memory-backend=ram"]
    linux = start_machine(add=["Hoarder"], extra_arguments=shared_ram).wait_for_linux()
    linux.run("qv-settings dump")
    forbidden = memory_of_the_os(linux)
    with ram_file.open("r+b") as file:
        ram = mmap.mmap(file.fileno(), 0)
    ram_file.unlink()

    def leads_out(word: int) -> bool:
        return any(word in part for part in forbidden) or ram[word : word + 8] == SYSTEM_TABLE_SIGNATURE

    kept = {}
    for name, elf in paths.smm_programs().items():
        if words := data_words(ram, Elf(elf.read_bytes())):
            kept[name] = [hex(word) for word in words if leads_out(word)]

    assert len(kept.pop("Hoarder")) == 2
    assert {"Quillgate", "Tidewake"} <= kept.keys()
    assert not any(kept.values()), kept
