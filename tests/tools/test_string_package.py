"""The compiler of string packages."""

import pytest

from tools.string_package import StringError, load, string_packages

ENGLISH = r"""
# A comment.
Greeting " Hello %s,\n"
    "%d \"new\" "
Title = 4 "Title"
Brand untranslated "QV"
Value = 2 ""
"""
GERMAN = 'Greeting "Hallo %s, %d"\nTitle missing\n'


def compile_texts(folder, english, german=None):
    (folder / "en-US.txt").write_text(english)
    if german is not None:
        (folder / "de-DE.txt").write_text(german)
    return load(folder)


def test_texts_get_their_ids_in_every_language(tmp_path):
    ids, sections = compile_texts(tmp_path, ENGLISH, GERMAN)
    assert ids == {"LanguageName": 1, "Value": 2, "Title": 4, "Greeting": 5, "Brand": 6}
    greeting = ' Hello %s,\n%d "new" '
    assert sections["en-US"] == {1: "English", 2: "", 4: "Title", 5: greeting, 6: "QV"}
    assert sections["de-DE"] == {1: "Deutsch", 2: "", 5: "Hallo %s, %d", 6: "QV"}
    assert sections["ja-JA"] == {1: "にほんご", 6: "QV"}
    assert len(sections) == 15


def test_packages_skip_gaps_and_end_at_the_same_id(tmp_path):
    _, sections = compile_texts(tmp_path, 'languages en-US fi-FI\nOk = 4 "OK"')

    def header(length, language):
        return bytes([length, 0, 0, 4, 52, 0, 0, 0, 52, 0, 0, 0, *[0] * 32, 1, 0]) + language

    def string(text):
        return b"\x14" + text.encode("utf-16-le") + b"\0\0"

    assert string_packages(sections) == (
        header(80, b"en-US\0") + string("English") + b"\x21\x02\0" + string("OK") + b"\0"
    ) + (header(69, b"fi-FI\0") + string("Suomi") + b"\x21\x03\0" + b"\0")


@pytest.mark.parametrize(
    ("english", "german", "complaint"),
    [
        (ENGLISH, "Title missing", "Greeting is missing"),
        (ENGLISH, GERMAN + 'Other "x"', "de-DE.txt:3: Other is not a text to translate"),
        (ENGLISH, GERMAN.replace("%s, %d", "%d, %s"), "format fields of Greeting"),
        (ENGLISH + 'Twin = 4 "x"', None, "the id 4 is taken"),
        (ENGLISH + 'Title "x"', None, "the name Title is taken"),
        (ENGLISH + 'Open "x', None, "en-US.txt:8: expected"),
        (ENGLISH + 'Smile "\U0001f600"', None, "UCS-2"),
        (ENGLISH + "languages en-US", GERMAN, "no such language"),
    ],
)
def test_faulty_files_are_refused(tmp_path, english, german, complaint):
    with pytest.raises(StringError, match=complaint):
        compile_texts(tmp_path, english, german)
