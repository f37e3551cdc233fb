"""Makes the variable flash for a first start: first_start_variables STOCK OUTPUT.

The product switches the screen to 1024 x 768 before a prompt and after an application, and the text
console does not follow such a switch. So the machine is set to that resolution from the start. The
stock firmware reads the setting before any driver of ours can write it.
"""

import struct
import sys
from pathlib import Path

from tools.variable_store import VariableStore

EMULATOR_SETTINGS = "7235C51C-0C80-4CAB-87AC-3B084A6304B1"
RESOLUTION = struct.pack("<II", 1024, 768)


def main() -> None:
    stock, output = map(Path, sys.argv[1:])
    VariableStore(stock).set("PlatformConfig", EMULATOR_SETTINGS, RESOLUTION).save(output)


if __name__ == "__main__":
    main()
