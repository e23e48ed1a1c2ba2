#pragma once

namespace ovf {

// The whole program behind ovenfeest's main: reads the command line and the configuration, starts the
// built-in content service for --demo, loads the start-up scene and runs it in a window, or headless
// (--headless), optionally driven by a script (--script FILE --out DIR). --layout-preview PATH draws one
// template to a picture instead. Returns the process's exit code.
int RunApp(int argc, char** argv);

}  // namespace ovf
