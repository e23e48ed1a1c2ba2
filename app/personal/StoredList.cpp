/*
 * Converts between a separator-joined text and a list of decimal numbers kept as text, filtering
 * on the way in and not on the way out.
 */
#include "app/personal/StoredList.h"

#include <algorithm>

namespace ovf {

namespace {

bool IsDecimal(std::string_view piece) {
    return !piece.empty() && std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::vector<std::string> SplitStoredList(std::string_view stored, std::string_view separator) {
    std::vector<std::string> pieces;
    std::string_view rest = stored;
    // With "_" as separator, "12__7_x_12" gives 12 and 7: the empty piece, the x and the second 12
    // are dropped. The separator must not be empty, or rest would never get shorter and the loop
    // would not end.
    while (!rest.empty()) {
        const std::size_t at = rest.find(separator);
        // Without a further separator, at is npos and substr takes all that is left, the last
        // piece.
        const std::string_view piece = rest.substr(0, at);
        if (IsDecimal(piece) && std::find(pieces.begin(), pieces.end(), piece) == pieces.end())
            pieces.emplace_back(piece);
        if (at == std::string_view::npos) break;
        rest.remove_prefix(at + separator.size());
    }
    return pieces;
}

std::string JoinStoredList(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string joined;
    for (const std::string& piece : pieces) {
        if (!joined.empty()) joined += separator;
        joined += piece;
    }
    return joined;
}

}  // namespace ovf
