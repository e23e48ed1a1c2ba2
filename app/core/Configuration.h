#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ovf {

// The deployment values of one installation: where the content API, the interactive video store and
// the player service live, the credentials they want, and the web pages the app links to. Values come
// in layers, each overriding the one before: the built-in defaults (the content service on this
// machine), the configuration file, OVENFEEST_* environment variables, and command-line options.
//
// Every value is text. Secrets (the player service key, the digest password) are kept like any other
// value but never leave through ToString, which is what logs use.
class Configuration {
  public:
    // One known key: its name in the file and on the command line ("host_url"), whether it is a secret,
    // whether it is a base address that must not end in "/", and what it is for (one sentence).
    struct Key {
        std::string_view name;
        bool secret = false;
        bool baseAddress = false;
        std::string_view description;
    };

    // Reads an environment variable; returns nullptr when it is not set.
    using EnvironmentReader = std::function<const char*(const char*)>;

    // The address the content service listens on when nobody says otherwise.
    static constexpr std::string_view DEFAULT_CONTENT_SERVICE_URL = "http://127.0.0.1:8080";

    // All values at their defaults, pointing at a content service at DEFAULT_CONTENT_SERVICE_URL.
    Configuration();

    static const std::vector<Key>& Keys();
    static const Key* FindKey(std::string_view name);
    // "host_url" -> "OVENFEEST_HOST_URL".
    static std::string EnvironmentVariableName(std::string_view key);

    // The value of a known key; an unknown key is a programming error and throws std::out_of_range.
    const std::string& Get(std::string_view key) const;
    // Sets a known key and returns true; an unknown key changes nothing and returns false. Base
    // addresses lose any trailing "/", because the app appends paths that begin with one.
    bool Set(std::string_view key, std::string value);

    // Points every address at a content service whose base address is baseUrl (the demo does this
    // once it knows its loopback port). Credentials and the other values stay as they are.
    void UseContentService(std::string_view baseUrl);
    // The digest user and password and the player service's key of that service: the demo's own
    // service knows no others, whatever the configuration file says.
    void UseContentServiceCredentials(std::string user, std::string password, std::string playerApiKey);

    // The layers. Each returns the problems it met (unreadable file, unknown key, wrong type); a
    // problem never stops the rest of the layer from applying.
    std::vector<std::string> LoadFile(const std::filesystem::path& file);
    std::vector<std::string> LoadToml(std::string_view text, std::string_view sourceName);
    void LoadEnvironment(const EnvironmentReader& getenv);
    std::vector<std::string> LoadOverrides(const std::vector<std::pair<std::string, std::string>>& values);

    // "key=value" -> {key, value}; nothing when there is no "=" or the key is empty.
    static std::optional<std::pair<std::string, std::string>> ParseAssignment(std::string_view text);

    // "key = value" lines in key order, secrets that are set shown as "***".
    std::string ToString() const;

    // The configuration as a file of the form LoadToml reads, every key with its description and its
    // built-in default above it. A value at its default is written as a comment, so that the text of
    // the defaults alone is an example file that changes nothing until a line is taken in. Secrets
    // that are set are written "***", whatever they are.
    std::string ToToml() const;

  private:
    // The value as logs and printouts show it: a secret that is set as "***".
    std::string ShownValue(const Key& key) const;

    std::map<std::string, std::string, std::less<>> values_;
};

// Where the configuration comes from, as the app's command line gathered it.
struct ConfigurationSources {
    // --config FILE; when absent the default file is read if it exists.
    std::optional<std::filesystem::path> configFile;
    // --set key=value options and any dedicated options, in command-line order.
    std::vector<std::pair<std::string, std::string>> overrides;
    // The process environment unless a test gives its own.
    Configuration::EnvironmentReader getenv;
};

struct LoadedConfiguration {
    Configuration configuration;
    std::vector<std::string> problems;
};

// $XDG_CONFIG_HOME/ovenfeest/ovenfeest.toml, else ~/.config/ovenfeest/ovenfeest.toml; empty when
// neither variable is set.
std::filesystem::path DefaultConfigurationFile(const Configuration::EnvironmentReader& getenv);

// Defaults < file < environment < command line. A missing default file is not a problem; a missing
// file named with --config is.
LoadedConfiguration LoadConfiguration(const ConfigurationSources& sources);

}  // namespace ovf
