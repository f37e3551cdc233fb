# Libraries. A library `name` is one CMake target per flavour (`name.firmware`, `name.host`,
# `name.fuzz`), and DEPENDS lists everywhere take the plain name. The order of folders and of DEPENDS
# does not matter.
include_guard(GLOBAL)

# qv_library(<name> [SOURCES <file>...] [DEPENDS <library>...])
#
# A static library, built freestanding for the images and with sanitizers for the host tests.
# SOURCES defaults to every *.cpp of the current folder.
function(qv_library name)
  _qv_library(${name} "${QV_FLAVOURS}" ${ARGN})
endfunction()

# qv_host_library(<name> [SOURCES <file>...] [DEPENDS <library>...])
#
# Like qv_library, for test support that never goes into an image. It may use GoogleTest.
function(qv_host_library name)
  _qv_library(${name} "${QV_HOST_FLAVOURS}" ${ARGN})
  _qv_use_gtest(${name}.host)
endfunction()

# qv_system_library(<name> <archive>)
#
# Lets DEPENDS name a static library that Debian installs: qv_system_library(md libmd.a).
function(qv_system_library name archive)
  find_library(QV_${name}_ARCHIVE ${archive} REQUIRED)
  foreach(flavour IN LISTS QV_FLAVOURS)
    add_library(qv::${flavour}::${name} STATIC IMPORTED GLOBAL)
    set_target_properties(qv::${flavour}::${name}
      PROPERTIES IMPORTED_LOCATION ${QV_${name}_ARCHIVE})
  endforeach()
endfunction()

# qv_generated_sources(<library> <file>...)
#
# Adds the outputs of a custom command of the current folder, headers or sources, to a library or
# driver. They are made before it, or anything that depends on it, is compiled. Headers belong
# under ${QV_GENERATED_DIR}, which is an include root.
function(qv_generated_sources name)
  foreach(flavour IN LISTS QV_FLAVOURS)
    if(TARGET ${name}.${flavour})
      target_sources(${name}.${flavour} PRIVATE ${ARGN})
    endif()
  endforeach()
endfunction()

# A library needs one source to exist, and some have only headers.
set(QV_EMPTY_SOURCE ${QV_GENERATED_DIR}/empty.cpp)
file(CONFIGURE OUTPUT ${QV_EMPTY_SOURCE} CONTENT "")

function(_qv_library name flavours)
  cmake_parse_arguments(arg "" "" "SOURCES;DEPENDS" ${ARGN})
  _qv_default_sources(arg_SOURCES)
  foreach(flavour IN LISTS flavours)
    add_library(${name}.${flavour} STATIC ${arg_SOURCES})
    add_library(qv::${flavour}::${name} ALIAS ${name}.${flavour})
    _qv_set_flavour(${name}.${flavour} ${flavour} ${arg_DEPENDS})
  endforeach()
  if(fuzz IN_LIST flavours)  # Built only for a fuzz target that links it.
    set_target_properties(${name}.fuzz PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endfunction()

# Fills the list `variable`, if it is empty, with the folder's *.cpp less the files that follow.
function(_qv_default_sources variable)
  if(${variable})
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp)
  list(REMOVE_ITEM sources "" ${ARGN})
  if(NOT sources)
    set(sources ${QV_EMPTY_SOURCE})
  endif()
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# Compiles `target` in a flavour and links it with that flavour of the libraries that follow.
function(_qv_set_flavour target flavour)
  target_compile_options(${target} PRIVATE ${QV_${flavour}_FLAGS})
  target_link_options(${target} PRIVATE ${QV_${flavour}_LINK_FLAGS})
  list(TRANSFORM ARGN PREPEND qv::${flavour}:: OUTPUT_VARIABLE libraries)
  target_link_libraries(${target} PUBLIC ${libraries})
  # The linter and editors should see each source once, as the firmware sees it.
  if(NOT flavour STREQUAL firmware AND NOT CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/tests/")
    set_target_properties(${target} PROPERTIES EXPORT_COMPILE_COMMANDS OFF)
  endif()
endfunction()
