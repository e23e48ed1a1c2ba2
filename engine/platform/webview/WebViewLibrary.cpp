/*
 * Opens the web view library on the first Load and keeps the outcome, table or reason, in
 * file-level variables that later calls answer from.
 */
#include "engine/platform/webview/WebViewLibrary.h"

#include "engine/io/Log.h"
#include "engine/platform/OnDemandLibrary.h"

namespace engine {
namespace {

bool tried = false;
const WebViewBridge* table = nullptr;
std::string failure;

void Open() {
    void* entry = OpenOnDemandLibrary("libovf_platform_web_view.so", "ovf_web_view_bridge", "web view library", failure);
    if (entry == nullptr) return;
    const WebViewBridge* bridge = reinterpret_cast<WebViewBridgeEntry>(entry)();
    // The version is compared before any function in the table is used, since another version may
    // lay its members out differently.
    if (bridge == nullptr || bridge->version != kWebViewBridgeVersion) {
        failure = "the web view library does not fit this program";
        return;
    }
    table = bridge;
}

}  // namespace

const WebViewBridge* WebViewLibrary::Load(std::string& error) {
    if (!tried) {
        // Set before the attempt, so a failed opening is not tried again.
        tried = true;
        Open();
        if (table == nullptr) log::Warn("Web view: {}", failure);
    }
    if (table == nullptr) error = failure;
    return table;
}

bool WebViewLibrary::loaded() { return table != nullptr; }

}  // namespace engine
