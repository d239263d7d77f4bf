// IMG_Init and IMG_Quit for a build that takes only SDL2_image's PNG and SVG readers from its
// static archive (cmake/Image.cmake says why). The PNG reader and writer call IMG_Init for PNG
// before each use; the SVG rasteriser needs nothing set up. Other formats are not in the build, so
// their flags are never granted, as SDL2_image does for a format it was built without.
#include <SDL_image.h>

extern "C" {

int IMG_InitPNG(void);  // SDL2_image's own, beside its PNG reader
void IMG_QuitPNG(void);

namespace {
int initialised = 0;
}

int IMG_Init(int flags) {
    if ((flags & IMG_INIT_PNG) && !(initialised & IMG_INIT_PNG) && IMG_InitPNG() == 0) initialised |= IMG_INIT_PNG;
    return initialised;
}

void IMG_Quit(void) {
    if (initialised & IMG_INIT_PNG) IMG_QuitPNG();
    initialised = 0;
}

}  // extern "C"
