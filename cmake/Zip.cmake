# lamplight_zip — the ZIP library every module links.
# Normally the system's libzip. In the fuzz build, libzip is compiled from Debian's source of the
# installed version with the fuzz flags, so the fuzzer sees the branches of the archive reader it
# drives (an uninstrumented library is a black box to it). Without that source (offline, no apt)
# the fuzz build falls back to the system's library and says so.
include_guard(GLOBAL)

add_library(lamplight_zip INTERFACE)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET GLOBAL libzip)
# Its headers alone, for code that reaches the library through content/banner's loader.
add_library(lamplight_zip_headers INTERFACE)
target_include_directories(lamplight_zip_headers SYSTEM INTERFACE ${LIBZIP_INCLUDE_DIRS})

if(NOT LAMPLIGHT_FUZZ)
  target_link_libraries(lamplight_zip INTERFACE PkgConfig::LIBZIP)
  return()
endif()

set(LAMPLIGHT_LIBZIP_SOURCE "" CACHE PATH "libzip source tree for the fuzz build (empty: Debian's source, fetched)")
if(NOT LAMPLIGHT_LIBZIP_SOURCE)
  execute_process(
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/debian-source libzip-dev ${CMAKE_BINARY_DIR}/deps
    OUTPUT_VARIABLE _zip_source OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_VARIABLE _zip_error
    RESULT_VARIABLE _zip_result)
  if(_zip_result EQUAL 0 AND EXISTS ${_zip_source}/lib/zip.h)
    set(LAMPLIGHT_LIBZIP_SOURCE ${_zip_source} CACHE PATH "" FORCE)
  else()
    message(WARNING "libzip source not available (${_zip_error}); the fuzz build uses the system's "
                    "libzip, which the fuzzer cannot see into")
    target_link_libraries(lamplight_zip INTERFACE PkgConfig::LIBZIP)
    return()
  endif()
endif()
if(NOT EXISTS ${LAMPLIGHT_LIBZIP_SOURCE}/lib/zip.h)
  message(FATAL_ERROR "LAMPLIGHT_LIBZIP_SOURCE=${LAMPLIGHT_LIBZIP_SOURCE} holds no libzip source (lib/zip.h)")
endif()
message(STATUS "fuzz build: libzip instrumented from ${LAMPLIGHT_LIBZIP_SOURCE}")

include(ExternalProject)
set(_zip_prefix ${CMAKE_BINARY_DIR}/deps/libzip-build)
set(_zip_lib ${_zip_prefix}/lib/libzip.a)
# The same instrumentation as our own code (coverage for libFuzzer, ASan, UBSan), plus whatever
# the configuration adds (a coverage report build passes its profiling flags here).
set(_zip_flags "${CMAKE_C_FLAGS} -g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all")
ExternalProject_Add(libzip_fuzz
  SOURCE_DIR ${LAMPLIGHT_LIBZIP_SOURCE}
  BINARY_DIR ${_zip_prefix}/obj
  INSTALL_DIR ${_zip_prefix}
  CMAKE_ARGS
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
    -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
    -DCMAKE_C_FLAGS=${_zip_flags}
    -DCMAKE_INSTALL_PREFIX=${_zip_prefix}
    -DCMAKE_INSTALL_LIBDIR=lib
    -DBUILD_SHARED_LIBS=OFF
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF
    -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
  BUILD_BYPRODUCTS ${_zip_lib}
  UPDATE_COMMAND ""
  EXCLUDE_FROM_ALL TRUE)

file(MAKE_DIRECTORY ${_zip_prefix}/include)
find_package(ZLIB REQUIRED)
add_library(libzip_fuzz_static STATIC IMPORTED GLOBAL)
set_target_properties(libzip_fuzz_static PROPERTIES
  IMPORTED_LOCATION ${_zip_lib}
  INTERFACE_INCLUDE_DIRECTORIES ${_zip_prefix}/include
  INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
add_dependencies(libzip_fuzz_static libzip_fuzz)
target_link_libraries(lamplight_zip INTERFACE libzip_fuzz_static)
