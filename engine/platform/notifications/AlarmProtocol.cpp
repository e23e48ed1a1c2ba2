/*
 * Turns requests and answers into single text lines and back, refusing on the way in whatever does
 * not fit exactly. Encoding joins the fields with blanks; decoding splits at each blank, checks
 * the word and the field count, then passes every field through a range or text check before a
 * Request or Answer is built. Encoding does not check the limits, so a value out of range is only
 * refused by the reader.
 */
#include "engine/platform/notifications/AlarmProtocol.h"

#include <simdjson.h>

#include <charconv>
#include <cstring>
#include <vector>

#include "engine/io/Base64.h"

namespace engine::alarms {

namespace {

// The views point into the caller's line and must not outlive it. There is at least one field,
// even for an empty line, so f[0] can be read without a check. Blanks are not merged: "CANCEL  7"
// with two blanks gives three fields and is refused by the count.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    std::size_t at = 0;
    while (at <= line.size()) {
        const std::size_t end = line.find(' ', at);
        fields.push_back(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return fields;
}

template <class T>
std::optional<T> Number(std::string_view text, T low, T high) {
    T value{};
    if (text.empty()) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field must be used up, so "12x" fails, as do a leading blank or plus sign and a
    // number too big for T.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

// The "-" cannot be mistaken for a text, since Base64 of even one byte takes at least two
// characters.
std::string Text(std::string_view text) { return text.empty() ? "-" : Base64Encode(text); }

// The bus takes only valid UTF-8 without NULs.
bool ValidUtf8(std::string_view s) {
    return std::memchr(s.data(), '\0', s.size()) == nullptr && simdjson::validate_utf8(s.data(), s.size());
}

std::optional<std::string> DecodeText(std::string_view field) {
    if (field == "-") return std::string();
    // A bound checked before decoding: for 8192 bytes it is 10922 + 4 = 10926, just above the
    // 10924 characters that padded Base64 needs.
    if (field.empty() || field.size() > (MAX_TEXT * 4) / 3 + 4) return std::nullopt;
    auto bytes = Base64Decode(field);
    // A field that decodes to nothing is refused, since "-" is the one form for an empty text.
    if (!bytes || bytes->empty() || bytes->size() > MAX_TEXT) return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    if (!ValidUtf8(text)) return std::nullopt;
    return text;
}

constexpr int MAX_ID = 0x7FFFFFFF;

}  // namespace

std::string Encode(const Request& request) {
    switch (request.kind) {
        case Request::Kind::Schedule: {
            const Alarm& a = request.alarm;
            return "SCHEDULE " + std::to_string(a.id) + " " + std::to_string(a.delayMs) + " " + std::to_string(a.urgency) +
                   " " + (a.silent ? "1" : "0") + " " + Text(a.title) + " " + Text(a.body) + " " + Text(a.sound) + "\n";
        }
        case Request::Kind::Cancel:
            return "CANCEL " + std::to_string(request.alarm.id) + "\n";
        case Request::Kind::Clear:
            break;
    }
    return "CLEAR\n";
}

std::string Encode(const Answer& answer) {
    if (answer.ok) return "OK " + std::to_string(answer.id) + "\n";
    std::string reason;
    // Any other character becomes "-", so that no blank or line break can split the answer: "too
    // long" is sent as "too-long".
    for (char c : answer.reason) reason += (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ? c : '-';
    return "ERR " + (reason.empty() ? std::string("failed") : reason) + "\n";
}

std::optional<Request> DecodeRequest(std::string_view line) {
    if (line.size() > MAX_LINE) return std::nullopt;
    const auto f = Fields(line);
    Request request;
    if (f[0] == "CLEAR" && f.size() == 1) {
        request.kind = Request::Kind::Clear;
        return request;
    }
    if (f[0] == "CANCEL" && f.size() == 2) {
        auto id = Number<int>(f[1], 0, MAX_ID);
        if (!id) return std::nullopt;
        request.kind = Request::Kind::Cancel;
        request.alarm.id = *id;
        return request;
    }
    if (f[0] != "SCHEDULE" || f.size() != 8) return std::nullopt;
    // Only here is -1 allowed, to ask for a new id; CANCEL has to name one from 0 up.
    auto id = Number<int>(f[1], -1, MAX_ID);
    auto delay = Number<std::int64_t>(f[2], 0, MAX_DELAY_MS);
    auto urgency = Number<int>(f[3], 0, 2);
    auto silent = Number<int>(f[4], 0, 1);
    auto title = DecodeText(f[5]);
    auto body = DecodeText(f[6]);
    auto sound = DecodeText(f[7]);
    // All fields are checked before any is used, so a request is taken whole or not at all.
    if (!id || !delay || !urgency || !silent || !title || !body || !sound || sound->size() > 255) return std::nullopt;
    request.kind = Request::Kind::Schedule;
    request.alarm = Alarm{*id, *delay, *urgency, *silent == 1, std::move(*title), std::move(*body), std::move(*sound)};
    return request;
}

std::optional<Answer> DecodeAnswer(std::string_view line) {
    if (line.size() > 256) return std::nullopt;
    const auto f = Fields(line);
    if (f[0] == "OK" && f.size() == 2) {
        auto id = Number<int>(f[1], 0, MAX_ID);
        if (!id) return std::nullopt;
        return Answer{true, *id, {}};
    }
    if (f[0] == "ERR" && f.size() == 2 && !f[1].empty()) return Answer{false, -1, std::string(f[1])};
    return std::nullopt;
}

}  // namespace engine::alarms
