/*
 * Filters addresses by scheme and hands one to xdg-open. The filter and the launch are separate
 * steps: LaunchDesktopOpener checks nothing itself, so IsOpenableUrl must have accepted the
 * address first.
 */
#include "engine/platform/OpenUrl.h"

#include <cctype>
#include <string>

#include "engine/platform/Spawn.h"

namespace engine {

namespace {

std::string LowerScheme(std::string_view address) {
    auto colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (char c : address.substr(0, colon)) {
        auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
        scheme += static_cast<char>(std::tolower(u));
    }
    return std::isalpha(static_cast<unsigned char>(scheme[0])) ? scheme : std::string();
}

}  // namespace

bool IsOpenableUrl(std::string_view address) {
    for (char c : address)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    std::string scheme = LowerScheme(address);
    // Skips the scheme and its colon: "mailto:a" leaves "a". Without a scheme nothing is skipped.
    std::string_view rest = address.substr(scheme.size() + (scheme.empty() ? 0 : 1));
    if (scheme == "http" || scheme == "https") {
        if (!rest.starts_with("//")) return false;
        rest.remove_prefix(2);
        return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
    }
    return scheme == "mailto" && !rest.empty();
}

bool LaunchDesktopOpener(std::string_view address) {
    return SpawnDetached({"xdg-open", std::string(address)});
}

}  // namespace engine
