/*
 * Turns recipe HTML into plain step strings. ParsePreparationSteps cuts the text at the list item
 * borders and sends each piece through ReplaceSpecialTags, RemoveTags and
 * ReplaceSpecialCharacters, in that order. ShownStep is a separate pass for display, which the
 * parser does not apply. The functions share no state.
 */
#include "app/screens/StepMarkup.h"

namespace ovf::step_markup {

std::string ShownStep(std::string_view step) {
    std::string shown;
    shown.reserve(step.size());
    bool blankPending = false;
    for (const char c : step) {
        if (c == ' ') {
            // A blank is only noted here and written before the next other character, so blanks at
            // the end never get out; while shown is empty nothing is noted, which drops those at
            // the start.
            blankPending = !shown.empty();
            continue;
        }
        if (blankPending) shown.push_back(' ');
        blankPending = false;
        shown.push_back(c);
    }
    return shown;
}

std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with) {
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    // An empty what would be found again and again without from moving on, so the loop is skipped
    // for it and the text comes back unchanged.
    for (std::size_t at = text.find(what); !what.empty() && at != std::string_view::npos; at = text.find(what, from)) {
        out.append(text.substr(from, at - from));
        out.append(with);
        from = at + what.size();
    }
    out.append(text.substr(from));
    return out;
}

std::string ReplaceSpecialTags(std::string_view text) {
    return ReplaceAll(ReplaceAll(ReplaceAll(text, "</p>", " "), "</br>", " "), "<br>", " ");
}

// Removing the first tag never puts a "<" before the next one (the text before it had none), so one
// pass from left to right gives what repeated removal from the start would.
std::string RemoveTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    while (true) {
        const std::size_t open = text.find('<', from);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos) break;
        out.append(text.substr(from, open - from));
        from = close + 1;
    }
    out.append(text.substr(from));
    return out;
}

std::string ReplaceSpecialCharacters(std::string_view text) {
    std::string s = ReplaceAll(text, "\n", " ");
    s = ReplaceAll(s, "\r", " ");
    s = ReplaceAll(s, "&quot;", "\"");
    s = ReplaceAll(s, "&nbsp;", " ");
    return ReplaceAll(s, "&amp;", "&");
}

std::vector<std::string> ParsePreparationSteps(std::string_view preparation) {
    static constexpr std::string_view STEP_SEPARATOR = "</li><li>";
    std::vector<std::string> steps;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = preparation.find(STEP_SEPARATOR, from);
        const std::string_view piece = preparation.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
        // Break tags must become blanks before RemoveTags, which would drop them without a gap:
        // "Mix</p>Bake" gives "Mix Bake", not "MixBake".
        steps.push_back(ReplaceSpecialCharacters(RemoveTags(ReplaceSpecialTags(piece))));
        // The last piece is stored before leaving, so even an empty text gives one step.
        if (at == std::string_view::npos) break;
        from = at + STEP_SEPARATOR.size();
    }
    return steps;
}

}  // namespace ovf::step_markup
