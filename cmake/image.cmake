# PE images: drivers and applications.
include_guard(GLOBAL)

set(QV_PLATFORMS 1 2 3)
set(QV_SMM_FRAME_LIMIT 2048)  # All handlers and the SMM core share a stack of about 14 KB.

# qv_driver(<Name> GUID <file guid> [SMM] [PLATFORMS <n>...]
#           [DEPEX TRUE | <protocol type>...] [ON_REQUEST] [NO_FLASH]
#           [ENTRY <function>] [MAIN <file>] [SOURCES <file>...] [DEPENDS <library>...])
#
# A DXE or SMM driver. MAIN (main.cpp by default) defines qv::ImageMain, or ENTRY in its place, and
# goes into the images only. SOURCES becomes the library <Name>, which host tests link; it defaults to
# the folder's other *.cpp, or to nothing when MAIN is given, so that small images can share a folder.
#
# The sources are compiled once and linked for each of PLATFORMS (1 by default) into <Name>.efi,
# <Name>-2.efi and <Name>-3.efi. These land in build/images for drivers/, build/board for board/ and
# build/test-programs for tests/. `ninja <Name>` builds them.
#
# Board N's flash image takes the highest build up to N, unless NO_FLASH is given. The driver is
# dispatched once every protocol of DEPEX is installed. Without DEPEX a DXE driver waits for all the
# architectural protocols, so one that supplies such a protocol must have a DEPEX, if only TRUE.
# The drivers of drivers/ also wait for BoardReadyProtocol, so that the board starts first.
# ON_REQUEST also holds the driver back until someone schedules it.
function(qv_driver name)
  cmake_parse_arguments(arg "SMM" "" "" ${ARGN})
  _qv_phase(phase ${arg_SMM})
  _qv_image(${name} ${phase} ${phase} ${arg_UNPARSED_ARGUMENTS})
endfunction()

# qv_application(<Name> GUID <file guid> [PLATFORMS <n>...] [NO_FLASH]
#                [MAIN <file>] [SOURCES <file>...] [DEPENDS <library>...])
#
# Like qv_driver, for an application. One with NO_FLASH, meant for a disk, needs no GUID.
function(qv_application name)
  _qv_image(${name} application dxe ${ARGN})
endfunction()

add_custom_target(test-programs)

function(_qv_phase variable smm)
  if(smm)
    set(${variable} smm PARENT_SCOPE)
  else()
    set(${variable} dxe PARENT_SCOPE)
  endif()
endfunction()

function(_qv_image name kind phase)
  cmake_parse_arguments(arg "ON_REQUEST;NO_FLASH" "GUID;ENTRY;MAIN" "PLATFORMS;DEPEX;SOURCES;DEPENDS" ${ARGN})
  if(NOT arg_PLATFORMS)
    set(arg_PLATFORMS 1)
  endif()
  if(NOT arg_MAIN)
    set(arg_MAIN main.cpp)
    _qv_default_sources(arg_SOURCES main.cpp)
  elseif(NOT arg_SOURCES)
    set(arg_SOURCES ${QV_EMPTY_SOURCE})
  endif()

  qv_library(${name} SOURCES ${arg_SOURCES} DEPENDS ${arg_DEPENDS})
  add_library(${name}.main OBJECT ${arg_MAIN})
  _qv_set_flavour(${name}.main firmware ${name})
  _qv_image_runtime(${phase})
  _qv_image_folder(folder)
  if(folder STREQUAL images)
    list(APPEND arg_DEPEX BoardReadyProtocol)
  endif()
  _qv_protocol_guids(arg_DEPEX)

  set(images)
  foreach(platform IN LISTS arg_PLATFORMS)
    string(REGEX REPLACE "-1$" "" build ${name}-${platform})
    set(image ${PROJECT_BINARY_DIR}/${folder}/${build}.efi)
    _qv_link_elf(${build}.elf ${name} ${phase} ${platform})
    if(arg_ENTRY)
      target_link_options(${build}.elf PRIVATE LINKER:--defsym=ImageMain=${arg_ENTRY})
    endif()
    _qv_convert_to_pe(${build}.elf ${image} ${kind})
    _qv_describe_flash_file(description ${build} NAME ${name} GUID ${arg_GUID} KIND ${kind}
      FILE ${image} DEPEX ${arg_DEPEX} ON_REQUEST ${arg_ON_REQUEST})
    if(NOT arg_NO_FLASH)
      _qv_put_in_flash(${name} ${platform} ${image} ${description})
    endif()
    list(APPEND images ${image})
  endforeach()
  add_custom_target(${name} ALL DEPENDS ${images})
  if(arg_NO_FLASH)
    add_dependencies(test-programs ${name})
  endif()
endfunction()

function(_qv_image_folder variable)
  file(RELATIVE_PATH source ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(source MATCHES "^drivers")
    set(${variable} images PARENT_SCOPE)
  elseif(source MATCHES "^board")
    set(${variable} board PARENT_SCOPE)
  else()
    set(${variable} test-programs PARENT_SCOPE)
  endif()
endfunction()

# The parts of lib/uefi that exist only in images: the entry of a phase, the compiler's support
# routines, the real hardware access, and the one file in which the platform builds differ.
function(_qv_image_runtime phase)
  set(folder ${PROJECT_SOURCE_DIR}/lib/uefi/image)
  if(NOT TARGET image-entry-${phase}.firmware)
    _qv_library(image-entry-${phase} firmware SOURCES ${folder}/entry_${phase}.cpp)
  endif()
  if(TARGET image-runtime.firmware)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/(entry_dxe|entry_smm|platform)\\.cpp$")
  _qv_library(image-runtime firmware SOURCES ${sources})
  foreach(platform IN LISTS QV_PLATFORMS)
    _qv_library(image-platform-${platform} firmware SOURCES ${folder}/platform.cpp)
    target_compile_definitions(image-platform-${platform}.firmware PRIVATE QV_PLATFORM=${platform})
  endforeach()
endfunction()

function(_qv_link_elf elf name phase platform)
  set(script ${PROJECT_SOURCE_DIR}/cmake/image.ld)
  add_executable(${elf} $<TARGET_OBJECTS:${name}.main>)
  _qv_set_flavour(${elf} firmware
    image-entry-${phase} ${name} uefi-${phase} uefi image-platform-${platform} image-runtime)
  # The code is generated at the link, so the link must note the stack frames for elf_to_pe.
  target_link_options(${elf} PRIVATE -nostdlib -static-pie --ld-path=${QV_LINKER} -T${script}
    -flto LINKER:--gc-sections,--icf=safe,--build-id=none,-z,norelro,-mllvm,-stack-size-section)
  set_target_properties(${elf} PROPERTIES LINK_DEPENDS ${script})
endfunction()

function(_qv_convert_to_pe elf image kind)
  set(options)
  if(kind STREQUAL application)
    set(options --application)
  elseif(kind STREQUAL smm)
    set(options --frame-limit ${QV_SMM_FRAME_LIMIT})
  endif()
  add_custom_command(OUTPUT ${image}
    COMMAND ${QV_PYTHON} -m tools.elf_to_pe ${options} $<TARGET_FILE:${elf}> ${image}
    DEPENDS ${elf} ${PROJECT_SOURCE_DIR}/tools/elf_to_pe.py)
endfunction()
