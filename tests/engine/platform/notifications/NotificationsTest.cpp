// The desktop's notifications against a session bus of the test's own: what the notification service
// is sent, the alarm helper that keeps and rings the schedule outside the app, and the lines the
// helper accepts.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/io/Base64.h"
#include "engine/io/Paths.h"
#include "engine/platform/bus/BusLibrary.h"
#include "engine/platform/notifications/AlarmHelper.h"
#include "engine/platform/notifications/AlarmProtocol.h"
#include "engine/platform/notifications/DesktopNotice.h"
#include "engine/platform/notifications/LocalNotifications.h"
#include "tests/engine/platform/notifications/NotificationService.h"

namespace ovf::test {
namespace {

using engine::DesktopNotice;
namespace alarms = engine::alarms;

// Goes from no bus to a bare bus to a bus with a service. The order matters: once the bus library
// is loaded it counts for the whole process, so the check that it is not loaded has to come before
// the first bus.
TEST(DesktopNoticeTest, ShowsWithItsHintsClosesAndTellsWhetherAServiceAnswers) {
    // With both variables gone there is neither a named bus nor a runtime folder in which to look
    // for one.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_FALSE(DesktopNotice::ServiceAnswers()) << "no bus";
    // Without a bus the bus library (and gio with it) is never opened; the first call on a bus opens it.
    EXPECT_FALSE(engine::BusLibrary::loaded());
    {
        // Lives in a block of its own because its destructor unsets the bus address, which would
        // otherwise take away the address set by the service made below.
        NotificationService bareBus(false);
        ASSERT_TRUE(bareBus.ready());
        EXPECT_FALSE(DesktopNotice::ServiceAnswers()) << "a bus without a notification service";
        EXPECT_FALSE(DesktopNotice{}.Show());
    }
    EXPECT_TRUE(engine::BusLibrary::loaded());
    NotificationService service;
    ASSERT_TRUE(service.ready());
    EXPECT_TRUE(DesktopNotice::ServiceAnswers());
    DesktopNotice notice;
    notice.title = "Alarm!";
    notice.body = "Een kookwekker die je hebt ingesteld is afgegaan!";
    notice.soundName = "ovf_alarm";
    notice.urgency = DesktopNotice::Urgency::Critical;
    const auto id = notice.Show();
    ASSERT_TRUE(id);
    EXPECT_TRUE(DesktopNotice::Close(*id));
    const auto shown = service.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].appName, "Ovenfeest");
    EXPECT_EQ(shown[0].title, "Alarm!");
    EXPECT_EQ(shown[0].body, "Een kookwekker die je hebt ingesteld is afgegaan!");
    EXPECT_EQ(shown[0].soundName, "ovf_alarm");
    // Critical travels as the number 2 in the urgency hint.
    EXPECT_EQ(shown[0].urgency, 2);
    // Exactly the id that Show returned was closed.
    EXPECT_EQ(service.closed(), std::vector<std::uint32_t>{*id});
}

TEST(AlarmProtocolTest, RequestsRoundTripAndEveryBrokenLineIsRefused) {
    alarms::Request request;
    request.kind = alarms::Request::Kind::Schedule;
    // The delay is in milliseconds: 1200000 is 20 minutes. The body has accents and spaces, which
    // must come through a line whose fields are split by spaces.
    request.alarm = {-1, 1200000, 2, false, "Alarm!", "Kookwekker: één taart", "ovf_alarm"};
    const auto decoded = alarms::DecodeRequest(alarms::Encode(request));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->alarm.body, "Kookwekker: één taart");
    EXPECT_EQ(decoded->alarm.delayMs, 1200000);
    request.alarm.title = "";
    // An empty text must come back as empty and not make a field go missing.
    EXPECT_EQ(alarms::DecodeRequest(alarms::Encode(request))->alarm.title, "");

    // The length is given because a string made from the bare literal would stop at the zero byte
    // and hold just \"a\".
    const std::string nul = engine::Base64Encode(std::string_view("a\0b", 3));
    // The SCHEDULE lines each break the shape \"SCHEDULE -1 1000 2 0 - - -\" in one point: a field
    // too few or too many, a number out of range, text that is not Base64, text that decodes to a
    // zero byte, to broken UTF-8 or to 9000 characters, or a doubled space. Among the CANCEL
    // lines, 99999999999 does not fit in 32 bits.
    for (const std::string& line : std::vector<std::string>{
             "", "HELLO", "CLEAR now", "CANCEL", "CANCEL -1", "CANCEL 12x", "CANCEL 99999999999",
             "SCHEDULE -1 1000 2 0 - -", "SCHEDULE -1 1000 2 0 - - - -", "SCHEDULE -2 1000 2 0 - - -",
             "SCHEDULE -1 -5 2 0 - - -", "SCHEDULE -1 1000 3 0 - - -", "SCHEDULE -1 1000 2 2 - - -",
             "SCHEDULE -1 1000 2 0 !!! - -", "SCHEDULE -1 1000 2 0 " + nul + " - -",
             "SCHEDULE -1 1000 2 0 " + engine::Base64Encode("\xff\xfe") + " - -",
             "SCHEDULE -1 1000 2 0 " + engine::Base64Encode(std::string(9000, 'x')) + " - -",
             "SCHEDULE  -1 1000 2 0 - - -", std::string(60000, 'A')})
        EXPECT_FALSE(alarms::DecodeRequest(line)) << line.substr(0, 60);
    // A newline at the end is accepted, unlike the trailing characters refused above.
    EXPECT_TRUE(alarms::DecodeRequest("CANCEL 5\n"));
    EXPECT_FALSE(alarms::DecodeAnswer("OK"));
    EXPECT_FALSE(alarms::DecodeAnswer("OK -3"));
    EXPECT_EQ(alarms::DecodeAnswer("OK 7")->id, 7);
}

class AlarmHelperTest : public ::testing::Test {
  protected:
    // Names the helper program to start and moves the app's data into the test's folder. The
    // helper's socket path is derived from that folder, so each test gets a helper of its own.
    void SetUp() override {
        setenv("OVENFEEST_ALARM_HELPER", OVF_ALARM_HELPER, 1);
        engine::Paths::SetDataDir((data.path() / "app").string());
        ASSERT_TRUE(service.ready());
    }
    // Judged by the socket file: it counts as running for as long as the file is there.
    bool HelperRunning() { return std::filesystem::exists(alarms::AlarmPaths::For(engine::Paths::persistentDataPath()).socket); }

    server::testing::TempDir data;
    // Constructed before SetUp runs, so the private bus is already in the environment when a test
    // first makes the helper start.
    NotificationService service;
    std::shared_ptr<engine::LocalNotifications> local = engine::LocalNotifications::Desktop();
};

TEST_F(AlarmHelperTest, RingsWhatIsScheduledCancelsAndClearsWhatIsShownAndEndsWhenNothingIsLeft) {
    EXPECT_TRUE(local->permitted());
    engine::LocalNotification alarm;
    alarm.title = "Alarm!";
    alarm.body = "Een kookwekker die je hebt ingesteld is afgegaan!";
    alarm.soundName = "ovf_alarm";
    // An hour away, so it cannot ring during the test; it is there to be cancelled.
    alarm.delaySeconds = 3600;
    const int later = local->Schedule(alarm);
    // The same object is used again: Schedule has already taken the first alarm, and the new title
    // tells the two apart.
    alarm.delaySeconds = 0.3;
    alarm.title = "Nu";
    const int soon = local->Schedule(alarm);
    EXPECT_GE(later, 1);
    EXPECT_GE(soon, 1);
    EXPECT_NE(soon, later);

    // The helper keeps its folder and socket to its own user.
    const auto paths = alarms::AlarmPaths::For(engine::Paths::persistentDataPath());
    struct stat info{};
    ASSERT_EQ(stat(paths.folder.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(paths.socket.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The 0.3 second alarm rings from another process, so its arrival has to be waited for.
    ASSERT_TRUE(service.WaitUntil([&] { return !service.shown().empty(); }));
    EXPECT_EQ(service.shown()[0].title, "Nu");
    EXPECT_EQ(service.shown()[0].soundName, "ovf_alarm");
    EXPECT_EQ(service.shown()[0].urgency, 2);
    // Takes away the one alarm still waiting, and the next line closes the one that rang. Both are
    // needed for the helper to have nothing left.
    local->Cancel(later);
    local->ClearShown();
    // Checked without waiting: the close must have reached the service by the time ClearShown
    // returns.
    EXPECT_EQ(service.closed(), std::vector<std::uint32_t>{service.shown()[0].id});
    // Nothing left to ring: the helper ends by itself (and a later request starts it again).
    EXPECT_TRUE(service.WaitUntil([&] { return !HelperRunning(); }, std::chrono::seconds(30)));
    EXPECT_EQ(service.shown().size(), 1u) << "the cancelled alarm never rang";
    alarm.delaySeconds = 0;
    // The helper has ended by now, so this request must start a new one, and the count of shown
    // notifications goes from 1 to 2.
    EXPECT_GE(local->Schedule(alarm), 1);
    EXPECT_TRUE(service.WaitUntil([&] { return service.shown().size() == 2; }));
}

TEST_F(AlarmHelperTest, ABrokenRequestIsRefusedAndTheHelperGoesOnServing) {
    engine::LocalNotification alarm;
    alarm.title = "Alarm!";
    alarm.delaySeconds = 3600;
    // Starts the helper and, being an hour away, keeps it running: with nothing left to ring it
    // would end by itself.
    ASSERT_GE(local->Schedule(alarm), 1);
    const auto paths = alarms::AlarmPaths::For(engine::Paths::persistentDataPath());
    // A raw client that sends rubbish gets an error and the helper goes on serving.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // copy() adds no terminating zero. The address was zeroed and its last byte is left alone, so
    // the path ends properly.
    paths.socket.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Just the title is broken, as \"!!!\" is not Base64. The delay is 0, so the alarm would ring
    // at once if it were taken.
    const std::string rubbish = "SCHEDULE -1 0 2 0 !!! - -\n";
    ASSERT_EQ(write(fd, rubbish.data(), rubbish.size()), static_cast<ssize_t>(rubbish.size()));
    // Zeroed and read one byte short, so the answer is a terminated string whatever its length.
    char answer[64] = {};
    ASSERT_GT(read(fd, answer, sizeof answer - 1), 0);
    close(fd);
    EXPECT_EQ(std::string(answer), "ERR bad-request\n");
    // The same helper still takes a proper request after the broken one.
    EXPECT_GE(local->Schedule(alarm), 1);
    // The refused alarm did not ring, and the two accepted ones are an hour away.
    EXPECT_TRUE(service.shown().empty());
}

}  // namespace
}  // namespace ovf::test
