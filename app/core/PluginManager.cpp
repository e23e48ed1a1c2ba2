#include "app/core/PluginManager.h"

#include "app/core/ScreenOrientationControl.h"

namespace ovf {

void PluginManager::SetFullScreen(bool fullScreen) {
    ScreenOrientationControl::Current().fullScreen(fullScreen);
    // The native plug-in hides or shows the system bars with the same flag; that call joins here once
    // the device bridge exists. Until then the screen's own flag is the whole effect.
}

}  // namespace ovf
