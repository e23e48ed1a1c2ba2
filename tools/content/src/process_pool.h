#pragma once
// Runs external programs (each an argument vector, never a shell line), several at once.

#include <string>
#include <vector>

namespace ovf::tools {

struct Job {
  std::string name;               // what the job makes, for messages
  std::vector<std::string> argv;  // argv[0] is looked up on PATH unless it holds a "/"
};

// Runs every job with at most `parallel` running at a time and waits for all of them. Returns one
// message per job that could not start or did not exit with status 0.
std::vector<std::string> RunJobs(const std::vector<Job>& jobs, unsigned parallel);

}  // namespace ovf::tools
