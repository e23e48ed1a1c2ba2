#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/notifications/AlarmProtocol.h"

struct sqlite3;

namespace engine::alarms {

// The alarm helper's own schedule, in its SQLite file: the alarms still to ring (with their due time on
// the wall clock, in milliseconds since the epoch) and the notifications it has shown, by the
// notification service's id, so that they can be closed later, also by a later helper.
class AlarmSchedule {
public:
    struct Due {
        Alarm alarm;
        std::int64_t dueMs = 0;
    };

    explicit AlarmSchedule(const std::string& file);
    ~AlarmSchedule();
    AlarmSchedule(const AlarmSchedule&) = delete;
    AlarmSchedule& operator=(const AlarmSchedule&) = delete;

    bool ok() const { return db_ != nullptr; }
    // The alarm's id: its own when it has one (an alarm of that id is replaced), else a new one.
    int Add(const Alarm& alarm, std::int64_t dueMs);
    void Cancel(int id);
    std::vector<Due> TakeDue(std::int64_t nowMs);
    std::optional<std::int64_t> NextDueMs();
    int Count();
    void RememberShown(int id, std::uint32_t serviceId);
    std::vector<std::uint32_t> TakeShown();
    // The service's id of a shown alarm, if it was shown.
    std::optional<std::uint32_t> TakeShown(int id);

private:
    bool Exec(const char* sql);
    sqlite3* db_ = nullptr;
};

}  // namespace engine::alarms
