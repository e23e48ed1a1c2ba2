#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ovf::step_markup {

// The preparation of a recipe part is HTML from the editors' system. It becomes plain steps: split at
// every "</li><li>" (empty pieces stay, so a step may be empty), then each piece has its line breaks
// and paragraph ends turned into blanks, its tags taken out and its few entities decoded. Steps are not
// trimmed. Every function here runs in time linear in its input.
std::vector<std::string> ParsePreparationSteps(std::string_view preparation);

// "</p>", then "</br>", then "<br>" become a blank each.
std::string ReplaceSpecialTags(std::string_view text);
// Takes out every run from a "<" through the first ">" after it. A ">" before the first "<" stays; a
// "<" with no ">" after it ends the removal, and it and what follows stay.
std::string RemoveTags(std::string_view text);
// In this order: "\n" and "\r" become blanks, "&quot;" a quote, "&nbsp;" a blank, "&amp;" an
// ampersand. "&amp;" goes last, so "&amp;nbsp;" becomes "&nbsp;" and is not decoded twice.
std::string ReplaceSpecialCharacters(std::string_view text);

// The step as its label shows it: without the blanks the markup left at its start and end, and with a
// run of blanks inside as one (a paragraph and a list item joined leave several; a reader would see a
// stray indent or a gap). The durations are found in the step itself.
std::string ShownStep(std::string_view step);

// Every occurrence of what by with, left to right, without looking at what was put in.
std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with);

}  // namespace ovf::step_markup
