#pragma once

#include <string>

namespace ovf::test {

// Every test process keeps its settings store in a folder of its own, so tests can run side by side.
// The folder is chosen before anything opens the store and removed when the process ends.
const std::string& TempDataDir();

// Empties the app's settings store (opened in TempDataDir()).
void ClearPrefs();

}  // namespace ovf::test
