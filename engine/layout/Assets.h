#pragma once

#include <string>

namespace engine {

// Where the shipped assets live: the folder holding scenes/, Resources/ and theme.xml. It defaults
// to assets/ in the program's shipped data (Paths::shippedDataPath).
struct Assets {
    static std::string root();
    static void root(std::string folder);
    static std::string Path(const std::string& relative) { return root() + "/" + relative; }
};

}  // namespace engine
