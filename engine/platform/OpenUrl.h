#pragma once

#include <string_view>

namespace engine {

// Whether an address may be handed to the desktop's opener: only http and https addresses with a
// host, and mailto addresses. Control characters and spaces are refused wherever they are, since an
// opener could read them as more than one argument.
bool IsOpenableUrl(std::string_view address);

// Starts xdg-open with the address as its one argument (posix_spawn, an argument vector, no shell)
// and reaps it in the background. Returns false when it could not be started.
bool LaunchDesktopOpener(std::string_view address);

}  // namespace engine
