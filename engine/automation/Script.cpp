/*
 * Turns script text into calls on a Driver, one line at a time. RunScriptFile reads the file and
 * sets the output folder, RunScript walks the lines, SplitStep cuts each step into words, and
 * RunStep checks the arguments and picks the driver call. Bad arguments and failed steps both
 * travel as exceptions, which RunScript turns into a result with the line number. RunScriptFile
 * maps that result to a log message and an exit code.
 */
#include "engine/automation/Script.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/automation/Driver.h"

namespace engine {

namespace {

// The whole text has to be a number: from_chars stops at the first character it cannot use, so
// "12px" leaves end short of the text's end and is rejected. A leading space or plus sign is
// rejected as well.
double Number(const std::string& text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw DriverError("expected a number, found \"" + text + "\"");
    return value;
}

// The text after the first `skip` words: unquoted if it is one quoted word, else as it stands.
std::string Rest(const std::string& line, const std::vector<std::string>& words, std::size_t skip) {
    // Splitting loses the spacing between words, so the raw line is walked again with SplitStep's
    // quoting rules. For expect-text ./Title Two  words and a skip of 2, the walk stops after
    // ./Title and the text keeps both inner spaces.
    std::size_t at = 0;
    std::size_t seen = 0;
    // Walk past `skip` words of the raw line, minding quotes.
    while (seen < skip && at < line.size()) {
        while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
        bool quoted = at < line.size() && line[at] == '"';
        if (quoted) {
            ++at;
            while (at < line.size() && line[at] != '"') at += line[at] == '\\' ? 2 : 1;
            ++at;
        } else {
            while (at < line.size() && !std::isspace(static_cast<unsigned char>(line[at]))) ++at;
        }
        ++seen;
    }
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
    std::string rest = at < line.size() ? line.substr(at) : "";
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
    // With skip + 1 words the quoted one is all there is, so its unescaped form is used. For type
    // "a" "b" there are three words, and the raw text is returned with its quotes.
    if (!rest.empty() && rest.front() == '"' && words.size() == skip + 1) return words[skip];
    return rest;
}

void Expect(const std::vector<std::string>& words, std::size_t count, const char* usage) {
    if (words.size() != count) throw DriverError(std::string("expected \"") + usage + "\"");
}

void RunStep(Driver& d, const std::string& line, const std::vector<std::string>& w) {
    const std::string& step = w[0];
    if (step == "tap") {
        Expect(w, 2, "tap PATH");
        d.Tap(w[1]);
    } else if (step == "drag") {
        Expect(w, 4, "drag PATH DX DY");
        d.Drag(w[1], static_cast<float>(Number(w[2])), static_cast<float>(Number(w[3])));
    } else if (step == "type") {
        if (w.size() < 2) throw DriverError("expected \"type TEXT\"");
        d.Type(Rest(line, w, 1));
    } else if (step == "key") {
        Expect(w, 2, "key NAME");
        d.Key(w[1]);
    } else if (step == "back") {
        Expect(w, 1, "back");
        d.Back();
    } else if (step == "rotate") {
        Expect(w, 1, "rotate");
        d.Rotate();
    } else if (step == "pause") {
        Expect(w, 1, "pause");
        d.Pause();
    } else if (step == "resume") {
        Expect(w, 1, "resume");
        d.Resume();
    } else if (step == "wait") {
        Expect(w, 2, "wait SECONDS");
        d.Wait(Number(w[1]));
    } else if (step == "wait-for") {
        Expect(w, 3, "wait-for PATH SECONDS");
        d.WaitFor(w[1], Number(w[2]));
    } else if (step == "frames") {
        Expect(w, 2, "frames N");
        double n = Number(w[1]);
        // The cast cuts 2.5 to 2, which differs from n and is refused. One million is the largest
        // count accepted.
        if (n < 0 || n > 1e6 || n != static_cast<int>(n))
            throw DriverError("expected a whole number of frames, found \"" + w[1] + "\"");
        d.Frames(static_cast<int>(n));
    } else if (step == "screenshot") {
        Expect(w, 2, "screenshot NAME");
        d.Screenshot(w[1]);
    } else if (step == "dump") {
        Expect(w, 2, "dump NAME");
        d.Dump(w[1]);
    } else if (step == "choose-file") {
        if (w.size() < 2) throw DriverError("expected \"choose-file PATH\"");
        d.ChooseFile(Rest(line, w, 1));
    } else if (step == "cancel-file-chooser") {
        Expect(w, 1, "cancel-file-chooser");
        d.ChooseFile(std::nullopt);
    } else if (step == "expect-text") {
        // The text may be left out; Rest then returns an empty string, which is passed on as the
        // expected text.
        if (w.size() < 2) throw DriverError("expected \"expect-text PATH TEXT\"");
        d.ExpectText(w[1], Rest(line, w, 2));
    } else
        throw DriverError(
            "expected a step (tap, drag, type, key, back, rotate, pause, resume, wait, wait-for, frames, "
            "screenshot, dump, choose-file, cancel-file-chooser, expect-text), found \"" +
            step + "\"");
}

}  // namespace

std::vector<std::string> SplitStep(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // Inside quotes a backslash takes the next character literally, except that n and
                // t become a newline and a tab, so \" does not end the word. Outside quotes a
                // backslash is an ordinary character.
                if (c == '\\' && i < line.size()) {
                    char e = line[i++];
                    word += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                } else {
                    word += c;
                }
            }
            if (!closed) throw DriverError("expected a closing quote");
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
        }
        // An empty pair of quotes still counts as a word, so it can stand for an empty argument.
        words.push_back(std::move(word));
    }
    return words;
}

ScriptResult RunScript(Driver& driver, const std::string& scriptText) {
    std::istringstream in(scriptText);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number matches the line in the script.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        // An app that was asked to end (its close question confirmed, a quit signal) runs no more steps.
        if (driver.appEnded()) return {true, number, "the app ended", true};
        // Splitting happens inside the try so that an unclosed quote is reported with its line
        // number, like a failing step.
        try {
            std::vector<std::string> words = SplitStep(line);
            if (words.empty()) continue;
            RunStep(driver, line, words);
        } catch (const DriverError& e) {
            return {false, number, e.what()};
        } catch (const std::exception& e) {
            return {false, number, std::string("the step failed: ") + e.what()};
        }
    }
    // Also reached when the last step itself ended the app: no step was left to hold back, so
    // ended stays false.
    return {};
}

// Returns 2 when the file cannot be read, 1 when a step fails, and 0 when the script passes or the
// app ended early.
int RunScriptFile(Driver& driver, const std::string& file, const std::string& outFolder) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        spdlog::error("script {} cannot be read", file);
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    driver.outputFolder(outFolder);
    ScriptResult result = RunScript(driver, text.str());
    if (!result.ok) {
        spdlog::error("{}:{}: {}", file, result.line, result.message);
        return 1;
    }
    if (result.ended) {
        spdlog::info("script {} stopped at line {}: the app ended", file, result.line);
        return 0;
    }
    spdlog::info("script {} passed", file);
    return 0;
}

}  // namespace engine
