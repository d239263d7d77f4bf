# Shared build settings and helpers for every module.
include_guard(GLOBAL)

# ccache, when present, keeps rebuilds short. The base folder and the no-hash-dir switch let
# several checkouts of the tree share one cache.
find_program(LAMPLIGHT_CCACHE ccache)
if(LAMPLIGHT_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(_launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
      ${LAMPLIGHT_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
# Ogg Vorbis decoding for the game's own mixer (services/audio).
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile ogg)
find_package(Threads REQUIRED)
# A plain build: no sanitizer and no coverage counters, neither by our options nor by flags given
# (the ThreadSanitizer preset's). Only a plain build links the libraries below in and ends its
# process without exit's clean-up; the others keep what their runtimes expect.
if(NOT LAMPLIGHT_SANITIZE AND NOT LAMPLIGHT_FUZZ AND
   NOT "${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS} ${CMAKE_EXE_LINKER_FLAGS}" MATCHES "sanitize|coverage|profile")
  set(LAMPLIGHT_PLAIN_BUILD TRUE)
else()
  set(LAMPLIGHT_PLAIN_BUILD FALSE)
endif()
# SQLite, OpenSSL's libcrypto and libvorbisfile are linked in (their static archives) in a plain
# build: the shared libraries' thousands of symbol relocations, each a lookup through every
# library of the process, were the largest part of the loader's work that the bare SDL process
# does not have (libvorbis and libogg stay shared: SDL loads them anyway).
add_library(lamplight_vorbisfile INTERFACE)
if(LAMPLIGHT_PLAIN_BUILD)
  # A build folder configured before this still names the shared libraries: look again.
  foreach(found SQLite3_LIBRARY OPENSSL_CRYPTO_LIBRARY OPENSSL_SSL_LIBRARY)
    if(DEFINED CACHE{${found}} AND "${${found}}" MATCHES "\\.so$")
      unset(${found} CACHE)
    endif()
  endforeach()
  set(OPENSSL_USE_STATIC_LIBS TRUE)
  find_library(SQLite3_LIBRARY NAMES libsqlite3.a sqlite3)
  find_library(LAMPLIGHT_VORBISFILE_ARCHIVE NAMES libvorbisfile.a HINTS ${VORBISFILE_LIBRARY_DIRS})
endif()
if(LAMPLIGHT_PLAIN_BUILD AND LAMPLIGHT_VORBISFILE_ARCHIVE)
  pkg_check_modules(VORBIS_SHARED REQUIRED IMPORTED_TARGET vorbis ogg)
  target_include_directories(lamplight_vorbisfile SYSTEM INTERFACE ${VORBISFILE_INCLUDE_DIRS})
  target_link_libraries(lamplight_vorbisfile INTERFACE ${LAMPLIGHT_VORBISFILE_ARCHIVE} PkgConfig::VORBIS_SHARED)
else()
  target_link_libraries(lamplight_vorbisfile INTERFACE PkgConfig::VORBISFILE)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/Zip.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Image.cmake)

enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

# Warnings for our own code only; third-party headers come in as system headers.
add_library(lamplight_warnings INTERFACE)
target_compile_options(lamplight_warnings INTERFACE -Wall -Wextra
  # GCC 12 at -O2 reports "literal" + std::string&& as an overlapping memcpy inside libstdc++
  # (a known false positive of that compiler); later versions do not.
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)

if(LAMPLIGHT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
if(LAMPLIGHT_FUZZ)
  # Every library is instrumented for coverage; only fuzz_* executables link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# lamplight_library(NAME SOURCES... [DEPS ...]) — a module's library; include/ is its public face.
function(lamplight_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                     PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE lamplight_warnings ${ARG_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY LAMPLIGHT_LIBRARIES ${name})
endfunction()

# lamplight_tests(NAME SOURCES... DEPS ... [LABELS ...]) — a GoogleTest binary whose cases
# each become a CTest test, so ctest -j runs them in parallel.
function(lamplight_tests name)
  if(LAMPLIGHT_FUZZ)
    return()  # the fuzz build makes fuzz targets only
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main
                                        lamplight_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    PROPERTIES LABELS "${ARG_LABELS}"
    DISCOVERY_TIMEOUT 60)
  # The drivers and the source folder reach the tests through the test presets' environment
  # (a list-valued ENVIRONMENT property does not survive test discovery).
endfunction()

# lamplight_add_submodules() — adds every sub-folder of the current folder that has a
# CMakeLists.txt, in name order: a layer folder whose modules come and go without edits here.
function(lamplight_add_submodules)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# lamplight_player_program(TARGET) — the programs a player starts (the game, and the cold-start
# benchmark that stands for it) link the C++ runtime in: nothing else a start loads needs the
# shared one, and its loading and symbol lookups were some 15 % of the loader's work. Unused
# sections are dropped (0.9 MB less to map). Builds that are not plain keep the shared runtime,
# which a sanitizer's own runtime expects.
function(lamplight_player_program target)
  if(LAMPLIGHT_PLAIN_BUILD)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  target_link_options(${target} PRIVATE LINKER:--gc-sections)
endfunction()
