"""What can be plugged into the emulated machine.

Each device has a fixed place, so its device path stays the same when others come and go. Give a
second device of a kind another `port`; SATA disks and optical drives share ports 0 to 5.
"""

from abc import ABC, abstractmethod
from dataclasses import dataclass
from pathlib import Path

USB_CONTROLLER_SLOT = 0x03
RANDOM_SOURCE_SLOT = 0x04
FIRST_NVME_SLOT = 0x08
FIRST_NETWORK_SLOT = 0x10


def escape(value: str | Path) -> str:
    """QEMU ends an option's value at a single comma."""
    return str(value).replace(",", ",,")


class Device(ABC):
    @abstractmethod
    def arguments(self) -> list[str]:
        """QEMU's options for the device."""


@dataclass
class _Drive(Device):
    """What the machine writes reaches the image only if it is `writable`, so tests can share one."""

    image: Path
    port: int = 0
    writable: bool = False

    def _attach(self, device: str) -> list[str]:
        name = f"{type(self).__name__}{self.port}"
        snapshot = "off" if self.writable else "on"
        drive = f"if=none,id={name},format=raw,snapshot={snapshot},file={escape(self.image)}"
        return ["-drive", drive, "-device", f"{device},drive={name}"]


@dataclass
class Sata(_Drive):
    """The guest's kernel has no driver for it; use Nvme for a disk that Linux must see."""

    model: str = "QEMU HARDDISK"

    def arguments(self) -> list[str]:
        return self._attach(f"ide-hd,bus=ide.{self.port},model={escape(self.model)}")


@dataclass
class Cdrom(_Drive):
    port: int = 2

    def arguments(self) -> list[str]:
        return self._attach(f"ide-cd,bus=ide.{self.port}")


@dataclass
class Nvme(_Drive):
    def arguments(self) -> list[str]:
        return self._attach(f"nvme,addr={FIRST_NVME_SLOT + self.port:x},serial=NVME{self.port}")


@dataclass
class UsbStick(_Drive):
    def arguments(self) -> list[str]:
        return self._attach(f"usb-storage,port={self.port + 1},removable=on,serial=USB{self.port}")


class UsbController(Device):
    """Comes with the first USB stick. List it to keep it in a machine that has none."""

    def arguments(self) -> list[str]:
        return ["-device", f"qemu-xhci,addr={USB_CONTROLLER_SLOT:x}"]


@dataclass
class NetworkCard(Device):
    """On a network of its own, whose server offers `boot_file`, if there is one, over PXE."""

    boot_file: Path | None = None
    port: int = 0

    def arguments(self) -> list[str]:
        name = f"net{self.port}"
        network = f"user,id={name},restrict=on"
        if self.boot_file:
            network += f",tftp={escape(self.boot_file.parent)},bootfile={self.boot_file.name}"
        card = f"virtio-net-pci,netdev={name},addr={FIRST_NETWORK_SLOT + self.port:x},romfile="
        return ["-netdev", network, "-device", f"{card},mac=52:54:00:12:34:{0x56 + self.port:02x}"]


class RandomSource(Device):
    """Gives the firmware its RNG protocol."""

    def arguments(self) -> list[str]:
        return ["-device", f"virtio-rng-pci,addr={RANDOM_SOURCE_SLOT:x}"]
