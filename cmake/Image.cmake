# lamplight_image — the pictures the game reads (PNG and SVG) and writes (PNG screenshots).
# SDL2_image's shared library is linked against every format it knows, so loading it loads TIFF,
# JPEG, WebP, JBIG, LERC (and with it libstdc++), deflate and more: about 2 ms of every start for
# formats the game never reads. Its static archive is linked instead, and only its PNG and SVG
# readers are taken from it; IMG_Init, which they call and which lives beside the table of all
# formats, is defined for these two in ImageFormats.cpp. libpng is loaded anyway (FreeType's).
# Without the archive, the shared library serves as before.
include_guard(GLOBAL)

add_library(lamplight_image INTERFACE)
find_library(LAMPLIGHT_SDL2_IMAGE_ARCHIVE NAMES libSDL2_image.a HINTS ${SDL2_IMAGE_LIBRARY_DIRS})
if(NOT LAMPLIGHT_SDL2_IMAGE_ARCHIVE)
  message(STATUS "SDL2_image static archive not found: the shared library (and all its formats) is linked")
  target_link_libraries(lamplight_image INTERFACE PkgConfig::SDL2_IMAGE)
  return()
endif()
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)

add_library(sdl2_image_archive STATIC IMPORTED GLOBAL)
set_target_properties(sdl2_image_archive PROPERTIES IMPORTED_LOCATION ${LAMPLIGHT_SDL2_IMAGE_ARCHIVE})
add_library(lamplight_image_formats STATIC ${PROJECT_SOURCE_DIR}/engine/src/assets/ImageFormats.cpp)
target_link_libraries(lamplight_image_formats PRIVATE PkgConfig::SDL2)
# The readers need IMG_Init and IMG_Init needs the readers: one group, searched until it settles.
# IMG_Init is asked for from the start, so that ours is taken before the archive is searched and
# the archive's own (and with it every format) never is.
target_link_options(lamplight_image INTERFACE "LINKER:--undefined=IMG_Init")
target_link_libraries(lamplight_image INTERFACE
  "$<LINK_GROUP:RESCAN,lamplight_image_formats,sdl2_image_archive>" PkgConfig::LIBPNG PkgConfig::SDL2)
target_include_directories(lamplight_image INTERFACE ${SDL2_IMAGE_INCLUDE_DIRS})
