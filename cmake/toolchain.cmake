# Compilers, flags and the flavours in which every library is built.
include_guard(GLOBAL)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Debian's Python packages belong to this interpreter, whichever one is first on the path.
set(QV_PYTHON ${CMAKE_COMMAND} -E env PYTHONPATH=${PROJECT_SOURCE_DIR} /usr/bin/python3)
find_program(QV_LINKER ld.lld REQUIRED)

# Paths are made relative before they are hashed, so that checkouts share their cache entries.
find_program(QV_CCACHE ccache)
if(QV_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER
    env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${QV_CCACHE})
endif()

set(QV_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${QV_GENERATED_DIR})
include_directories(${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR} ${QV_GENERATED_DIR})

add_compile_options(
  -Wall -Wextra -Wshadow -Wimplicit-fallthrough -Wundef -Wvla -Werror
  -Wno-missing-field-initializers
  -g1 -gdwarf-4 -fdebug-compilation-dir=.)

# The flavours of a library. Each has QV_<flavour>_FLAGS and, if it runs on the host,
# QV_<flavour>_LINK_FLAGS.
set(QV_HOST_FLAVOURS host fuzz)
set(QV_FLAVOURS firmware ${QV_HOST_FLAVOURS})

# Optimised for size across the whole image: an image links with -flto as well.
set(QV_firmware_FLAGS
  -Oz -flto -ffreestanding -fpie -fvisibility=hidden -fno-exceptions -fno-rtti
  -fno-threadsafe-statics -fno-c++-static-destructors -fno-stack-protector -mno-red-zone
  -fcf-protection=none -fno-asynchronous-unwind-tables -ffunction-sections -fdata-sections
  -fstack-size-section)

set(sanitizers -fsanitize=address,undefined -fno-sanitize=vptr,function -fno-sanitize-recover=all)
set(QV_host_FLAGS -O0 -D_GLIBCXX_ASSERTIONS ${sanitizers})
set(QV_host_LINK_FLAGS -fuse-ld=lld ${sanitizers})

# The depth of the stack differs from run to run, so it would keep a run from being repeated.
set(QV_fuzz_FLAGS -O1 -D_GLIBCXX_ASSERTIONS ${sanitizers}
  -fsanitize=fuzzer-no-link -fno-sanitize-coverage=stack-depth)
set(QV_fuzz_LINK_FLAGS ${QV_host_LINK_FLAGS} -fsanitize=fuzzer)
