# Host tests: the product's own sources on the fake firmware.
include_guard(GLOBAL)

find_package(GTest CONFIG REQUIRED)
include(GoogleTest)

# qv_host_test(<name> [SMM] [SOURCES <file>...] [DEPENDS <library or driver>...])
#
# A GoogleTest program, build/host-tests/<name>, linked with the fake firmware and with the DXE side
# of lib/uefi, or its SMM side. SOURCES defaults to every *.cpp of the current folder. CTest knows
# each case as <name>/<Suite>.<Case>. The macro QV_SOURCE_DIR leads from the build tree, where CTest
# runs the program, to the repository.
function(qv_host_test name)
  cmake_parse_arguments(arg "SMM" "" "SOURCES;DEPENDS" ${ARGN})
  _qv_default_sources(arg_SOURCES)
  _qv_phase(phase ${arg_SMM})
  add_executable(${name} ${arg_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/host-tests)
  _qv_set_flavour(${name} host ${arg_DEPENDS} fake-firmware uefi-${phase} uefi)
  _qv_use_gtest(${name})
  target_link_libraries(${name} PRIVATE GTest::gmock_main)
  file(RELATIVE_PATH source_dir ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE QV_SOURCE_DIR="${source_dir}")
  gtest_discover_tests(${name} TEST_PREFIX ${name}/ WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 300)
  add_dependencies(host-tests ${name})
endfunction()

add_custom_target(host-tests)

# GoogleTest's headers are most of a test's compile time. CMake's own precompiled headers hold paths
# of the build tree, which would keep checkouts from sharing the compiler cache; this one does not.
find_file(QV_GMOCK_HEADER gmock/gmock.h REQUIRED)
set(QV_GTEST_PCH ${PROJECT_BINARY_DIR}/gmock.h.pch)
add_custom_command(OUTPUT ${QV_GTEST_PCH}
  COMMAND ${CMAKE_CXX_COMPILER_LAUNCHER} ${CMAKE_CXX_COMPILER} -std=c++20 ${QV_host_FLAGS}
    -DGTEST_HAS_PTHREAD=1 -Xclang -fno-pch-timestamp -fpch-instantiate-templates -MD -MF gmock.h.d
    -x c++-header -c ${QV_GMOCK_HEADER} -o gmock.h.pch
  DEPENDS ${QV_GMOCK_HEADER} ${CMAKE_CXX_COMPILER}
  COMMENT "Precompiling GoogleTest's headers")
add_custom_target(gtest-pch DEPENDS ${QV_GTEST_PCH})

function(_qv_use_gtest target)
  add_dependencies(${target} gtest-pch)
  target_compile_options(${target} PRIVATE "SHELL:-include-pch ${QV_GTEST_PCH}")
  target_link_libraries(${target} PUBLIC GTest::gmock)
  get_target_property(sources ${target} SOURCES)
  set_property(SOURCE ${sources} APPEND PROPERTY OBJECT_DEPENDS ${QV_GTEST_PCH})
endfunction()
