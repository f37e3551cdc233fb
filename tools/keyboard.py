"""Turns key names and characters into QEMU's key codes, for a US keyboard."""

_ALIASES = {"enter": "ret", "space": "spc", "pageup": "pgup", "pagedown": "pgdn"}

_PUNCTUATION = {
    " ": "spc",
    "\n": "ret",
    "\t": "tab",
    "\b": "backspace",
    "-": "minus",
    "=": "equal",
    "[": "bracket_left",
    "]": "bracket_right",
    ";": "semicolon",
    "'": "apostrophe",
    "`": "grave_accent",
    "\\": "backslash",
    ",": "comma",
    ".": "dot",
    "/": "slash",
}

_UNSHIFTED = dict(zip('!@#$%^&*()_+{}:"~|<>?', "1234567890-=[];'`\\,./"))


def key_codes(key: str) -> list[str]:
    """`key` is a character, a name such as "f10", "enter" or "esc", or a chord like "ctrl-alt-x"."""
    if len(key) > 1:
        return [_ALIASES.get(name, name) for name in key.lower().split("-")]
    plain = _UNSHIFTED.get(key, key.lower())
    return ["shift"] * (plain != key) + [_PUNCTUATION.get(plain, plain)]
