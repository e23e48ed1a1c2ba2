#include "process_pool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

extern char** environ;

namespace ovf::tools {

namespace {

// Starts one job with its standard input on /dev/null, so that a program waiting for input cannot hang
// the build. Returns the process id, or -1 with `error` set.
pid_t Start(const Job& job, std::string& error) {
  std::vector<char*> argv;
  for (const std::string& a : job.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    error = job.name + ": cannot start " + job.argv[0] + ": " + std::strerror(rc);
    return -1;
  }
  return pid;
}

}  // namespace

std::vector<std::string> RunJobs(const std::vector<Job>& jobs, unsigned parallel) {
  std::vector<std::string> failures;
  if (parallel == 0) parallel = 1;
  std::map<pid_t, const Job*> running;
  std::size_t next = 0;
  while (next < jobs.size() || !running.empty()) {
    while (next < jobs.size() && running.size() < parallel) {
      const Job& job = jobs[next++];
      if (job.argv.empty()) {
        failures.push_back(job.name + ": nothing to run");
        continue;
      }
      std::string error;
      pid_t pid = Start(job, error);
      if (pid < 0) failures.push_back(error);
      else running[pid] = &job;
    }
    if (running.empty()) continue;
    int status = 0;
    pid_t done = waitpid(-1, &status, 0);
    if (done < 0) {
      if (errno == EINTR) continue;
      // No child left to wait for: whatever was still listed as running is lost.
      for (auto& [pid, job] : running) failures.push_back(job->name + ": lost track of the process");
      running.clear();
      continue;
    }
    auto it = running.find(done);
    if (it == running.end()) continue;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      failures.push_back(it->second->name + ": " + it->second->argv[0] + " failed (status " +
                         std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
    running.erase(it);
  }
  return failures;
}

}  // namespace ovf::tools
