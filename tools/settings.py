"""The bytes of setup's records, for seeding a variable store."""


def boot_options(fast: bool = False, delay_steps: int = 0) -> bytes:
    """QV_BootOptions with every kind of device allowed. A step of delay is five seconds."""
    return bytes([1, 0, fast, delay_steps, 1, 1])


def security_options(legacy_boot: bool = False, admin_prompt_on_recovery: bool = False) -> bytes:
    """QV_SecurityOptions with passwords of eight characters, and nothing else switched on."""
    record = bytearray(16)
    record[0], record[7], record[13] = 8, legacy_boot, admin_prompt_on_recovery
    return bytes(record)
