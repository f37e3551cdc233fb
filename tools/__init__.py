"""Tools that build the firmware images and run them on the emulated machine."""
