#pragma once

#include <string>

#include "engine/platform/webview/WebViewBridge.h"

namespace engine {

// The web view library, opened the first time a web view is made rather than at start: linking GTK
// and WebKitGTK would add about 100 ms to every start and their memory to every run.
class WebViewLibrary {
public:
    // The table (main thread; later calls return at once). Null, with the reason in error, when the
    // library is missing or does not fit; the failure is remembered and logged once.
    static const WebViewBridge* Load(std::string& error);
    static bool loaded();
};

}  // namespace engine
