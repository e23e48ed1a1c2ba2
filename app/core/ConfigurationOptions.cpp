/*
 * Binds two command-line options to members and, once CLI11 has parsed, turns them into
 * configuration sources. AddTo must run before the parse and Sources after it, on the same object,
 * because the parse writes into the members that AddTo bound.
 */
#include "app/core/ConfigurationOptions.h"

namespace ovf {

void ConfigurationOptions::AddTo(CLI::App& app) {
    app.add_option("--config", configFile_,
                   "configuration file (default $XDG_CONFIG_HOME/ovenfeest/ovenfeest.toml)");
    // By default a vector option takes further words after its first value; here one --set takes
    // one value, so an argument after it is not swallowed.
    app.add_option("--set", assignments_, "override one configuration value: --set host_url=https://...")
        ->type_name("KEY=VALUE")
        ->allow_extra_args(false);
}

ConfigurationSources ConfigurationOptions::Sources(std::vector<std::string>& problems) const {
    ConfigurationSources sources;
    // An empty path counts as no --config, so the optional stays unset and a missing default file
    // is not reported.
    if (!configFile_.empty()) sources.configFile = configFile_;
    for (const std::string& assignment : assignments_) {
        if (auto parsed = Configuration::ParseAssignment(assignment)) {
            sources.overrides.push_back(std::move(*parsed));
        } else {
            // The text itself is not repeated: it may be a secret typed without its key.
            problems.push_back("Ignored a --set that is not of the form KEY=VALUE");
        }
    }
    return sources;
}

}  // namespace ovf
