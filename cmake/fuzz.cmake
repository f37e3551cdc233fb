# Fuzz targets: the product's own sources on the fake firmware, under libFuzzer.
include_guard(GLOBAL)

# qv_fuzz_target(<name> [SMM] [DEPENDS <library or driver>...])
#
# Makes <name>.cpp into the program build/fuzz/targets/<name>. `ninja fuzz-<name>` builds it and
# `ninja fuzz-targets` all of them; a plain `ninja` does not.
function(qv_fuzz_target name)
  cmake_parse_arguments(arg "SMM" "" "DEPENDS" ${ARGN})
  _qv_phase(phase ${arg_SMM})
  add_executable(fuzz-${name} EXCLUDE_FROM_ALL ${name}.cpp)
  set_target_properties(fuzz-${name} PROPERTIES
    OUTPUT_NAME ${name} RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz/targets)
  _qv_set_flavour(fuzz-${name} fuzz fuzz-harness ${arg_DEPENDS} fake-firmware uefi-${phase} uefi)
  add_dependencies(fuzz-targets fuzz-${name})
endfunction()

add_custom_target(fuzz-targets)
