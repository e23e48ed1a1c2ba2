/*
 * Starts programs for the tests and collects their stdout and exit status. Subprocess forks,
 * points the child's stdout at a pipe and reads the other end in ReadLine and Wait; reaped_
 * records that the status was collected, after which the pid is no longer signalled or waited for.
 * RunCommand goes through the shell instead.
 */
#include "tests/server/Subprocess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <stdexcept>

namespace ovf::server::testing {

Subprocess::Subprocess(const std::vector<std::string>& argv) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    execv(args[0], args.data());
    // Reached only if execv fails; _exit skips the exit handlers and stdio buffers copied from the
    // parent.
    _exit(127);
  }
  // The parent's write end must go, or reading would never reach the end of the output.
  close(pipeFds[1]);
  out_ = pipeFds[0];
}

Subprocess::~Subprocess() {
  if (!reaped_ && pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, &status_, 0);
  }
  if (out_ >= 0) close(out_);
}

std::string Subprocess::ReadLine() {
  std::string line;
  char c;
  while (read(out_, &c, 1) == 1) {
    if (c == '\n') break;
    line.push_back(c);
  }
  return line;
}

int Subprocess::Wait(std::string* output) {
  std::array<char, 4096> buffer;
  ssize_t count;
  // Drained before waiting, since a child blocked on a full pipe would never exit.
  while ((count = read(out_, buffer.data(), buffer.size())) > 0) {
    if (output) output->append(buffer.data(), static_cast<std::size_t>(count));
  }
  if (!reaped_) {
    waitpid(pid_, &status_, 0);
    reaped_ = true;
  }
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

void Subprocess::Signal(int signal) {
  if (!reaped_ && pid_ > 0) kill(pid_, signal);
}

std::string RunCommand(const std::string& command, int* status) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  std::array<char, 4096> buffer;
  std::size_t count;
  while ((count = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), count);
  int result = pclose(pipe);
  if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

bool HasProgram(const std::string& name) {
  int status = 0;
  RunCommand("command -v " + name + " >/dev/null 2>&1", &status);
  return status == 0;
}

}  // namespace ovf::server::testing
