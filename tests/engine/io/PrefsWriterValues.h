#pragma once

#include <cstdint>
#include <string>

#include "engine/io/Prefs.h"

namespace engine {

// The keys and values the durability test's writer process stores: all three kinds in turn, texts
// with line breaks and non-ASCII letters.
inline std::string WriterKey(const std::string& round, std::uint32_t i) { return round + "/" + std::to_string(i); }

inline std::string WriterText(std::uint32_t i) { return "waarde " + std::to_string(i) + "\nregel twee ✓ 🍞"; }

inline void WriteValue(Prefs& prefs, const std::string& round, std::uint32_t i) {
    auto key = WriterKey(round, i);
    switch (i % 3) {
        case 0: prefs.SetInt(key, static_cast<int>(i)); break;
        case 1: prefs.SetFloat(key, static_cast<float>(i) + 0.5f); break;
        default: prefs.SetString(key, WriterText(i)); break;
    }
}

// Checks one value the way WriteValue stored it; returns false when it is missing or different.
inline bool HoldsValue(Prefs& prefs, const std::string& round, std::uint32_t i) {
    auto key = WriterKey(round, i);
    switch (i % 3) {
        case 0: return prefs.GetInt(key, -1) == static_cast<int>(i);
        case 1: return prefs.GetFloat(key, -1.0f) == static_cast<float>(i) + 0.5f;
        default: return prefs.GetString(key) == WriterText(i);
    }
}

}  // namespace engine
