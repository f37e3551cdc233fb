/* The layout of an image. Addresses are offsets from the PE header, which takes the first page, and
   each of the three sections starts a page so that the loader can protect it. */
ENTRY(ImageEntry)

SECTIONS {
  . = 0x1000;
  .text : { *(.text .text.*) }

  /* The loader relocates an image before it protects it, so constant pointers can live here. */
  . = ALIGN(0x1000);
  .rodata : {
    *(.rodata .rodata.* .data.rel.ro .data.rel.ro.* .got .got.plt)
    . = ALIGN(8);
    HIDDEN(__init_array_start = .);
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) .init_array))
    HIDDEN(__init_array_end = .);
  }

  . = ALIGN(0x1000);
  .data : { *(.data .data.*) }
  .bss : { *(.bss .bss.* COMMON) }

  /* The rest stays in the ELF file, for the converter and for debuggers. */
  . = ALIGN(0x1000);
  .rela.dyn : { *(.rela.*) }
  .dynamic : { *(.dynamic) }
  .dynsym : { *(.dynsym) }
  .dynstr : { *(.dynstr) }

  /DISCARD/ : { *(.eh_frame .eh_frame_hdr .hash .gnu.hash .note.* .comment) }
}
