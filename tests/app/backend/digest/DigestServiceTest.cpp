// The digest flow against the content service: the challenge, the retry, the shared state across
// requests, the hour a client nonce lasts, a refused retry and challenges the app cannot answer.

#include <gtest/gtest.h>

#include "app/backend/digest/DigestRequest.h"
#include "app/backend/records/Records.h"
#include "engine/io/HttpClient.h"
#include "engine/loop/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/Element.h"
#include "engine/scene/Scene.h"
#include "tests/app/backend/service_support/BackendServiceTest.h"

namespace ovf::test {
namespace {

using Method = DigestRequest::RequestMethod;
using server::FaultKind;

// Runs DigestRequest as a routine on a scene component against a local server and compares what
// went out with what the callback received. Start launches a request and hands back a slot for the
// answer; Fetch also pumps frames until the routine has ended. The fixture's `sent` keeps the
// requests in order, so in a fresh exchange sent[0] is the try without credentials and sent[1] the
// answer to the challenge. The challenge state is static on DigestRequest: a first Fetch often
// serves to fill it, after which `sent` is cleared so that the indexes start at 0 for the request
// under test.
class RoutineOwner : public engine::Component {};

class DigestService : public BackendServiceTest {
  protected:
    void SetUp() override {
        // The base set-up goes first, because the next line needs the loop and its scene to hold
        // the owner element.
        BackendServiceTest::SetUp();
        owner = loop->scene().CreateElement("Owner")->AddComponent<RoutineOwner>();
    }

    // Starts a request and returns the slot its callback fills.
    std::shared_ptr<std::vector<std::shared_ptr<engine::HttpRequest>>> Start(const std::string& dir,
                                                                             Method method = Method::GET,
                                                                             std::string body = {}) {
        // Shared ownership lets the callback write into the slot after Start has returned. A
        // vector tells the outcomes apart: size 0 for no delivery, 1 for the normal case, 2 for a
        // callback run twice.
        auto delivered = std::make_shared<std::vector<std::shared_ptr<engine::HttpRequest>>>();
        // This object goes out of scope when Start returns while the routine runs on, so the
        // routine has to carry along whatever it needs of the address and the login.
        DigestRequest request(server.BaseAddress(), user, password);
        handle = owner->StartRoutine(request.Request(
            dir, std::move(body), method, [delivered](const auto& www) { delivered->push_back(www); }));
        return delivered;
    }
    // Runs one request to its end and returns what was delivered.
    std::vector<std::shared_ptr<engine::HttpRequest>> Fetch(const std::string& dir,
                                                            Method method = Method::GET,
                                                            std::string body = {}) {
        auto delivered = Start(dir, method, std::move(body));
        // EXPECT and not ASSERT, since gtest's fatal checks need a function returning void. A
        // routine that doesn't end is reported with its path, and Fetch still returns what has
        // arrived.
        EXPECT_TRUE(RunFramesUntil([&] { return !owner->IsRunning(handle); })) << dir;
        // Two frames more give a late or repeated delivery the chance to land in the slot before
        // it is copied.
        RunFrames(2);
        return *delivered;
    }

    RoutineOwner* owner = nullptr;
    // Belongs to the routine started last. Several calls of Start overwrite it, so a test with
    // requests side by side has to watch their slots instead.
    engine::RoutineHandle handle;
    // Start reads both when it builds the request, so a test that logs in sets them before calling
    // Fetch.
    std::string user, password;
};

TEST_F(DigestService, FirstRequestDrawsTheChallengeAndTheRetryCarriesNonceCountOne) {
    // Relies on an empty challenge state: with a nonce left over from elsewhere, the first send
    // would already carry credentials and there would be no retry to look at.
    auto delivered = Fetch(kApi + "home");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(AuthorizationOf(*sent[0]), "");
    EXPECT_EQ(sent[0]->status(), 401);

    const std::string header = AuthorizationOf(*sent[1]);
    EXPECT_EQ(HeaderValue(header, "nc"), "00000001");
    EXPECT_EQ(HeaderValue(header, "qop"), "auth");
    // The raw header is searched, separators included, because a quoted value would not match this
    // text.
    EXPECT_NE(header.find(", qop=auth, "), std::string::npos) << header;  // unquoted
    EXPECT_NE(header.find(", algorithm=MD5, "), std::string::npos) << header;
    EXPECT_EQ(HeaderValue(header, "uri"), kApi + "home");
    EXPECT_EQ(HeaderValue(header, "realm"), "Ovenfeest");
    const std::string cnonce = HeaderValue(header, "cnonce");
    EXPECT_TRUE(cnonce.size() == 6 || cnonce.size() == 7) << cnonce;
    // No position found means that nothing but decimal digits occurs: "482913" passes, "48a913"
    // does not.
    EXPECT_EQ(cnonce.find_first_not_of("0123456789"), std::string::npos) << cnonce;

    ASSERT_EQ(delivered.size(), 1u);
    // Pointer equality: the callback gets the retry's own request object, and the 401 before it
    // stays inside the routine.
    EXPECT_EQ(delivered[0], sent[1]);
    EXPECT_EQ(delivered[0]->status(), 200);
    EXPECT_TRUE(json::Decode<HomeFeedResponse>(delivered[0]->text()));
}

TEST_F(DigestService, LaterRequestsWithinTheHourAreAuthenticatedFromTheStart) {
    Fetch(kApi + "home");
    const std::string cnonce = HeaderValue(AuthorizationOf(*sent[1]), "cnonce");

    // Five seconds short of the lifetime on the test's own clock, so no real time passes and the
    // client nonce still counts as fresh.
    clock->Advance(DigestRequest::CNONCE_LIFETIME_SECONDS - 5);
    sent.clear();
    auto delivered = Fetch(kApi + "search-options");
    ASSERT_EQ(sent.size(), 1u);
    const std::string header = AuthorizationOf(*sent[0]);
    // The count goes up with each use of the nonce: the retry of the first Fetch took 1, so this
    // request takes 2 with the same client nonce.
    EXPECT_EQ(HeaderValue(header, "nc"), "00000002");
    EXPECT_EQ(HeaderValue(header, "cnonce"), cnonce);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0]->status(), 200);
}

TEST_F(DigestService, AfterAnHourTheNextRequestGoesWithoutCredentialsAndGetsANewClientNonce) {
    Fetch(kApi + "home");
    // Exactly the lifetime, which pins the boundary: five seconds earlier credentials were still
    // sent, at the full lifetime the client nonce is spent.
    clock->Advance(DigestRequest::CNONCE_LIFETIME_SECONDS);
    sent.clear();
    auto delivered = Fetch(kApi + "home");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(AuthorizationOf(*sent[0]), "");
    EXPECT_EQ(HeaderValue(AuthorizationOf(*sent[1]), "nc"), "00000001");
    EXPECT_GE(DigestRequest::state().cnonceDate,
              DigestRequest::CNONCE_LIFETIME_SECONDS);  // made after the hour
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0]->status(), 200);
}

TEST_F(DigestService, ARefusedRetryIsDeliveredOnceAfterExactlyTwoSends) {
    auto options = ServerOptions();
    options.password = "geheim";
    StartServer(options);
    password = "fout";
    auto delivered = Fetch(kApi + "home");
    // One send without credentials and one with the wrong ones. A third would mean that a refused
    // login keeps being retried.
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0], sent[1]);
    // A refusal still reaches the callback, so code using the request has to look at the status
    // before it reads the text.
    EXPECT_EQ(delivered[0]->status(), 401);
}

TEST_F(DigestService, TheRightPasswordIsAccepted) {
    auto options = ServerOptions();
    options.user = "bakker";
    options.password = "geheim";
    StartServer(options);
    user = "bakker";
    password = "geheim";
    auto delivered = Fetch(kApi + "home");
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0]->status(), 200);
    EXPECT_EQ(HeaderValue(AuthorizationOf(*sent[1]), "username"), "bakker");
}

TEST_F(DigestService, AChallengeWithoutAQuotedValueEndsTheRoutineWithoutTheCallback) {
    // The flags tell which values are in the shared state when the routine gives up. Together the
    // cases show realm being read before nonce and nonce before qop, with reading stopped at the
    // first value that fails: an unquoted qop leaves realm and nonce behind, a missing nonce
    // leaves just the realm.
    struct ChallengeCase {
        FaultKind fault;
        bool realmRead, nonceRead;
    };
    const ChallengeCase cases[] = {{FaultKind::UnquotedQop, true, true},
                                   {FaultKind::MissingNonce, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(server::ToString(c.fault)));
        // The state is static and survives a round. Without this reset, the realm and nonce of the
        // first case would still be there when the second case checks them.
        DigestRequest::ResetChallenge();
        server.Faults().Clear();
        AddFault(c.fault, "/");
        sent.clear();
        auto delivered = Fetch(kApi + "home");
        EXPECT_TRUE(delivered.empty());
        EXPECT_EQ(sent.size(), 1u);
        EXPECT_EQ(!DigestRequest::state().realm.empty(), c.realmRead);
        EXPECT_EQ(!DigestRequest::state().nonce.empty(), c.nonceRead);
        EXPECT_TRUE(DigestRequest::state().qop.empty());
        EXPECT_TRUE(DigestRequest::state().cnonce.empty());
    }
}

TEST_F(DigestService, AFullAddressIsRequestedUnchangedAndIsTheDigestUri) {
    const std::string address = server.BaseAddress() + kApi + "photo-frames";
    auto delivered = Fetch(address);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]->url(), address);
    // For a full address the digest uri is that address, host included, whereas a relative request
    // signs the path it was given.
    EXPECT_EQ(HeaderValue(AuthorizationOf(*sent[1]), "uri"), address);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0]->status(), 200);
}

TEST_F(DigestService, PostBodiesAreTheRecordsCompactJson) {
    RequestPoll poll;  // its authentication reference is empty and is left out
    poll.uid = 0;
    poll.vote = 0;
    auto delivered = std::make_shared<std::vector<std::shared_ptr<engine::HttpRequest>>>();
    DigestRequest request(server.BaseAddress(), "", "");
    // Started by hand because Start takes its body as a string, and here the record itself has to
    // reach Request.
    handle = owner->StartRoutine(request.Request(
        kApi + "poll", poll, Method::POST, [delivered](const auto& www) { delivered->push_back(www); }));
    ASSERT_TRUE(RunFramesUntil([&] { return !owner->IsRunning(handle); }));
    ASSERT_EQ(sent.size(), 2u);
    // Both sends are checked: the body must still be there for the retry after the first send has
    // used it.
    for (const auto& www : sent) {
        EXPECT_EQ(www->methodName(), "POST");
        EXPECT_EQ(www->requestBody(), R"({"uid":0,"vote":0})");
    }
    EXPECT_EQ(delivered->size(), 1u);
}

// A body given as text of any kind goes out as it stands; only records are written as JSON.
TEST_F(DigestService, TextBodiesOfEveryKindAreSentAsTheyStand) {
    const std::string poll = R"({"uid":0,"vote":0})";
    const char* pointer = poll.c_str();
    DigestRequest request(server.BaseAddress(), "", "");
    // The generic parameter keeps the argument's type, so each call reaches Request with a
    // different kind of text. A literal arrives as a character pointer, the case most easily
    // mistaken for something other than text.
    auto sendBody = [&](auto body) {
        sent.clear();
        handle = owner->StartRoutine(request.Request(kApi + "poll", body, Method::POST, {}));
        EXPECT_TRUE(RunFramesUntil([&] { return !owner->IsRunning(handle); }));
        // The first call draws a challenge and sends twice, later ones can do with one send; the
        // last request is the relevant one in both cases.
        return sent.empty() ? std::string("(nothing sent)") : sent.back()->requestBody();
    };
    EXPECT_EQ(sendBody(""), "");
    EXPECT_EQ(sendBody(pointer), poll);
    EXPECT_EQ(sendBody(std::string_view(poll)), poll);
    EXPECT_EQ(sendBody(poll), poll);
}

// The service forgot the nonce (its lifetime passed on its clock) while the app's client nonce is
// still fresh: the first request carries credentials, draws a 401, and the one retry answers the new
// challenge with a new client nonce and the count starting again at 1.
TEST_F(DigestService, AStaleNonceIsAnsweredByOneRetryWithANewClientNonce) {
    // The lambda below shares ownership of this time, because the server is a member of the
    // fixture and outlives the locals of this test.
    auto serverNow = std::make_shared<std::chrono::system_clock::time_point>(std::chrono::system_clock::now());
    auto options = ServerOptions();
    options.nonceLifetime = std::chrono::seconds(60);
    options.clock = [serverNow] { return *serverNow; };
    StartServer(options);
    Fetch(kApi + "home");
    ASSERT_EQ(sent.size(), 2u);
    const std::string firstCnonce = HeaderValue(AuthorizationOf(*sent[1]), "cnonce");

    *serverNow += std::chrono::seconds(61);
    sent.clear();
    auto delivered = Fetch(kApi + "home");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(HeaderValue(AuthorizationOf(*sent[0]), "nc"), "00000002");
    EXPECT_EQ(HeaderValue(AuthorizationOf(*sent[0]), "cnonce"), firstCnonce);
    EXPECT_EQ(sent[0]->status(), 401);
    const std::string retry = AuthorizationOf(*sent[1]);
    EXPECT_EQ(HeaderValue(retry, "nc"), "00000001");
    EXPECT_NE(HeaderValue(retry, "cnonce"), firstCnonce);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0]->status(), 200);
}

TEST_F(DigestService, ConcurrentRequestsShareTheStateAndEachTakesTheNextNonceCount) {
    // Fills the shared state first; otherwise the three requests below would start without
    // credentials and each draw a challenge.
    Fetch(kApi + "home");
    sent.clear();
    std::vector<std::shared_ptr<std::vector<std::shared_ptr<engine::HttpRequest>>>> slots;
    for (const char* path : {"home", "search-options", "photo-frames"}) slots.push_back(Start(kApi + path));
    ASSERT_TRUE(RunFramesUntil([&] {
        for (const auto& slot : slots)
            if (slot->empty()) return false;
        return true;
    }));
    ASSERT_EQ(sent.size(), 3u);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        // Count 1 went to the request that fetched the challenge, so indexes 0, 1 and 2 carry
        // 00000002, 00000003 and 00000004.
        EXPECT_EQ(HeaderValue(AuthorizationOf(*sent[i]), "nc"), "0000000" + std::to_string(i + 2));
        EXPECT_EQ((*slots[i])[0]->status(), 200);
    }
}

TEST_F(DigestService, AStoppedRoutineNeverCallsItsCallback) {
    server::Fault slow;
    slow.kind = FaultKind::Delay;
    slow.pathPrefix = kApi + "home";
    // Keeps the answer back long enough for the routine to be still waiting when it is stopped one
    // frame later.
    slow.delayMs = 300;
    server.Faults().Add(slow);
    auto delivered = Start(kApi + "home");
    RunFrames(1);
    owner->StopAllRoutines();
    // Waits for the transfer itself to finish, then runs ten frames more, so that the empty slot
    // is not merely the result of looking too early.
    EXPECT_TRUE(RunFramesUntil([] { return engine::HttpClient::Instance().activeCount() == 0; }));
    RunFrames(10);
    EXPECT_TRUE(delivered->empty());
}

}  // namespace
}  // namespace ovf::test
