#pragma once

#include <spdlog/spdlog.h>

#include <string>
#include <string_view>
#include <utility>

// The engine's log: one spdlog logger named "ovf" that every part of the runtime and the app writes to.
// Nothing secret may reach it: header values that carry credentials go through RedactHeader, and
// addresses through RedactUrl, before they are logged.
namespace engine::log {

// Sets up the logger: coloured lines on standard error at the given level, and makes it spdlog's
// default logger so that plain spdlog calls end up in the same place. Safe to call again to change
// the level; the logger is made on first use when nobody calls this.
void Setup(spdlog::level::level_enum level = spdlog::level::info);

spdlog::logger& Logger();

template <class... Args>
void Debug(spdlog::format_string_t<Args...> format, Args&&... args) {
    Logger().debug(format, std::forward<Args>(args)...);
}
template <class... Args>
void Info(spdlog::format_string_t<Args...> format, Args&&... args) {
    Logger().info(format, std::forward<Args>(args)...);
}
template <class... Args>
void Warn(spdlog::format_string_t<Args...> format, Args&&... args) {
    Logger().warn(format, std::forward<Args>(args)...);
}
template <class... Args>
void Error(spdlog::format_string_t<Args...> format, Args&&... args) {
    Logger().error(format, std::forward<Args>(args)...);
}

// True for headers whose values are credentials (Authorization, Proxy-Authorization, Cookie,
// Set-Cookie, API keys); the name is compared without regard to case.
bool IsSecretHeader(std::string_view name);

// The value to log for a header: the value itself, or "<redacted>" for a secret header. For
// Authorization the scheme word stays ("Digest <redacted>") because it helps when reading a log.
std::string RedactHeader(std::string_view name, std::string_view value);

// An address with any user name and password removed ("https://u:p@host/x" -> "https://host/x").
std::string RedactUrl(std::string_view url);

}  // namespace engine::log
