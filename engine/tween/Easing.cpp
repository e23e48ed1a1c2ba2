/*
 * Turns progress into an eased value, and curve names into curves and back. Only the "in" form of
 * each family is written out; Evaluate clamps the progress, works out the family from the enum
 * value and mirrors that form for the other two. The order of the Ease enumerators therefore
 * matters to both Evaluate and kNames.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabolas that meet at height 1. As n is d squared, the first reaches 7.5625 / 7.5625 = 1
// at t = 1 / 2.75; the later ones dip to 0.75, 0.9375 and 0.984375.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The "in" half of each family; "out" and "in-out" are derived from it.
float In(Ease family, float t) {
    switch (family) {
        case Ease::InQuad:
            return t * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::InExpo:
            // The formula alone gives 2^-10, about 0.001, at t = 0, so the start is set to 0.
            return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::InCirc:
            return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
        case Ease::InBack: {
            const float s = 1.70158f;
            return (s + 1) * t * t * t - s * t * t;
        }
        case Ease::InElastic:
            if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        default:
            return t;
    }
}

// Must keep the order of Ease, as an entry's index is its enum value.
constexpr std::array<std::string_view, 31> kNames = {
    "linear",          "easeInQuad",    "easeOutQuad",    "easeInOutQuad",    "easeInCubic",  "easeOutCubic",
    "easeInOutCubic",  "easeInQuart",   "easeOutQuart",   "easeInOutQuart",   "easeInQuint",  "easeOutQuint",
    "easeInOutQuint",  "easeInSine",    "easeOutSine",    "easeInOutSine",    "easeInExpo",   "easeOutExpo",
    "easeInOutExpo",   "easeInCirc",    "easeOutCirc",    "easeInOutCirc",    "easeInBack",   "easeOutBack",
    "easeInOutBack",   "easeInElastic", "easeOutElastic", "easeInOutElastic", "easeInBounce", "easeOutBounce",
    "easeInOutBounce",
};

}  // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (ease == Ease::Linear) return t;
    // Families come in threes: in, out, in-out.
    int index = static_cast<int>(ease) - 1;
    // OutCubic has the value 5, so index is 4, in becomes 1 + 3 = 4, which is InCubic, and 4 % 3 =
    // 1 picks the mirrored form: at t = 0.5 that gives 1 - 0.125 = 0.875.
    Ease in = static_cast<Ease>(1 + index / 3 * 3);
    switch (index % 3) {
        case 0:
            return In(in, t);
        case 1:
            return 1 - In(in, 1 - t);
        default:
            return t < 0.5f ? In(in, 2 * t) / 2 : 1 - In(in, 2 - 2 * t) / 2;
    }
}

std::optional<Ease> EaseFromName(std::string_view name) {
    auto lower = [](std::string_view s) {
        std::string out(s);
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    const std::string wanted = lower(name);
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (lower(kNames[i]) == wanted) return static_cast<Ease>(i);
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    return kNames[static_cast<std::size_t>(ease)];
}

}  // namespace engine
