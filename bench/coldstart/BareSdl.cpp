// The floor of a cold start: SDL's offscreen software renderer of the game's size, the game's
// font, one frame with a line of text, then exit. bench/coldstart.py times it beside the game.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lamplight-bare-sdl FONT.ttf\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0 || TTF_Init() != 0) return 1;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    TTF_Font* font = TTF_OpenFont(argv[1], 40);
    if (!renderer || !font) return 1;
    SDL_SetRenderDrawColor(renderer, 18, 28, 58, 255);
    SDL_RenderClear(renderer);
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "The Lord is my shepherd", SDL_Color{255, 255, 255, 255});
    SDL_Texture* texture = text ? SDL_CreateTextureFromSurface(renderer, text) : nullptr;
    if (!texture) return 1;
    SDL_Rect where{40, 400, text->w, text->h};
    SDL_RenderCopy(renderer, texture, nullptr, &where);
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
