r"""Compiles a driver's texts into HII string packages and a header that names their ids.

A driver keeps one UTF-8 file per language in its strings/ folder. en-US.txt lists every text:

    # A comment.
    Title = 2 "Boot Order"          an id that something outside the driver relies on
    Hint "Press %s to go on.\n"     no fixed id: numbered after the highest fixed one
    Warning "A long text may go "
        "on over several lines."
    Brand untranslated "QV"         the same in every language, as is any empty text

Blanks inside the quotes are kept. The escapes are \n, \r, \t, \", \\ and \uXXXX. String 1 is never
listed: it is the name of the language. A line such as

    languages en-US de-DE fr-FR

chooses the sections of the package and their order; without it there are all fifteen.

A translation, such as de-DE.txt, gives names and texts but no ids:

    Title "Startreihenfolge"
    Hint missing                    a deliberate gap: readers fall back to English

It must account for every text that is translated, and keep the format fields (%s, %04X) of the
English one in their order. The section of a language without a file holds only the language's name
and the texts marked as untranslated.

Chinese and Japanese characters take two columns. The packages say so with UEFI's width markers,
which are added here. The form browser breaks a row at a blank if it has one, so such texts are
best written without blanks.
"""

import argparse
import itertools
import re
import struct
import sys
import unicodedata
from collections.abc import Iterator
from dataclasses import dataclass, field
from pathlib import Path

ENGLISH = "en-US"
LANGUAGE_NAMES = {
    ENGLISH: "English",
    "da-DA": "Dansk",
    "de-DE": "Deutsch",
    "es-ES": "Español",
    "fi-FI": "Suomi",
    "fr-FR": "Français",
    "it-IT": "Italiano",
    "ja-JA": "にほんご",
    "nl-BE": "Nederlands",
    "no-NO": "Norsk",
    "pt-PT": "Português",
    "ru-RU": "Русский",
    "sv-SV": "Svenska",
    "zh-CN": "简体中文",
    "zh-TW": "繁体中文",
}
LANGUAGE_NAME_ID = 1
RESERVED_NAMES = {"LanguageName", "Packages"}

PACKAGE_STRINGS = 0x04
LANGUAGE_WINDOW_SIZE = 32
BLOCK_END = 0x00
BLOCK_STRING_UCS2 = 0x14
BLOCK_SKIP2 = 0x21
NARROW_MARKER = "\ufff0"
WIDE_MARKER = "\ufff1"

QUOTED = r'"(?P<text>(?:[^"\\]|\\[nrt"\\]|\\u[0-9A-Fa-f]{4})*)"'
ENTRY = re.compile(
    rf"(?P<name>[A-Z][A-Za-z0-9]*)(?:\s*=\s*(?P<id>0x[0-9A-Fa-f]+|[1-9][0-9]*))?\s+"
    rf"(?:missing|(?P<untranslated>untranslated\s+)?{QUOTED})"
)
CONTINUATION = re.compile(rf"\s+{QUOTED}")
ESCAPE = re.compile(r"\\(u....|.)")
ESCAPED = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "\\": "\\"}
FORMAT_FIELD = re.compile(r"%[-0-9.*]*l*[A-Za-z%]")


class StringError(Exception):
    """A fault in a text file. The message says where."""


@dataclass
class Entry:
    where: str
    id: int | None
    text: str | None  # None for a deliberate gap.
    untranslated: bool

    @property
    def is_translated(self) -> bool:
        return bool(self.text) and not self.untranslated


@dataclass
class TextFile:
    path: Path
    entries: dict[str, Entry] = field(default_factory=dict)
    languages: list[str] = field(default_factory=lambda: list(LANGUAGE_NAMES))


def unescape(quoted: str, where: str) -> str:
    text = ESCAPE.sub(lambda match: ESCAPED.get(match[1]) or chr(int(match[1][1:], 16)), quoted)
    if any(not 0 < ord(character) <= 0xFFFF for character in text):
        raise StringError(f"{where}: the text has a character that UCS-2 strings cannot hold")
    return text


def significant_lines(path: Path) -> Iterator[tuple[str, str]]:
    for number, line in enumerate(path.read_text(encoding="utf-8").split("\n"), start=1):
        if line.strip() and not line.lstrip().startswith("#"):
            yield f"{path}:{number}", line.rstrip()


def parse(path: Path) -> TextFile:
    file = TextFile(path)
    last = None
    for where, line in significant_lines(path):
        if match := ENTRY.fullmatch(line):
            if match["name"] in file.entries or match["name"] in RESERVED_NAMES:
                raise StringError(f"{where}: the name {match['name']} is taken")
            last = file.entries[match["name"]] = Entry(
                where,
                id=int(match["id"], 0) if match["id"] else None,
                text=None if match["text"] is None else unescape(match["text"], where),
                untranslated=bool(match["untranslated"]),
            )
        elif (match := CONTINUATION.fullmatch(line)) and last and last.text is not None:
            last.text += unescape(match["text"], where)
        elif line.startswith("languages "):
            file.languages = line.split()[1:]
            if file.languages[0] != ENGLISH or set(file.languages) - set(LANGUAGE_NAMES):
                raise StringError(f"{where}: expected known languages, {ENGLISH} first")
        else:
            raise StringError(f'{where}: expected Name [= id] "text"')
    return file


def assign_ids(english: TextFile) -> None:
    taken = {LANGUAGE_NAME_ID}
    for name, entry in english.entries.items():
        if entry.text is None:
            raise StringError(f"{entry.where}: {name} needs an English text")
        if entry.id in taken:
            raise StringError(f"{entry.where}: the id {entry.id} is taken")
        if entry.id is not None:
            taken.add(entry.id)
    unnumbered = [entry for entry in english.entries.values() if entry.id is None]
    for string_id, entry in enumerate(unnumbered, start=max(taken) + 1):
        entry.id = string_id


def translation_faults(english: TextFile, translation: TextFile) -> Iterator[str]:
    for name, original in english.entries.items():
        if original.is_translated and name not in translation.entries:
            yield f"{translation.path}: {name} is missing"
    for name, entry in translation.entries.items():
        original = english.entries.get(name)
        if not original or not original.is_translated:
            yield f"{entry.where}: {name} is not a text to translate"
        elif entry.id is not None or entry.untranslated:
            yield f"{entry.where}: only {ENGLISH} gives ids and marks texts as untranslated"
        elif entry.text is not None:
            expected = FORMAT_FIELD.findall(original.text)
            if FORMAT_FIELD.findall(entry.text) != expected:
                yield f"{entry.where}: the format fields of {name} must be {expected}"


def translate(english: TextFile, translation: TextFile) -> dict[int, str]:
    if faults := list(translation_faults(english, translation)):
        raise StringError("\n".join(faults))
    texts = {
        entry.id: translation.entries.get(name, entry).text
        for name, entry in english.entries.items()
    }
    return {string_id: text for string_id, text in texts.items() if text is not None}


def load(folder: Path) -> tuple[dict[str, int], dict[str, dict[int, str]]]:
    """Returns the id of each name, and the texts by id of each language."""
    english = parse(folder / f"{ENGLISH}.txt")
    assign_ids(english)
    common = {entry.id: entry.text for entry in english.entries.values() if entry.untranslated}
    sections = {
        code: {LANGUAGE_NAME_ID: LANGUAGE_NAMES[code]} | common for code in english.languages
    }
    for path in sorted(folder.glob("*.txt")):
        if path.stem not in sections:
            raise StringError(f"{path}: the package has no such language")
        if path.stem == ENGLISH:
            sections[ENGLISH] |= {entry.id: entry.text for entry in english.entries.values()}
        else:
            sections[path.stem] |= translate(english, parse(path))
    ids = {name: entry.id for name, entry in english.entries.items()}
    return {"LanguageName": LANGUAGE_NAME_ID} | ids, sections


def is_wide(character: str) -> bool:
    return unicodedata.east_asian_width(character) in ("W", "F")


def with_width_markers(text: str) -> str:
    runs = ((wide, "".join(run)) for wide, run in itertools.groupby(text, is_wide))
    return "".join(WIDE_MARKER + run + NARROW_MARKER if wide else run for wide, run in runs)


def skip_block(count: int) -> bytes:
    return struct.pack("<BH", BLOCK_SKIP2, count) if count else b""


def string_package(language: str, texts: dict[int, str], last_id: int) -> bytes:
    """Every section runs to `last_id`, so that a string added later gets one id in all of them."""
    blocks = bytearray()
    previous = 0
    for string_id, text in sorted(texts.items()):
        blocks += skip_block(string_id - previous - 1)
        blocks += bytes([BLOCK_STRING_UCS2]) + (with_width_markers(text) + "\0").encode("utf-16-le")
        previous = string_id
    blocks += skip_block(last_id - previous) + bytes([BLOCK_END])

    layout = struct.Struct(f"<III{LANGUAGE_WINDOW_SIZE}xH{len(language) + 1}s")
    length_and_type = layout.size + len(blocks) | PACKAGE_STRINGS << 24
    header = layout.pack(
        length_and_type, layout.size, layout.size, LANGUAGE_NAME_ID, language.encode("ascii")
    )
    return header + blocks


def string_packages(sections: dict[str, dict[int, str]]) -> bytes:
    last_id = max(sections[ENGLISH])
    return b"".join(string_package(code, texts, last_id) for code, texts in sections.items())


def header_text(namespace: str, ids: dict[str, int]) -> str:
    enumerators = "".join(f"  k{name} = {string_id},\n" for name, string_id in ids.items())
    return f"""// Generated from {ENGLISH}.txt by tools/string_package.py.
#pragma once

#include <cstdint>
#include <span>

namespace {namespace}::strings {{

enum : uint16_t {{
{enumerators}}};

// One HII string package per language, back to back.
extern const std::span<const uint8_t> kPackages;

}}  // namespace {namespace}::strings
"""


def array_elements(data: bytes) -> str:
    rows = (data[start : start + 32] for start in range(0, len(data), 32))
    return "".join(",".join(map(str, row)) + ",\n" for row in rows)


def source_text(namespace: str, header_name: str, packages: bytes) -> str:
    return f"""// Generated by tools/string_package.py.
#include "{header_name}"

static constexpr uint8_t kBytes[] = {{
{array_elements(packages)}}};

constinit const std::span<const uint8_t> {namespace}::strings::kPackages = kBytes;
"""


def write_if_changed(path: Path, text: str) -> None:
    """Leaves an unchanged file alone: a new translation must not recompile the header's users."""
    if not path.exists() or path.read_text() != text:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("folder", type=Path, help="holds en-US.txt and its translations")
    parser.add_argument("namespace")
    parser.add_argument("header", type=Path)
    parser.add_argument("source", type=Path)
    arguments = parser.parse_args()
    try:
        ids, sections = load(arguments.folder)
    except StringError as error:
        sys.exit(str(error))
    source = source_text(arguments.namespace, arguments.header.name, string_packages(sections))
    write_if_changed(arguments.header, header_text(arguments.namespace, ids))
    write_if_changed(arguments.source, source)


if __name__ == "__main__":
    main()
