#pragma once

#include "app/core/Configuration.h"

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace ovf {

// The configuration's command-line options, for the app's main: --config FILE and any number of
// --set key=value. After parsing, Sources() turns them into what LoadConfiguration reads.
class ConfigurationOptions {
  public:
    void AddTo(CLI::App& app);

    // The sources as given on the command line, with the process environment. A --set without "=" is
    // reported in problems and left out.
    ConfigurationSources Sources(std::vector<std::string>& problems) const;

  private:
    std::string configFile_;
    std::vector<std::string> assignments_;
};

}  // namespace ovf
