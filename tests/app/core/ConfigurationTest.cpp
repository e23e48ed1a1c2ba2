/*
 * Checks how settings get their values and how they are printed. Some tests work on a bare
 * Configuration: its defaults, its setters, the parsing of "key=value" and the two printouts.
 * Others write real files into a temporary folder and pass them to LoadConfiguration with a map in
 * place of the environment, to see which source wins. Problems come back as a list of texts beside
 * a configuration that is still usable. The last test goes one step earlier and turns a command
 * line into the ConfigurationSources that LoadConfiguration takes.
 */
#include "app/core/Configuration.h"

#include "app/core/ConfigurationOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace ovf {
namespace {

// An environment made of a map, so tests never touch the process environment.
struct FakeEnvironment {
    // Keyed by the full variable name, prefix included, such as OVENFEEST_HOST_URL.
    std::map<std::string, std::string> variables;

    // The reader captures this object, so the FakeEnvironment must outlive it and every
    // ConfigurationSources that holds it. As with getenv, an unset variable gives nullptr while
    // one set to nothing gives "". The pointer leads into the map's own string and lasts until
    // that entry changes.
    Configuration::EnvironmentReader Reader() const {
        return [this](const char* name) -> const char* {
            auto found = variables.find(name);
            return found == variables.end() ? nullptr : found->second.c_str();
        };
    }
};

// Gives each test a fresh folder that is removed with all its content afterwards, so no file of
// one test can be read by another.
class ConfigurationFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place with a unique ending, so it needs a writable
        // buffer; folder_ is taken from that buffer after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "ovf-config-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // The name may contain folders, as in "xdg/ovenfeest/ovenfeest.toml"; these are created first
    // because ofstream does not create them. Writing the same name again replaces the text.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const auto file = folder_ / name;
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps line breaks as given. The temporary stream closes at the end of this
        // statement, so the text is in the file before the path is returned.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    std::filesystem::path folder_;
};

TEST(ConfigurationTest, DefaultsPointAtTheLocalContentService) {
    const Configuration configuration;
    const std::string base(Configuration::DEFAULT_CONTENT_SERVICE_URL);
    EXPECT_EQ(configuration.Get("host_url"), base);
    EXPECT_EQ(configuration.Get("interactive_video_host_url"), base + "/content/public/interactivevideo");
    EXPECT_EQ(configuration.Get("kvq_player_api_key"), "7eb39d3177e4ff45015098c0f6afbc28");
    EXPECT_EQ(configuration.Get("digest_user"), "");
    EXPECT_EQ(configuration.Get("digest_password"), "");
    EXPECT_EQ(configuration.Get("player_service_url"), base);
    for (const auto* key : {"share_app_url", "app_url_android", "upload_recipe_url", "privacy_url",
                            "terms_url", "website_url"}) {
        // rfind with position 0 can match only at the very start, so this means "begins with the
        // base address and a slash".
        EXPECT_EQ(configuration.Get(key).rfind(base + "/", 0), 0u) << key;
    }
    // An unknown key throws instead of giving an empty text, which is a valid value for keys such
    // as digest_user.
    EXPECT_THROW(configuration.Get("no_such_key"), std::out_of_range);
}

TEST(ConfigurationTest, UseContentServiceMovesEveryAddressButKeepsCredentials) {
    Configuration configuration;
    configuration.Set("digest_user", "bakker");
    configuration.Set("digest_password", "geheim");
    // Given with a trailing slash on purpose: host_url is expected without it below, and a doubled
    // slash must not get into the addresses built from it.
    configuration.UseContentService("http://127.0.0.1:40123/");
    for (const auto& key : Configuration::Keys()) {
        const std::string& value = configuration.Get(key.name);
        // The keys are told apart by value: whatever begins with "http" must have moved to the new
        // base, and the rest, such as user names, is passed over here.
        if (value.rfind("http", 0) == 0) {
            EXPECT_EQ(value.rfind("http://127.0.0.1:40123", 0), 0u) << key.name;
        }
    }
    EXPECT_EQ(configuration.Get("host_url"), "http://127.0.0.1:40123");
    EXPECT_EQ(configuration.Get("digest_user"), "bakker");
    EXPECT_EQ(configuration.Get("digest_password"), "geheim");
}

// The first "=" splits key from value, so "digest_password=a=b" gives the value "a=b". An empty
// value is accepted, as it is the way to clear a setting; an empty key or a text without "=" is
// refused.
TEST(ConfigurationTest, ParseAssignment) {
    struct Case {
        const char* text;
        bool parses;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"host_url=https://a.example", true, "host_url", "https://a.example"},
        {"digest_password=a=b", true, "digest_password", "a=b"},
        {"digest_user=", true, "digest_user", ""},
        {"=value", false, "", ""},
        {"novalue", false, "", ""},
    };
    for (const Case& c : cases) {
        const auto parsed = Configuration::ParseAssignment(c.text);
        // An ASSERT, so that past this line parsed holds a value exactly when the row expects one.
        ASSERT_EQ(parsed.has_value(), c.parses) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->first, c.key);
            EXPECT_EQ(parsed->second, c.value);
        }
    }
}

TEST(ConfigurationTest, BaseAddressesLoseTrailingSlashes) {
    Configuration configuration;
    // Two slashes, to show that all of them go and not just the last.
    configuration.Set("host_url", "https://api.example//");
    EXPECT_EQ(configuration.Get("host_url"), "https://api.example");
    // Other values are kept exactly as given.
    configuration.Set("privacy_url", "https://www.example/privacy/");
    EXPECT_EQ(configuration.Get("privacy_url"), "https://www.example/privacy/");
}

TEST(ConfigurationTest, ToStringHidesSecretsThatAreSet) {
    Configuration configuration;
    configuration.Set("digest_password", "s3cr3t-pass");
    configuration.Set("kvq_player_api_key", "0123456789abcdef0123456789abcdef");
    configuration.Set("digest_user", "bakker");
    const std::string text = configuration.ToString();
    EXPECT_EQ(text.find("s3cr3t-pass"), std::string::npos);
    // Looks for the first half of the key alone, so a printout that shortened the secret instead
    // of hiding it would fail too.
    EXPECT_EQ(text.find("0123456789abcdef"), std::string::npos);
    // The line break right after the stars makes sure that nothing of the value follows them.
    EXPECT_NE(text.find("digest_password = ***\n"), std::string::npos);
    EXPECT_NE(text.find("kvq_player_api_key = ***\n"), std::string::npos);
    EXPECT_NE(text.find("digest_user = bakker\n"), std::string::npos);

    // An empty secret shows as empty, so a log tells a missing password from a set one.
    EXPECT_NE(Configuration().ToString().find("digest_password = \n"), std::string::npos);
}

// The printout is a configuration file: what was set reads back as it was (quotes, backslashes, line
// breaks and accents included), defaults are comments, secrets are *** whatever they are.
TEST(ConfigurationTest, ToTomlReadsBackAsTheConfigurationInForce) {
    Configuration configuration;
    // Each of these characters needs care in a TOML string: the quote and the line break would end
    // it early if written bare, and the backslash would start an escape.
    configuration.Set("digest_user", "bakker \"Jan\" \\ de Vries\nregel twee, crème brûlée");
    configuration.Set("host_url", "https://api.example");
    configuration.Set("digest_password", "s3cr3t-pass");
    const std::string text = configuration.ToToml();
    EXPECT_EQ(text.find("s3cr3t-pass"), std::string::npos);
    // The line break in front shows that the line is live and not a comment, because this value
    // was set. The tracker id below was left alone, so its line starts with "# ".
    EXPECT_NE(text.find("\ndigest_password = \"***\"\n"), std::string::npos);
    EXPECT_NE(text.find("\n# tracker_site_id = \"100100\"\n"), std::string::npos);
    for (const Configuration::Key& key : Configuration::Keys())
        EXPECT_NE(text.find("# " + std::string(key.description)), std::string::npos) << key.name;

    Configuration read;
    // LoadToml returns its problems, so an empty result means that every live line was understood.
    EXPECT_TRUE(read.LoadToml(text, "printout").empty());
    EXPECT_EQ(read.Get("digest_user"), configuration.Get("digest_user"));
    EXPECT_EQ(read.Get("host_url"), "https://api.example");
    // Secrets do not survive the round trip: the stars are read back as the password itself. A
    // printout used as a configuration file needs its secrets filled in again.
    EXPECT_EQ(read.Get("digest_password"), "***");
    // What was left at its default stays so: a comment sets nothing.
    EXPECT_EQ(read.Get("interactive_video_host_url"), Configuration().Get("interactive_video_host_url"));
}

// With every default's line taken in, the file sets each value to what it already was.
TEST(ConfigurationTest, ToTomlOfTheDefaultsNamesEveryDefault) {
    const Configuration defaults;
    std::string text = defaults.ToToml();
    for (const Configuration::Key& key : Configuration::Keys()) {
        // The leading line break ties the match to the start of a line, so a key named inside a
        // description is not taken for its setting.
        const std::string line = "\n# " + std::string(key.name) + " = ";
        const auto at = text.find(line);
        ASSERT_NE(at, std::string::npos) << key.name;
        // Removes "# " but keeps the line break before it: "\n# host_url = " becomes "\nhost_url =
        // ".
        text.erase(at + 1, 2);
    }
    Configuration read;
    // Starts from a value that is not the default. Without it, a LoadToml that did nothing would
    // pass as well, since a new Configuration already holds every default.
    read.Set("tracker_site_id", "999999");
    EXPECT_TRUE(read.LoadToml(text, "example").empty());
    for (const Configuration::Key& key : Configuration::Keys()) {
        // A secret with a non-empty default is printed as stars and cannot match after reading, so
        // it is left out. An empty secret is printed as empty and can be compared.
        if (!key.secret || defaults.Get(key.name).empty()) {
            EXPECT_EQ(read.Get(key.name), defaults.Get(key.name)) << key.name;
        }
    }
}

// Each later source overrides only the keys it names. host_url is given by all three and ends as
// the command line's; digest_user is in the file and the environment and ends as "env-user";
// digest_password is in the file alone and stays "file-pass".
TEST_F(ConfigurationFileTest, FileThenEnvironmentThenCommandLine) {
    const auto file = Write("ovenfeest.toml",
                            "host_url = \"https://file.example\"\n"
                            "digest_user = \"file-user\"\n"
                            "digest_password = \"file-pass\"\n"
                            "website_url = \"https://site.file.example\"\n"
                            "tracker_site_id = 654321\n");
    // The last variable has the prefix but names no key; the empty problem list below shows that
    // it is ignored without a report.
    FakeEnvironment environment{{{"OVENFEEST_HOST_URL", "https://env.example"},
                                 {"OVENFEEST_DIGEST_USER", "env-user"},
                                 {"OVENFEEST_UNRELATED", "x"}}};
    ConfigurationSources sources;
    sources.configFile = file;
    sources.getenv = environment.Reader();
    sources.overrides = {{"host_url", "https://cli.example"}};

    const LoadedConfiguration loaded = LoadConfiguration(sources);
    EXPECT_TRUE(loaded.problems.empty());
    const Configuration& configuration = loaded.configuration;

    struct Expectation {
        const char* key;
        const char* value;
    };
    const Expectation expectations[] = {
        {"host_url", "https://cli.example"},  // command line beats environment and file
        {"digest_user", "env-user"},          // environment beats file
        {"digest_password", "file-pass"},     // file beats default
        {"website_url", "https://site.file.example"},
        {"tracker_site_id", "654321"},                               // a number in the file is kept as text
        {"kvq_player_api_key", "7eb39d3177e4ff45015098c0f6afbc28"},  // default stays
    };
    for (const auto& e : expectations) EXPECT_EQ(configuration.Get(e.key), e.value) << e.key;
}

TEST_F(ConfigurationFileTest, DefaultFileIsReadFromTheConfigFolder) {
    Write("xdg/ovenfeest/ovenfeest.toml", "host_url = \"https://xdg.example\"\n");
    FakeEnvironment environment{{{"XDG_CONFIG_HOME", (folder_ / "xdg").string()}}};
    ConfigurationSources sources;
    // No configFile is set, so the path has to come from the environment: XDG_CONFIG_HOME followed
    // by ovenfeest/ovenfeest.toml.
    sources.getenv = environment.Reader();
    const LoadedConfiguration loaded = LoadConfiguration(sources);
    EXPECT_TRUE(loaded.problems.empty());
    EXPECT_EQ(loaded.configuration.Get("host_url"), "https://xdg.example");

    // Without XDG_CONFIG_HOME the path falls back to .config under HOME. Only the path is worked
    // out here; no such file is needed.
    FakeEnvironment homeOnly{{{"HOME", "/home/bakker"}}};
    EXPECT_EQ(DefaultConfigurationFile(homeOnly.Reader()), "/home/bakker/.config/ovenfeest/ovenfeest.toml");
}

TEST_F(ConfigurationFileTest, ProblemsAreReportedAndTheRestStillApplies) {
    FakeEnvironment environment{{{"XDG_CONFIG_HOME", (folder_ / "empty").string()}}};
    struct Case {
        const char* name;
        const char* fileText;  // nullptr: name a file that does not exist
        std::vector<std::pair<std::string, std::string>> overrides;
        // How many problems the whole load reports. In the third row the misspelt key and the
        // number 3.5 for an address count one each, and the correct host_url beside them still
        // applies.
        size_t problems;
        const char* expectedHost;
    };
    const Case cases[] = {
        {"missing named file", nullptr, {}, 1, "http://127.0.0.1:8080"},
        {"invalid toml", "host_url = \n", {}, 1, "http://127.0.0.1:8080"},
        {"unknown key and wrong type",
         "hots_url = \"x\"\nterms_url = 3.5\nhost_url = \"https://ok.example\"\n",
         {},
         2,
         "https://ok.example"},
        {"unknown command-line key",
         "",
         {{"hostt_url", "x"}, {"host_url", "https://cli.example"}},
         1,
         "https://cli.example"},
    };
    for (const Case& c : cases) {
        ConfigurationSources sources;
        sources.getenv = environment.Reader();
        sources.overrides = c.overrides;
        // The rows share one file name, each overwriting the last. An empty text still writes a
        // file, which is valid and adds no problem, whereas nullptr names a path that was never
        // written.
        sources.configFile = c.fileText ? Write("case.toml", c.fileText) : folder_ / "absent.toml";
        const LoadedConfiguration loaded = LoadConfiguration(sources);
        EXPECT_EQ(loaded.problems.size(), c.problems) << c.name;
        EXPECT_EQ(loaded.configuration.Get("host_url"), c.expectedHost) << c.name;
        // A problem message never repeats a value it was given, so a mistyped secret cannot leak.
        for (const auto& problem : loaded.problems)
            EXPECT_EQ(problem.find("https://"), std::string::npos) << problem;
    }
}

TEST(ConfigurationTest, EnvironmentVariableNames) {
    EXPECT_EQ(Configuration::EnvironmentVariableName("digest_password"), "OVENFEEST_DIGEST_PASSWORD");
    // Compares addresses: FindKey must return the entry inside Keys() itself and not a copy. The
    // lookup is also exact in case, so "HOST_URL" finds nothing.
    for (const auto& key : Configuration::Keys()) EXPECT_EQ(Configuration::FindKey(key.name), &key);
    EXPECT_EQ(Configuration::FindKey("HOST_URL"), nullptr);
}

TEST(ConfigurationTest, CommandLineOptions) {
    CLI::App app;
    ConfigurationOptions options;
    // The order matters: AddTo registers the options before the parse, and Sources reads what the
    // parse left in them.
    options.AddTo(app);
    const char* argv[] = {"ovenfeest",
                          "--config",
                          "/etc/ovf.toml",
                          "--set",
                          "host_url=https://a.example",
                          "--set",
                          "digest_password=p=q",
                          "--set",
                          "typo-without-value"};
    app.parse(static_cast<int>(std::size(argv)), argv);

    std::vector<std::string> problems;
    // A malformed --set is reported through problems and dropped, while the well-formed ones
    // around it are kept in the order given.
    const ConfigurationSources sources = options.Sources(problems);
    ASSERT_TRUE(sources.configFile.has_value());
    EXPECT_EQ(*sources.configFile, "/etc/ovf.toml");
    const std::vector<std::pair<std::string, std::string>> expected = {{"host_url", "https://a.example"},
                                                                       {"digest_password", "p=q"}};
    EXPECT_EQ(sources.overrides, expected);
    ASSERT_EQ(problems.size(), 1u);
    // The message leaves out the offending text, because a mistyped assignment could hold a
    // password.
    EXPECT_EQ(problems[0].find("typo-without-value"), std::string::npos);
}

}  // namespace
}  // namespace ovf
