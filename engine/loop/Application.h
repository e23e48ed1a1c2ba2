#pragma once

namespace engine {

// The running application as the app's code sees it, forwarded to the current Loop. Without a loop the
// setters do nothing and the getters read their defaults.
class Application {
public:
    static int targetFrameRate();
    static void targetFrameRate(int fps);
    static bool isPaused();
    static bool isFocused();
    static void Quit();
};

}  // namespace engine
