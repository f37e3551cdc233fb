"""A language chosen in setup reaches the pages, the dialogs, the screen's pixels and the OS."""

from pathlib import Path
from typing import NamedTuple

import pytest
from PIL import Image

from tools.font_package import read_unifont
from tools.setup_menu import SetupMenu, asking_for_setup
from tools.variable_store import GLOBAL_VARIABLE, SETTINGS_VARIABLE

UNIFONT = Path("/usr/share/unifont/unifont.hex")
GLYPH_HEIGHT = 16


class Language(NamedTuple):
    smbios_name: str
    own_name: str
    page_title: str
    page_help: str
    dialog_title: str


LANGUAGES = [
    Language("deDE", "Deutsch", "Anzeigesprache", "Meldungen", "Sicherheitsfunktionen"),
    Language("ruRU", "Русский", "интерфейса", "сообщений", "безопасности"),
    Language("jaJP", "日本語", "表示言語", "セットアップと起動時", "セキュリティ機能のリセット要求"),
    Language("zhCN", "简体中文", "显示语言", "设置程序和启动消息", "安全功能重置请求"),
    Language("zhTW", "繁體中文", "顯示語言", "設定程式與開機訊息", "安全性功能重設要求"),
]


def pixel_rows(text: str) -> list[bytes]:
    """The text as Unifont draws it, with a byte of 0 or 1 for each pixel."""
    font = read_unifont(UNIFONT)
    rows = [b""] * GLYPH_HEIGHT
    for character in text:
        pixels = bytes(int(bit) for byte in font[character] for bit in f"{byte:08b}")
        width = len(pixels) // GLYPH_HEIGHT
        rows = [row + pixels[y * width : (y + 1) * width] for y, row in enumerate(rows)]
    return rows


def is_drawn(text: str, screenshot: Path) -> bool:
    """Whether the picture holds the text, pixel for pixel, in any one colour."""
    image = Image.open(screenshot).convert("L")
    rows = pixel_rows(text)
    busiest = max(range(GLYPH_HEIGHT), key=lambda y: sum(rows[y]))
    for _, ink in image.getcolors():
        pixels = image.point(lambda shade: shade == ink).tobytes()
        start = pixels.find(rows[busiest])
        while start >= 0:
            starts = (start + (y - busiest) * image.width for y in range(GLYPH_HEIGHT))
            if all(map(pixels.startswith, rows, starts)):
                return True
            start = pixels.find(rows[busiest], start + 1)
    return False


def expect_shown(machine, name: str, *texts: str) -> None:
    machine.wait_for_screen(*texts)
    screenshot = machine.screenshot(name)
    for text in texts:
        assert text.isascii() or is_drawn(text, screenshot), f"{text} is not in {screenshot}"


@pytest.mark.parametrize("language", LANGUAGES, ids=lambda language: language.smbios_name)
def test_the_chosen_language_is_spoken_everywhere(start_machine, language):
    machine = start_machine(variables=asking_for_setup())
    SetupMenu(machine).open("Advanced", "Display Language")
    machine.choose("Select Language")
    machine.choose(language.own_name)
    expect_shown(machine, "setup", language.page_title, language.page_help, language.own_name)

    linux = machine.reboot_to_linux()
    assert f"Currently Installed Language: {language.smbios_name}" in linux.run("dmidecode -t 13")

    linux.write_variable("ClearSecurityOperation", SETTINGS_VARIABLE, b"\1")
    machine.reset()
    expect_shown(machine, "dialog", language.dialog_title)
    assert "\ufff1" not in machine.transcript


def test_the_values_of_system_information_reach_another_language(start_machine):
    variables = asking_for_setup().set("PlatformLang", GLOBAL_VARIABLE, b"de-DE\0")
    machine = start_machine(variables=variables)
    machine.choose("Allgemein")
    machine.wait_for_screen("Systeminformationen")
    machine.choose("Systeminformationen")
    machine.wait_for_screen("QV Reference Board", "QV0000001", "512 MB")
