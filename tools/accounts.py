"""Enrols users in the board's password store, and answers its challenge.

    python3 -m tools.accounts enrol VARS_FILE NAME SECRET [--domain D] [--finger 0-9] [--layout N]
    python3 -m tools.accounts respond KEY CHALLENGE

Setup makes only the two passwords. Domain users, fingers and the local access key (the name
VaveLocalUser1, with the key as its secret) get into a variable flash this way, while the machine is
off. The format is that of board/authentication/credentials/accounts.h.
"""

import argparse
import hashlib
import os
import struct
from dataclasses import dataclass
from pathlib import Path

from tools.variable_store import BOARD_VARIABLE, VariableStore

ADMINISTRATOR = "AdminPW"
POWER_ON = "PowerOnPW"
PENDING_POWER_ON = "PendingPowerOnPW"
LOCAL_ACCESS_KEY = "VaveLocalUser1"

VARIABLE = ("BoardAccounts", BOARD_VARIABLE)

_RECORD = struct.Struct("<Q42s130sII16s32s32s")
_USER_ROLE = 1
_ADMINISTRATOR_ROLE = 2
_TEMPLATE_SIZE = 128


@dataclass(frozen=True)
class Account:
    name: str
    secret: str
    domain: str = ""
    finger: int | None = None  # The digit key that stands for it.
    layout: int = 0  # 0 English, 1 German, 2 French.


def enrol(variables: VariableStore, *accounts: Account) -> VariableStore:
    """Adds to the accounts that are there, and returns `variables`."""
    data = variables.get(*VARIABLE) or b""
    highest = max((record[0] for record in _RECORD.iter_unpack(data)), default=0)
    for handle, account in enumerate(accounts, highest + 1):
        data += _record(handle, account)
    return variables.set(*VARIABLE, data)


def response(key: str, challenge: str) -> str:
    _, salt, _ = challenge.split(":")
    digest = _sha256(_sha256(bytes.fromhex(salt), _utf16(key)), challenge.encode())
    return f"{int.from_bytes(digest[:8], 'little') % 10**8:08}"


def _record(handle: int, account: Account) -> bytes:
    administers = not account.domain and account.name in (ADMINISTRATOR, LOCAL_ACCESS_KEY)
    salt = os.urandom(16)
    template = str(account.finger).encode() * _TEMPLATE_SIZE
    return _RECORD.pack(
        handle,
        _utf16(account.name),
        _utf16(account.domain),
        _ADMINISTRATOR_ROLE if administers else _USER_ROLE,
        account.layout,
        salt,
        _sha256(salt, _utf16(account.secret)),
        b"" if account.finger is None else _sha256(salt, template),
    )


def _utf16(text: str) -> bytes:
    return text.encode("utf-16-le")


def _sha256(*pieces: bytes) -> bytes:
    return hashlib.sha256(b"".join(pieces)).digest()


def main() -> None:
    parser = argparse.ArgumentParser(
        description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter
    )
    commands = parser.add_subparsers(dest="command", required=True)
    enrolling = commands.add_parser("enrol")
    enrolling.add_argument("vars_file", type=Path)
    enrolling.add_argument("name")
    enrolling.add_argument("secret")
    enrolling.add_argument("--domain", default="")
    enrolling.add_argument("--finger", type=int, choices=range(10))
    enrolling.add_argument("--layout", type=int, default=0)
    responding = commands.add_parser("respond")
    responding.add_argument("key")
    responding.add_argument("challenge")

    given = parser.parse_args()
    if given.command == "respond":
        print(response(given.key, given.challenge))
    else:
        account = Account(given.name, given.secret, given.domain, given.finger, given.layout)
        enrol(VariableStore(given.vars_file), account).save(given.vars_file)


if __name__ == "__main__":
    main()
