/*
 * Counts holds and touches SDL only on the changes from none to one and back.
 */
#include "engine/platform/ScreenSaver.h"

#include <SDL.h>

namespace engine {

namespace {
int holds = 0;

void Apply(bool hold) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (hold)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}
}  // namespace

void ScreenSaver::Hold() {
    if (holds++ == 0) Apply(true);
}

void ScreenSaver::Release() {
    // A surplus Release is ignored, so the count never drops below zero.
    if (holds == 0) return;
    if (--holds == 0) Apply(false);
}

bool ScreenSaver::held() { return holds > 0; }

}  // namespace engine
