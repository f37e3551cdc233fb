# Texts: HII string packages made from UTF-8 files, whose format tools/string_package.py describes.
include_guard(GLOBAL)

# qv_strings(<library or driver> NAMESPACE <namespace>)
#
# Compiles the current folder's strings/*.txt into the library. The header "<folder>/strings.h"
# then declares <namespace>::strings::k<Name> for each text, and <namespace>::strings::kPackages.
function(qv_strings name)
  cmake_parse_arguments(arg "" "NAMESPACE" "" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB texts CONFIGURE_DEPENDS strings/*.txt)
  set(outputs ${QV_GENERATED_DIR}/${folder}/strings.h ${QV_GENERATED_DIR}/${folder}/strings.cpp)
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${QV_PYTHON} -m tools.string_package
      ${CMAKE_CURRENT_SOURCE_DIR}/strings ${arg_NAMESPACE} ${outputs}
    DEPENDS ${texts} ${PROJECT_SOURCE_DIR}/tools/string_package.py
    COMMENT "Compiling the texts of ${folder}")
  qv_generated_sources(${name} ${outputs})
endfunction()
