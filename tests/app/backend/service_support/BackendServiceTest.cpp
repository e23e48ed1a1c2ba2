/*
 * Starts a content service for each test, points the app's settings and digest requests at it, and
 * drives the app frame by frame until answers arrive. SetUp settles the data folder first, then
 * the server, the loop and the languages, and last wraps the digest sender so that a request lands
 * in `sent` before the HTTP client gets it. The waiting helpers alternate loop steps with short
 * waits on that client. TearDown takes the sender out while the fixture it captured still exists.
 */
#include "tests/app/backend/service_support/BackendServiceTest.h"

#include <cstdlib>
#include <filesystem>

#include "app/backend/digest/DigestRequest.h"
#include "app/core/InitLanguagesCommand.h"
#include "app/core/LanguageManager.h"
#include "app/core/Settings.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Paths.h"
#include "engine/platform/Platform.h"

namespace ovf::test {

namespace {

// The settings store and the picture cache of this test process live in a folder of its own, made
// before anything opens the store and removed when the process ends.
class ProcessDataDir : public ::testing::Environment {
  public:
    static const std::string& Path() {
        static const std::string folder = [] {
            std::string pattern = (std::filesystem::temp_directory_path() / "ovf-backend-XXXXXX").string();
            // mkdtemp replaces the X's in place, so from here on `pattern` is the folder's real
            // name. A throw leaves the static unset, and the next call tries again.
            if (mkdtemp(pattern.data()) == nullptr)
                throw std::runtime_error("Cannot make a temporary folder");
            engine::Paths::SetDataDir(pattern);
            return pattern;
        }();
        return folder;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(Path(), ignored);
    }
};

// GoogleTest owns the environment and deletes it, so nothing here may.
const auto* environment = ::testing::AddGlobalTestEnvironment(new ProcessDataDir);

}  // namespace

server::ContentServerOptions BackendServiceTest::ServerOptions() const {
    server::ContentServerOptions options;
    options.dataDir = serverDir.path();
    return options;
}

void BackendServiceTest::StartServer(const server::ContentServerOptions& options) {
    server.Stop();
    std::string error;
    // A failed start returns here, leaving the settings and the digest host as they were.
    ASSERT_TRUE(server.Start(options, &error)) << error;
    Settings::UseContentService(server.BaseAddress());
    // Every digest request shares one host and set of credentials; a new service replaces them.
    DigestRequest(server.BaseAddress(), options.user, options.password);
}

void BackendServiceTest::SetUp() {
    ProcessDataDir::Path();
    StartServer(ServerOptions());
    engine::Platform::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);

    loop = std::make_unique<engine::Loop>(clock);
    LanguageManager::Instance()->Init();
    InitLanguagesCommand::Execute();
    LanguageManager::Instance()->SetCurrentLanguage("Dutch", true);

    // The challenge is shared by the whole process; without the reset a test would begin with the
    // one an earlier test was given.
    DigestRequest::ResetChallenge();
    DigestRequest::SetSender([this](std::shared_ptr<engine::HttpRequest> request) {
        sent.push_back(request);
        return engine::HttpClient::Instance().Send(std::move(request));
    });
}

void BackendServiceTest::TearDown() {
    DigestRequest::SetSender({});
    loop.reset();
    server.Stop();
}

// The condition is tested after a step, so one that already holds still costs a frame. The default
// of 1500 frames is 25 s of loop time.
bool BackendServiceTest::RunFramesUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        loop->Step(1.0 / 60);
        if (condition()) return true;
        engine::HttpClient::Instance().Wait(20);
    }
    return false;
}

void BackendServiceTest::RunFrames(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        loop->Step(1.0 / 60);
        engine::HttpClient::Instance().Wait(5);
    }
}

void BackendServiceTest::AddFault(server::FaultKind kind, const std::string& path, int times,
                                  const std::string& version) {
    server::Fault fault;
    fault.kind = kind;
    fault.pathPrefix = path;
    fault.times = times;
    fault.version = version;
    server.Faults().Add(fault);
}

std::string BackendServiceTest::AuthorizationOf(const engine::HttpRequest& request) {
    return request.requestHeaders().Get("Authorization").value_or("");
}

std::string BackendServiceTest::HeaderValue(const std::string& header, const std::string& name) {
    // The leading space keeps `nonce` from matching inside `cnonce`. In `Digest qop=auth,
    // nc=00000001, cnonce="x"`, asking for nc starts just past ` nc=` and stops at the comma,
    // giving 00000001.
    const std::size_t at = header.find(" " + name + "=");
    if (at == std::string::npos) return {};
    std::size_t start = at + name.size() + 2;
    if (start < header.size() && header[start] == '"') {
        // A quoted value may hold commas, so only the next quote ends it.
        const std::size_t end = header.find('"', start + 1);
        return header.substr(start + 1, end - start - 1);
    }
    const std::size_t end = header.find(',', start);
    return header.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace ovf::test
