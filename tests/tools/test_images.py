"""The built images, as LLVM's PE reader sees them."""

import re
import shutil

import pytest

from tools import elf_to_pe, paths
from tools.commands import run

PAGE = 0x1000
READ, WRITE, EXECUTE = "MEM_READ", "MEM_WRITE", "MEM_EXECUTE"
RIGHTS = {".text": {READ, EXECUTE}, ".rdata": {READ}, ".data": {READ, WRITE}, ".reloc": {READ}}


def test_every_image_can_be_moved_and_protected():
    images = [*paths.IMAGES.glob("*.efi"), *(paths.BUILD / "board").glob("*.efi")]
    assert images
    for image in images:
        report = run("llvm-readobj", "--file-headers", "--sections", image).decode()
        headers, *sections = report.split("  Section {")
        for wanted in "Magic: 0x20B", "SectionAlignment: 4096", "NX_COMPAT":
            assert wanted in headers, image
        assert "BaseRelocationTableSize: 0x0\n" not in headers, image
        for section in sections:
            name, address = re.search(r"Name: (\S+).*VirtualAddress: (\w+)", section, re.S).groups()
            assert int(address, 16) % PAGE == 0, (image, name)
            assert {right for right in (READ, WRITE, EXECUTE) if right in section} == RIGHTS[name]


def test_a_build_in_another_place_gives_the_same_bytes(tmp_path, monkeypatch):
    monkeypatch.setenv("CCACHE_DISABLE", "1")
    copy = tmp_path / "copy"
    shutil.copytree(paths.REPOSITORY, copy, ignore=shutil.ignore_patterns("build", ".git"))
    run("cmake", "-B", "build", "-G", "Ninja", cwd=copy)
    run("ninja", "-C", "build", "-j2", "Ledgerstone", cwd=copy)
    for name in "Ledgerstone.efi", "Ledgerstone-2.efi":
        assert (copy / "build/images" / name).read_bytes() == (paths.IMAGES / name).read_bytes()


def test_no_smm_image_moves_its_stack_pointer_by_more_than_2_kb():
    """The build goes by the compiler's notes, which leave out Debian's libraries and alloca."""
    for name, elf in paths.smm_programs().items():
        code = run("llvm-objdump", "--disassemble", elf).decode()
        frames = [int(size, 0) for size in re.findall(r"subq\s+\$(\w+), %rsp", code)]
        assert 0 < max(frames) <= 2048, name
        assert not re.search(r"(subq|movq)\s+%(?!rbp)\w+, %rsp", code), f"{name} has a frame of any size"


def link_large_frame(directory, *noted: str) -> elf_to_pe.Elf:
    (directory / "big.c").write_text('void ImageEntry() { char b[3000]; asm("" ::"r"(b)); }')
    script = paths.REPOSITORY / "cmake/image.ld"
    options = [*noted, *"-mno-red-zone -nostdlib -static-pie -fuse-ld=lld".split()]
    run("clang", *options, f"-T{script}", "-Wl,-z,norelro", "big.c", "-o", "big.elf", cwd=directory)
    return elf_to_pe.Elf((directory / "big.elf").read_bytes())


def test_a_large_stack_frame_is_found(tmp_path):
    elf = link_large_frame(tmp_path, "-fstack-size-section")
    elf_to_pe.check_stack_frames(elf, 4096)
    with pytest.raises(elf_to_pe.ConversionError, match="ImageEntry has a stack frame of 30"):
        elf_to_pe.check_stack_frames(elf, 2048)


def test_an_image_without_notes_of_its_frames_is_refused(tmp_path):
    elf = link_large_frame(tmp_path)
    with pytest.raises(elf_to_pe.ConversionError, match="notes no stack frames"):
        elf_to_pe.check_stack_frames(elf, 4096)
