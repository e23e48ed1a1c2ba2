#include "app/core/PluginManager.h"

#include "app/core/ScreenOrientationControl.h"

namespace ovf {

void PluginManager::SetFullScreen(bool fullScreen) {
    ScreenOrientationControl::Current().fullScreen(fullScreen);
    // On the phone the plug-in hides the system bars with the same flag; on the desktop the screen's
    // flag is the whole call: the window follows it into desktop full screen and back
    // (engine/input/WindowEvents), and a headless run keeps the flag only.
}

}  // namespace ovf
