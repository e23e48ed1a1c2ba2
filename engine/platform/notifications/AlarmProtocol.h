#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::alarms {

// What the app and the alarm helper say to each other over the helper's socket: one request line and
// one answer line each. Texts travel in Base64 ("-" for an empty one), so a line never holds anything
// but the fields and single blanks. Both sides check every line they read against these rules.
//
//   SCHEDULE <id or -1> <delay ms> <urgency 0-2> <silent 0|1> <title> <body> <sound>
//   CANCEL <id>
//   CLEAR
//   answers: OK <id>  |  ERR <reason>
constexpr std::size_t MAX_LINE = 48 * 1024;
constexpr std::size_t MAX_TEXT = 8 * 1024;
constexpr std::int64_t MAX_DELAY_MS = 400LL * 24 * 3600 * 1000;

struct Alarm {
    int id = -1;
    std::int64_t delayMs = 0;
    int urgency = 2;
    bool silent = false;
    std::string title;
    std::string body;
    std::string sound;
};

struct Request {
    enum class Kind { Schedule, Cancel, Clear };
    Kind kind = Kind::Clear;
    Alarm alarm;  // Schedule; for Cancel only its id
};

struct Answer {
    bool ok = false;
    int id = -1;
    std::string reason;
};

std::string Encode(const Request& request);
std::string Encode(const Answer& answer);
// Nothing for a line that breaks a rule (unknown word, a field too many or missing, a number out of
// range or with other characters, bad Base64, a text too long or not UTF-8).
std::optional<Request> DecodeRequest(std::string_view line);
std::optional<Answer> DecodeAnswer(std::string_view line);

}  // namespace engine::alarms
