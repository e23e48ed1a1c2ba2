/*
 * Provides the one shared logger and the functions that strip credentials from text before it is
 * logged. The logger is made on first use, so logging works with or without Setup. The redaction
 * functions only build strings; callers must apply them before they log.
 */
#include "engine/io/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>

namespace engine::log {

namespace {

std::shared_ptr<spdlog::logger> MakeLogger() {
    // spdlog throws when a name is registered twice, so a logger already registered under this
    // name is reused.
    auto existing = spdlog::get("ovf");
    if (existing) return existing;
    auto logger = spdlog::stderr_color_mt("ovf");
    logger->set_pattern("%H:%M:%S.%e %^%l%$ %v");
    return logger;
}

std::shared_ptr<spdlog::logger>& Instance() {
    static std::shared_ptr<spdlog::logger> logger = MakeLogger();
    return logger;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative char values, hence the casts to unsigned char.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

void Setup(spdlog::level::level_enum level) {
    Instance()->set_level(level);
    spdlog::set_default_logger(Instance());
    // Applies the level to the other registered loggers too, not just this one.
    spdlog::set_level(level);
}

spdlog::logger& Logger() { return *Instance(); }

bool IsSecretHeader(std::string_view name) {
    static constexpr std::array<std::string_view, 6> secret = {
        "Authorization", "Proxy-Authorization", "Cookie", "Set-Cookie", "X-Api-Key", "Api-Key"};
    return std::any_of(secret.begin(), secret.end(), [&](std::string_view s) { return EqualsIgnoringCase(s, name); });
}

std::string RedactHeader(std::string_view name, std::string_view value) {
    if (!IsSecretHeader(name)) return std::string(value);
    if (EqualsIgnoringCase(name, "Authorization") || EqualsIgnoringCase(name, "Proxy-Authorization")) {
        auto space = value.find(' ');
        // Without a space, or with one at the very start, there is no scheme word to keep and the
        // whole value is replaced.
        if (space != std::string_view::npos && space > 0) return std::string(value.substr(0, space)) + " <redacted>";
    }
    return "<redacted>";
}

std::string RedactUrl(std::string_view url) {
    auto scheme = url.find("://");
    if (scheme == std::string_view::npos) return std::string(url);
    auto authorityStart = scheme + 3;
    // Limiting the search to the authority leaves an '@' in a path or query alone.
    auto authorityEnd = url.find_first_of("/?#", authorityStart);
    if (authorityEnd == std::string_view::npos) authorityEnd = url.size();
    auto at = url.rfind('@', authorityEnd - 1);
    if (at == std::string_view::npos || at < authorityStart) return std::string(url);
    return std::string(url.substr(0, authorityStart)) + std::string(url.substr(at + 1));
}

}  // namespace engine::log
