/*
 * Holds the program's settings as texts under a fixed set of keys, filled from built-in defaults
 * and then from a TOML file, the environment and command-line overrides. One key table drives it
 * all: it decides which names are accepted, which values lose trailing slashes, which are masked
 * when printed, and the order of the output. Every source writes through Set, so the last one to
 * run wins. Problems are collected as messages rather than thrown, and loading carries on after
 * them. LoadConfiguration runs the whole sequence.
 */
#include "app/core/Configuration.h"

#include <toml++/toml.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ovf {

namespace {

// The paths the content service serves its parts under; the demo and the defaults derive every
// address from the service's base address with these. The player service answers at the base itself.
constexpr std::string_view INTERACTIVE_VIDEO_PATH = "/content/public/interactivevideo";
constexpr std::string_view WEBSITE_PATH = "/website";

std::string Join(std::string_view a, std::string_view b) {
    std::string joined(a);
    joined += b;
    return joined;
}

// Makes "base//" into "base", so that a path starting with a slash can be appended without
// doubling it. A value of slashes alone becomes empty.
std::string TrimTrailingSlashes(std::string value) {
    while (!value.empty() && value.back() == '/') value.pop_back();
    return value;
}

}  // namespace

// Each entry gives the name, whether it is secret, whether it is a base address, and the
// description. A key added here is at once accepted by every source and appears in both printed
// forms; without a default in the constructor it starts empty.
const std::vector<Configuration::Key>& Configuration::Keys() {
    static const std::vector<Key> keys = {
        {"host_url", false, true, "The content API's base address; the app asks for /qamapi/ovf/1.0.0/... below it."},
        {"interactive_video_host_url", false, true,
         "The interactive video store: one folder per video below it, holding data.json and its media."},
        {"tutorial_video_id", false, false, "The interactive video shown once before a viewer's first recipe video."},
        {"player_service_url", false, true,
         "The broadcasting platform's player service, which turns a video id into a web player's address."},
        {"kvq_player_api_key", true, false, "The player service's API key: 32 lower-case hexadecimal digits."},
        {"digest_user", false, false, "The user name for the content API's digest authentication."},
        {"digest_password", true, false, "The password for the content API's digest authentication."},
        {"share_app_url", false, false, "The page about the app that a shared recipe or photo links to."},
        {"app_url_android", false, false, "The app's store page, opened when the content API asks for a newer version."},
        {"upload_recipe_url", false, false, "The web page where viewers send in a photo of their bake."},
        {"privacy_url", false, false, "The privacy statement, opened from the settings screen."},
        {"terms_url", false, false, "The terms of use, opened from the settings screen."},
        {"website_url", false, true, "The programme's website."},
        {"tracker_site_id", false, false, "The audience tracker's site id: six digits."},
        {"ca_file", false, false,
         "A certificate authority file (PEM) trusted for HTTPS besides the system's; empty for none."},
        {"picture_max_side", false, false, "Pictures wider or taller than this many pixels are refused before decoding."},
        {"picture_max_pixels", false, false, "Pictures of more pixels than this are refused before decoding."},
        {"tracker_collector_url", false, false, "Where the audience tracker sends its page views and clicks."},
        {"push_url", false, true, "The editorial push service's base address."},
        {"push_app_id", false, false, "The app's application id (a GUID) at the editorial push service."},
    };
    return keys;
}

// Null means the name is unknown. The pointer stays valid for the whole run, since the table is a
// static that is never changed.
const Configuration::Key* Configuration::FindKey(std::string_view name) {
    for (const Key& key : Keys()) {
        if (key.name == name) return &key;
    }
    return nullptr;
}

// "host_url" becomes "OVENFEEST_HOST_URL". The cast to unsigned char is needed because toupper is
// undefined for negative values.
std::string Configuration::EnvironmentVariableName(std::string_view key) {
    std::string name = "OVENFEEST_";
    for (char c : key) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

Configuration::Configuration() {
    // Every key gets an entry before the first Set, which writes to the entry it finds without
    // checking that there is one. Keys given no value below, such as digest_user and ca_file, stay
    // empty.
    for (const Key& key : Keys()) values_.emplace(std::string(key.name), std::string());
    UseContentService(DEFAULT_CONTENT_SERVICE_URL);
    // The player service's key is 32 lower-case hexadecimal digits; this example value is what the
    // content service accepts unless it is told otherwise.
    Set("kvq_player_api_key", "7eb39d3177e4ff45015098c0f6afbc28");
    // The tutorial of the content service's sample catalogue.
    Set("tutorial_video_id", "7b1e4c2a-9d3f-4e8b-a6c5-0f2d8e91b3a7");
    Set("tracker_site_id", "100100");
    // The editorial push service's application (a GUID); the content service's push channel takes any.
    Set("push_app_id", "3f6b2a1c-8d4e-4f7a-9b2c-5e1d0a7c6b94");
    // Pictures above these are refused from their header, before decoding (a picture bomb).
    Set("picture_max_side", "8192");
    Set("picture_max_pixels", "40000000");
}

// Throws for a name outside the table, so a misspelt key in the code shows at once instead of
// reading as empty. The reference is to the stored text and shows later changes by Set.
const std::string& Configuration::Get(std::string_view key) const {
    auto found = values_.find(key);
    if (found == values_.end()) throw std::out_of_range("Unknown configuration key " + std::string(key));
    return found->second;
}

// Returns false and changes nothing for an unknown key; the callers turn that into a message where
// one is wanted. The text itself is not checked, so a number or an address is taken as given.
bool Configuration::Set(std::string_view key, std::string value) {
    const Key* known = FindKey(key);
    if (known == nullptr) return false;
    if (known->baseAddress) value = TrimTrailingSlashes(std::move(value));
    values_.find(key)->second = std::move(value);
    return true;
}

// Overwrites all the addresses derived from the base, so individual addresses have to be set after
// this call to last. The reverse does not hold: setting host_url alone, from a file for instance,
// leaves the other addresses where they were.
void Configuration::UseContentService(std::string_view baseUrl) {
    const std::string base = TrimTrailingSlashes(std::string(baseUrl));
    const std::string website = Join(base, WEBSITE_PATH);
    Set("host_url", base);
    Set("interactive_video_host_url", Join(base, INTERACTIVE_VIDEO_PATH));
    Set("player_service_url", base);
    Set("website_url", website);
    Set("share_app_url", Join(website, "/app"));
    Set("app_url_android", Join(website, "/app/android"));
    Set("upload_recipe_url", Join(website, "/index.php?id=46975"));
    Set("privacy_url", Join(website, "/privacy"));
    Set("terms_url", Join(website, "/voorwaarden"));
    Set("tracker_collector_url", Join(base, "/collect"));
    Set("push_url", base);
}

void Configuration::UseContentServiceCredentials(std::string user, std::string password, std::string playerApiKey) {
    Set("digest_user", std::move(user));
    Set("digest_password", std::move(password));
    Set("kvq_player_api_key", std::move(playerApiKey));
}

std::vector<std::string> Configuration::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {"Cannot read configuration file " + file.string()};
    std::ostringstream text;
    text << in.rdbuf();
    return LoadToml(text.str(), file.string());
}

// A syntax error is reported before any key is applied, so such a file changes nothing. Once it
// parses, an unknown key or a value of the wrong type costs only that entry and the rest still
// take effect.
std::vector<std::string> Configuration::LoadToml(std::string_view text, std::string_view sourceName) {
    std::vector<std::string> problems;
    toml::table table;
    try {
        table = toml::parse(text, sourceName);
    } catch (const toml::parse_error& error) {
        std::ostringstream message;
        message << "Configuration file " << sourceName << " is not valid TOML (line "
                << error.source().begin.line << "): " << error.description();
        problems.push_back(message.str());
        return problems;
    }
    for (const auto& [name, node] : table) {
        const std::string key(name.str());
        if (FindKey(key) == nullptr) {
            problems.push_back("Unknown configuration key " + key + " in " + std::string(sourceName));
            continue;
        }
        // Texts are taken as they are and integers turned to decimal, so picture_max_side = 4096
        // is stored as "4096". Booleans, fractions, arrays and tables are reported and the earlier
        // value stays.
        if (const auto* text = node.as_string()) {
            Set(key, text->get());
        } else if (const auto* number = node.as_integer()) {
            // A site id is naturally written as a number; every value is kept as text.
            Set(key, std::to_string(number->get()));
        } else {
            problems.push_back("Configuration key " + key + " in " + std::string(sourceName) +
                               " must be a text");
        }
    }
    return problems;
}

// A variable that is set but empty still counts and empties the key; only an absent one leaves the
// earlier value. Without a reader nothing is changed.
void Configuration::LoadEnvironment(const EnvironmentReader& getenv) {
    if (!getenv) return;
    for (const Key& key : Keys()) {
        const std::string variable = EnvironmentVariableName(key.name);
        if (const char* value = getenv(variable.c_str())) Set(key.name, value);
    }
}

std::vector<std::string> Configuration::LoadOverrides(
    const std::vector<std::pair<std::string, std::string>>& values) {
    std::vector<std::string> problems;
    // Applied in the order given, so the later of two values for one key wins.
    for (const auto& [key, value] : values) {
        if (!Set(key, value)) problems.push_back("Unknown configuration key " + key + " on the command line");
    }
    return problems;
}

// Splits at the first equals sign only, so "terms_url=page?id=5" gives the value "page?id=5".
// "key=" gives an empty value, while "=value" and a text without the sign give nothing.
std::optional<std::pair<std::string, std::string>> Configuration::ParseAssignment(std::string_view text) {
    const auto equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0) return std::nullopt;
    return std::pair{std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

// An empty secret is shown as empty, which lets a reader tell a missing secret from a hidden one.
std::string Configuration::ShownValue(const Key& key) const {
    const std::string& value = Get(key.name);
    return key.secret && !value.empty() ? "***" : value;
}

std::string Configuration::ToString() const {
    std::string out;
    for (const Key& key : Keys()) {
        out += key.name;
        out += " = ";
        out += ShownValue(key);
        out += '\n';
    }
    return out;
}

std::string Configuration::ToToml() const {
    // A freshly built configuration supplies the built-in values to compare with.
    const Configuration defaults;
    // Always a basic string in double quotes, escaped where needed.
    auto quoted = [](const std::string& text) {
        std::ostringstream out;
        out << toml::toml_formatter(toml::value<std::string>(text), toml::format_flags::none);
        return out.str();
    };
    std::string out =
        "# Ovenfeest's configuration: $XDG_CONFIG_HOME/ovenfeest/ovenfeest.toml, or the file given with\n"
        "# --config. OVENFEEST_<KEY> environment variables and --set key=value override it. A line that\n"
        "# is a comment holds the built-in default; take out its \"# \" to change the value. Secrets read \"***\".\n";
    for (const Key& key : Keys()) {
        const std::string shown = ShownValue(key);
        out += "\n# ";
        out += key.description;
        if (key.secret) out += " A secret.";
        out += "\n";
        // Compares the real values, not the shown ones: two different secrets both read "***" and
        // would look unchanged.
        if (Get(key.name) == defaults.Get(key.name)) out += "# ";
        out += key.name;
        out += " = ";
        out += quoted(shown);
        out += '\n';
    }
    return out;
}

// An empty XDG_CONFIG_HOME counts as unset and falls back to .config under HOME. With neither
// usable the path is empty, which the caller takes as no default file.
std::filesystem::path DefaultConfigurationFile(const Configuration::EnvironmentReader& getenv) {
    if (!getenv) return {};
    const char* configHome = getenv("XDG_CONFIG_HOME");
    std::filesystem::path folder;
    if (configHome != nullptr && *configHome != '\0') {
        folder = configHome;
    } else if (const char* home = getenv("HOME"); home != nullptr && *home != '\0') {
        folder = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return folder / "ovenfeest" / "ovenfeest.toml";
}

LoadedConfiguration LoadConfiguration(const ConfigurationSources& sources) {
    LoadedConfiguration loaded;
    const Configuration::EnvironmentReader getenv =
        sources.getenv ? sources.getenv
                       : Configuration::EnvironmentReader([](const char* name) { return std::getenv(name); });
    auto report = [&loaded](std::vector<std::string> problems) {
        for (auto& problem : problems) loaded.problems.push_back(std::move(problem));
    };
    // A file named by the caller must be readable, or a problem is reported. The default one may
    // be absent without a message, and the error code keeps a failing existence check from
    // throwing.
    if (sources.configFile) {
        report(loaded.configuration.LoadFile(*sources.configFile));
    } else if (const auto file = DefaultConfigurationFile(getenv); !file.empty()) {
        std::error_code error;
        if (std::filesystem::exists(file, error)) report(loaded.configuration.LoadFile(file));
    }
    // The order sets the precedence: the environment replaces values from the file, and the
    // overrides replace both.
    loaded.configuration.LoadEnvironment(getenv);
    report(loaded.configuration.LoadOverrides(sources.overrides));
    return loaded;
}

}  // namespace ovf
