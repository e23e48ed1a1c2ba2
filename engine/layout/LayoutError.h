#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A mistake in a layout or theme file; the message starts with "file:line: ".
class LayoutError : public std::runtime_error {
public:
    LayoutError(const std::string& file, int line, const std::string& message)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + message), file_(file), line_(line) {}
    const std::string& file() const { return file_; }
    int line() const { return line_; }

private:
    std::string file_;
    int line_;
};

}  // namespace engine
