#pragma once

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace engine {

// Starting desktop programs without a shell: the program is looked up on PATH and gets the argument
// vector exactly as given, so no argument is ever read as more than one, or as a command.

// Starts the program and reaps it in the background. Returns false when it could not be started.
bool SpawnDetached(const std::vector<std::string>& argv);

// What a program that ran to its end wrote on its standard output, and how it ended.
struct ProgramResult {
    bool started = false;
    int exitCode = -1;  // -1 when it was ended by a signal
    std::string output;
};

// Runs the program to its end and collects its standard output (blocks: not on the main thread).
// `started`, when given, hears the child's id as soon as it runs, so another thread can end it.
ProgramResult RunAndCapture(const std::vector<std::string>& argv, const std::function<void(pid_t)>& started = {});

// The program's full path on PATH, if it is there and can be run.
std::optional<std::string> FindOnPath(const std::string& program);

}  // namespace engine
