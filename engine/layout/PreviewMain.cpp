// ovf-layout-preview PATH --size WxH [--scale N] --out FILE.png: draws a template headless;
// with --window instead of --out it shows the template in a window.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/layout/LayoutPreview.h"

// Returns 2 for a usage mistake, otherwise the result of the preview it runs. When both --window
// and --out are given, the window wins.
int main(int argc, char** argv) {
    std::string path, out;
    int width = 414, height = 736;
    float scale = 1;
    bool window = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the option's value and moves i past it, so the loop does not read the value as the
        // path. At the end of the arguments it gives an empty string.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--size") {
            // Both numbers must be read: "800x600" gives 2, while "800" gives 1 and ends here.
            if (std::sscanf(next().c_str(), "%dx%d", &width, &height) != 2) {
                std::fprintf(stderr, "--size takes WIDTHxHEIGHT\n");
                return 2;
            }
        } else if (arg == "--scale") {
            scale = std::strtof(next().c_str(), nullptr);
        } else if (arg == "--window") {
            window = true;
        } else if (arg == "--out") {
            out = next();
        } else if (path.empty()) {
            path = arg;
        }
    }
    if (window && !path.empty()) return engine::RunLayoutWindow(path, width, height);
    if (path.empty() || out.empty()) {
        std::fprintf(stderr, "usage: ovf-layout-preview PATH --size WxH [--scale N] (--out FILE.png | --window)\n");
        return 2;
    }
    return engine::RunLayoutPreview(path, width, height, scale, out);
}
