#pragma once

#include "app/core/Singleton.h"

namespace ovf {

// The app's side of the native plug-in's simple switches.
class PluginManager : public Singleton<PluginManager> {
  public:
    // Sets the screen's full-screen flag and passes the same flag to the native plug-in.
    void SetFullScreen(bool fullScreen);
};

}  // namespace ovf
