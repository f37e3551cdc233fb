// Lets the operating system see which legacy ports are enabled in setup.
DefinitionBlock ("", "SSDT", 2, "BOARD", "LEGPORTS", 1)
{
    Scope (\_SB)
    {
        // The firmware fills in the address and the length at ready-to-boot. The placeholders are
        // large so that they are compiled as 32-bit constants.
        OperationRegion (QVSA, SystemMemory, 0xFFFF0000, 0x00010000)
        Field (QVSA, ByteAcc, NoLock, Preserve)
        {
            LPTA, 1,
            COMA, 1,
            COMB, 1,
            , 1,
            LPTB, 1,
            COMC, 1,
            COMD, 1,
            Offset (4),
            SIOB, 16
        }
    }
}
