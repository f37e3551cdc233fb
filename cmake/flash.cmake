# The flash images of the reference board: the emulator's stock firmware with our files added.
include_guard(GLOBAL)

set(QV_STOCK_FIRMWARE /usr/share/OVMF/OVMF_CODE_4M.secboot.fd)
set(QV_STOCK_VARIABLES /usr/share/OVMF/OVMF_VARS_4M.fd)

# qv_flash_file(<Name> GUID <file guid> FILE <path>)
#
# Puts a file's bytes into every flash image, as the raw section of a free-form firmware file. The
# file may be the output of a custom command of the current folder.
function(qv_flash_file name)
  cmake_parse_arguments(arg "" "GUID;FILE" "" ${ARGN})
  cmake_path(ABSOLUTE_PATH arg_FILE)
  add_custom_target(${name} DEPENDS ${arg_FILE})
  _qv_describe_flash_file(description ${name} NAME ${name} GUID ${arg_GUID} KIND raw FILE ${arg_FILE})
  _qv_put_in_flash(${name} 1 ${arg_FILE} ${description})
endfunction()

# qv_flash_images()
#
# Called once, after every folder: build/images/board-N.fd (`ninja board-N`) and vars.fd.
# `ninja images` builds them all.
function(qv_flash_images)
  set(variables ${PROJECT_BINARY_DIR}/images/vars.fd)
  add_custom_command(OUTPUT ${variables}
    COMMAND ${QV_PYTHON} -m tools.first_start_variables ${QV_STOCK_VARIABLES} ${variables}
    DEPENDS ${QV_STOCK_VARIABLES} ${PROJECT_SOURCE_DIR}/tools/first_start_variables.py)
  add_custom_target(images ALL)
  foreach(board IN LISTS QV_PLATFORMS)
    _qv_flash_image(${board} ${variables})
    add_dependencies(images board-${board})
  endforeach()
endfunction()

function(_qv_flash_image board variables)
  get_property(names GLOBAL PROPERTY QV_BOARD_${board}_NAMES)
  list(REMOVE_DUPLICATES names)
  set(inputs)
  set(descriptions)
  foreach(name IN LISTS names)
    get_property(file GLOBAL PROPERTY QV_BOARD_${board}_${name}_FILE)
    get_property(description GLOBAL PROPERTY QV_BOARD_${board}_${name}_DESCRIPTION)
    list(APPEND inputs ${name} ${file})
    list(APPEND descriptions ${description})
  endforeach()
  set(image ${PROJECT_BINARY_DIR}/images/board-${board}.fd)
  add_custom_command(OUTPUT ${image}
    COMMAND ${QV_PYTHON} -m tools.flash_image ${QV_STOCK_FIRMWARE} ${image} ${descriptions}
    DEPENDS ${inputs} ${descriptions} ${QV_STOCK_FIRMWARE}
      ${PROJECT_SOURCE_DIR}/tools/flash_image.py ${PROJECT_SOURCE_DIR}/tools/firmware_volume.py)
  add_custom_target(board-${board} DEPENDS ${image} ${variables})
endfunction()

# Writes build/flash-files/<build>.json, from which tools/flash_image.py makes a firmware file.
function(_qv_describe_flash_file variable build)
  cmake_parse_arguments(arg "" "NAME;GUID;KIND;FILE;ON_REQUEST" "DEPEX" ${ARGN})
  list(JOIN arg_DEPEX " " depex)
  set(on_request false)
  if(arg_ON_REQUEST)
    set(on_request true)
  endif()
  set(${variable} ${PROJECT_BINARY_DIR}/flash-files/${build}.json)
  file(CONFIGURE OUTPUT ${${variable}} CONTENT [[
{"name": "${arg_NAME}", "guid": "${arg_GUID}", "kind": "${arg_KIND}", "file": "${arg_FILE}",
 "depex": "${depex}", "on_request": ${on_request}}
]])
  return(PROPAGATE ${variable})
endfunction()

# Makes `file` the build of `name` for board `platform` and the boards after it.
function(_qv_put_in_flash name platform file description)
  foreach(board IN LISTS QV_PLATFORMS)
    if(board GREATER_EQUAL platform)
      set_property(GLOBAL APPEND PROPERTY QV_BOARD_${board}_NAMES ${name})
      set_property(GLOBAL PROPERTY QV_BOARD_${board}_${name}_FILE ${file})
      set_property(GLOBAL PROPERTY QV_BOARD_${board}_${name}_DESCRIPTION ${description})
    endif()
  endforeach()
endfunction()
