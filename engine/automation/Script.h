#pragma once

#include <string>
#include <vector>

namespace engine {

class Driver;

struct ScriptResult {
    bool ok = true;
    int line = 0;         // the failing step's line
    std::string message;  // what was expected and what was found
    bool ended = false;   // the app was asked to end before the last step; line is the first not run
};

// Runs a script of steps, one a line ("#" starts a comment):
//   tap PATH | drag PATH DX DY | type TEXT | key NAME | back | rotate | pause | resume |
//   wait SECONDS | frames N | screenshot NAME | dump NAME | choose-file PATH | cancel-file-chooser |
//   expect-text PATH TEXT
// Arguments with spaces are written in double quotes ("Item 0", "Appeltaart met \"kaneel\""); TEXT may
// also be the rest of the line as it stands. The first failing step stops the run.
ScriptResult RunScript(Driver& driver, const std::string& scriptText);
// Reads FILE, runs it with DIR as the output folder, logs the outcome; returns the process's exit code
// (0 when every step passed).
int RunScriptFile(Driver& driver, const std::string& file, const std::string& outFolder);

// The words of a step, quotes removed (exposed for tests).
std::vector<std::string> SplitStep(const std::string& line);

}  // namespace engine
