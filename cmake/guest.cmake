# The Linux guest's disk, build/guest/disk.img (`ninja guest`).
include_guard(GLOBAL)

# qv_guest_file(<path in the guest> <file>)
#
# Adds a file of the current folder to the guest's root file system.
function(qv_guest_file path file)
  cmake_path(ABSOLUTE_PATH file)
  set_property(GLOBAL APPEND PROPERTY QV_GUEST_FILES ${path}=${file})
  set_property(GLOBAL APPEND PROPERTY QV_GUEST_INPUTS ${file})
endfunction()

# qv_guest_program(<name> [SOURCES <file>...])
#
# A statically linked Linux program, /bin/<name> in the guest. SOURCES defaults to every *.cpp of the
# current folder.
function(qv_guest_program name)
  cmake_parse_arguments(arg "" "" "SOURCES" ${ARGN})
  _qv_default_sources(arg_SOURCES)
  add_executable(${name} ${arg_SOURCES})
  target_compile_options(${name} PRIVATE -Os)
  target_link_options(${name} PRIVATE -static -s -fuse-ld=lld LINKER:--gc-sections)
  set_property(GLOBAL APPEND PROPERTY QV_GUEST_FILES bin/${name}=$<TARGET_FILE:${name}>)
  set_property(GLOBAL APPEND PROPERTY QV_GUEST_INPUTS ${name})
endfunction()

# qv_guest_disk()
#
# Called once, after every folder.
function(qv_guest_disk)
  get_property(files GLOBAL PROPERTY QV_GUEST_FILES)
  get_property(inputs GLOBAL PROPERTY QV_GUEST_INPUTS)
  file(GLOB_RECURSE root CONFIGURE_DEPENDS tools/guest_root/*)
  set(disk ${PROJECT_BINARY_DIR}/guest/disk.img)
  add_custom_command(OUTPUT ${disk}
    COMMAND ${QV_PYTHON} -m tools.guest ${files}
    DEPENDS ${inputs} ${root} tools/guest.py tools/disks.py packages.txt)
  add_custom_target(guest DEPENDS ${disk})
endfunction()
