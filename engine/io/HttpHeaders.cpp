/*
 * Keeps header lines in a plain vector and searches it from the front, so order and repeated names
 * survive and each lookup costs one pass.
 */
#include "engine/io/HttpHeaders.h"

#include <algorithm>
#include <cctype>

namespace engine {

bool HttpHeaders::SameName(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal gets no end for b and would read past a
    // shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: std::tolower is undefined for negative values, which a plain
               // char above 127 can be.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void HttpHeaders::Add(std::string name, std::string value) { lines_.emplace_back(std::move(name), std::move(value)); }

void HttpHeaders::Set(std::string name, std::string value) {
    // Must come before the move below, which empties name. The new line goes to the end, not to
    // the old position.
    Remove(name);
    Add(std::move(name), std::move(value));
}

void HttpHeaders::Remove(std::string_view name) {
    std::erase_if(lines_, [&](const auto& line) { return SameName(line.first, name); });
}

std::optional<std::string> HttpHeaders::Get(std::string_view name) const {
    for (const auto& [n, v] : lines_)
        if (SameName(n, name)) return v;
    return std::nullopt;
}

std::vector<std::string> HttpHeaders::GetAll(std::string_view name) const {
    std::vector<std::string> values;
    for (const auto& [n, v] : lines_)
        if (SameName(n, name)) values.push_back(v);
    return values;
}

}  // namespace engine
