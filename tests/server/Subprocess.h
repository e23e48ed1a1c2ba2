#pragma once

#include <string>
#include <vector>

namespace ovf::server::testing {

// Runs a program with its stdout on a pipe; the program is ended (SIGTERM) and reaped with the
// object.
class Subprocess {
 public:
  explicit Subprocess(const std::vector<std::string>& argv);
  ~Subprocess();
  Subprocess(const Subprocess&) = delete;
  Subprocess& operator=(const Subprocess&) = delete;

  // The next line of its stdout (without the line break); empty at the end of the output.
  std::string ReadLine();
  // Everything until the program closes its stdout, then its exit status.
  int Wait(std::string* output = nullptr);
  // Sends the program a signal.
  void Signal(int signal);

 private:
  int pid_ = -1;
  int out_ = -1;
  bool reaped_ = false;
  int status_ = -1;
};

// Runs a command line through the shell and gives its stdout; the exit status goes to `status`.
std::string RunCommand(const std::string& command, int* status = nullptr);

bool HasProgram(const std::string& name);

}  // namespace ovf::server::testing
