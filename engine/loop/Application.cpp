/*
 * Passes each call to the current Loop, looked up anew every time so that no pointer outlives it.
 * Without one, the frame rate reads 60 and the application counts as focused and not paused.
 */
#include "engine/loop/Application.h"

#include "engine/loop/Loop.h"

namespace engine {

int Application::targetFrameRate() {
    Loop* loop = Loop::current();
    return loop ? loop->targetFrameRate() : 60;
}

void Application::targetFrameRate(int fps) {
    if (Loop* loop = Loop::current()) loop->targetFrameRate(fps);
}

bool Application::isPaused() {
    Loop* loop = Loop::current();
    return loop && loop->applicationPaused();
}

bool Application::isFocused() {
    Loop* loop = Loop::current();
    return !loop || loop->applicationFocused();
}

void Application::Quit() {
    if (Loop* loop = Loop::current()) loop->RequestQuit();
}

}  // namespace engine
