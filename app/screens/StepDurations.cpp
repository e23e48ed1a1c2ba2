/*
 * Finds the cooking times that a step's Dutch text names. FindDurations asks TimeForUnit about
 * each unit word, TimeForUnit cuts out the word before that unit, and ParseWhole turns it into a
 * number. A -1 passes up unchanged and FindDurations drops it, so a stored amount is zero or more.
 */
#include "app/screens/StepDurations.h"

#include <charconv>
#include <string>

namespace ovf::step_durations {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A whole decimal number with blanks around it allowed and a sign allowed; -1 when it is none or does
// not fit.
int32_t ParseWhole(std::string_view word) {
    while (!word.empty() && IsBlank(word.front())) word.remove_prefix(1);
    while (!word.empty() && IsBlank(word.back())) word.remove_suffix(1);
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    // std::from_chars takes a leading minus but no plus, so one plus is stripped above and a sign
    // still here is refused: "+5" gives 5, "+-5" and "-5" give -1.
    if (word.empty() || word.front() == '+' || word.front() == '-') return -1;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return -1;
    return value;
}
}  // namespace

int64_t Duration::seconds() const {
    int64_t perUnit = 1;
    // Kind 2 multiplies twice, 60 * 60 = 3600, so 2 hours give 7200.
    for (int i = 0; i < kind; ++i) perUnit *= 60;
    return perUnit * amount;
}

int32_t TimeForUnit(std::string_view text, std::string_view unit) {
    const std::string needle = " " + std::string(unit);
    const std::size_t at = text.find(needle);
    if (at == std::string_view::npos) return -1;
    std::string_view before = text.substr(0, at);
    const std::size_t lastBlank = before.rfind(' ');
    if (lastBlank != std::string_view::npos) before.remove_prefix(lastBlank + 1);
    if (const std::size_t dash = before.find('-'); dash != std::string_view::npos) before = before.substr(0, dash);
    return ParseWhole(before);
}

std::vector<Duration> FindDurations(std::string_view text) {
    std::vector<Duration> found;
    for (const Unit& unit : UNITS)
        if (const int32_t amount = TimeForUnit(text, unit.word); amount >= 0) found.push_back({unit.kind, amount});
    return found;
}

}  // namespace ovf::step_durations
