/*
 * Keeps the alarms and the shown notifications in SQLite, so that they outlast the process. Every
 * operation prepares its own short-lived Statement, binds, steps and finalises it. An alarm enters
 * through Add, leaves through Cancel or TakeDue, and once shown leaves its service id in a second
 * table until TakeShown reads and deletes it. A constructor that fails leaves no database handle,
 * so ok() has to be checked before anything else is called.
 */
#include "engine/platform/notifications/AlarmSchedule.h"

#include <sqlite3.h>

namespace engine::alarms {

namespace {

// A prepared statement that finalises itself.
class Statement {
public:
    // When preparing fails statement_ stays null, and Step and Run then do nothing.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return statement_; }
    explicit operator bool() const { return statement_ != nullptr; }
    Statement& Bind(int index, std::int64_t value) {
        sqlite3_bind_int64(statement_, index, value);
        return *this;
    }
    Statement& Bind(int index, const std::string& value) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the string need not live until the
        // step.
        sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // False means no row, whether the rows have run out or the step failed.
    bool Step() { return statement_ && sqlite3_step(statement_) == SQLITE_ROW; }
    void Run() {
        if (statement_) sqlite3_step(statement_);
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string Text(int column) const {
        // The text is fetched before its byte count, so that the count is for the UTF-8 form; a
        // NULL column gives an empty string.
        const auto* text = sqlite3_column_text(statement_, column);
        return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                    : std::string();
    }

private:
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace

AlarmSchedule::AlarmSchedule(const std::string& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
        // sqlite3_open usually hands out a handle even when it fails, and that has to be closed as
        // well.
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // Waits up to two seconds for another connection's lock instead of failing at once.
    sqlite3_busy_timeout(db_, 2000);
    // Can run on every start: tables are made only when missing, and the counter gets its 1 only
    // when it has no row, so ids go on where they stopped. With synchronous=FULL each commit is
    // synced to disk.
    if (!Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
              "CREATE TABLE IF NOT EXISTS alarms (id INTEGER PRIMARY KEY, due_ms INTEGER NOT NULL, urgency INTEGER, "
              "silent INTEGER, title TEXT, body TEXT, sound TEXT);"
              "CREATE TABLE IF NOT EXISTS shown (id INTEGER PRIMARY KEY, service_id INTEGER NOT NULL);"
              "CREATE TABLE IF NOT EXISTS counter (next_id INTEGER NOT NULL);"
              "INSERT INTO counter SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM counter);")) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

AlarmSchedule::~AlarmSchedule() { sqlite3_close(db_); }

bool AlarmSchedule::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

int AlarmSchedule::Add(const Alarm& alarm, std::int64_t dueMs) {
    int id = alarm.id;
    if (id < 0) {
        Statement next(db_, "SELECT next_id FROM counter");
        id = next.Step() ? static_cast<int>(next.Int(0)) : 1;
        // Ids go up and wrap before they leave the int range; an id still in use is skipped.
        for (;;) {
            Statement used(db_, "SELECT 1 FROM alarms WHERE id = ?1");
            if (!used.Bind(1, id).Step()) break;
            id = id >= 0x7FFFFFFE ? 1 : id + 1;
        }
        // Stores the id after the one given out: with the counter at 5 and alarms 5 and 6 waiting,
        // this alarm gets 7 and the counter 8. After 2147483646 it starts again at 1.
        Statement(db_, "UPDATE counter SET next_id = ?1").Bind(1, id >= 0x7FFFFFFE ? 1 : id + 1).Run();
    }
    // REPLACE lets an alarm with an id of its own take the place of the one stored under it.
    Statement insert(db_, "INSERT OR REPLACE INTO alarms (id, due_ms, urgency, silent, title, body, sound) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    insert.Bind(1, id).Bind(2, dueMs).Bind(3, alarm.urgency).Bind(4, alarm.silent ? 1 : 0);
    insert.Bind(5, alarm.title).Bind(6, alarm.body).Bind(7, alarm.sound).Run();
    return id;
}

void AlarmSchedule::Cancel(int id) { Statement(db_, "DELETE FROM alarms WHERE id = ?1").Bind(1, id).Run(); }

std::vector<AlarmSchedule::Due> AlarmSchedule::TakeDue(std::int64_t nowMs) {
    std::vector<Due> due;
    {
        // The block ends the select before the deletes below begin. Alarms come out oldest first,
        // and those due at the same time by id.
        Statement select(db_, "SELECT id, due_ms, urgency, silent, title, body, sound FROM alarms WHERE due_ms <= ?1 "
                              "ORDER BY due_ms, id");
        select.Bind(1, nowMs);
        while (select.Step()) {
            // The delay is set to 0, as it has been used up; the due time travels beside the alarm
            // in Due.
            Alarm alarm{static_cast<int>(select.Int(0)), 0, static_cast<int>(select.Int(2)), select.Int(3) != 0,
                        select.Text(4), select.Text(5), select.Text(6)};
            due.push_back({std::move(alarm), select.Int(1)});
        }
    }
    // Deleted before the caller gets them, so that the next call does not hand them out again.
    for (const Due& d : due) Cancel(d.alarm.id);
    return due;
}

std::optional<std::int64_t> AlarmSchedule::NextDueMs() {
    Statement select(db_, "SELECT MIN(due_ms) FROM alarms");
    // MIN over an empty table still gives one row, holding NULL. Read as a number it would be 0,
    // an alarm long overdue.
    if (!select.Step() || sqlite3_column_type(select.get(), 0) == SQLITE_NULL) return std::nullopt;
    return select.Int(0);
}

int AlarmSchedule::Count() {
    Statement select(db_, "SELECT COUNT(*) FROM alarms");
    return select.Step() ? static_cast<int>(select.Int(0)) : 0;
}

void AlarmSchedule::RememberShown(int id, std::uint32_t serviceId) {
    // An alarm id shown again overwrites its earlier service id, so only the latest notification
    // can be closed through it.
    Statement(db_, "INSERT OR REPLACE INTO shown (id, service_id) VALUES (?1, ?2)").Bind(1, id).Bind(2, serviceId).Run();
}

std::vector<std::uint32_t> AlarmSchedule::TakeShown() {
    std::vector<std::uint32_t> ids;
    {
        Statement select(db_, "SELECT service_id FROM shown ORDER BY id");
        while (select.Step()) ids.push_back(static_cast<std::uint32_t>(select.Int(0)));
    }
    // Runs after the select is finalised and empties the whole table, so each service id is handed
    // over for closing once.
    Exec("DELETE FROM shown");
    return ids;
}

std::optional<std::uint32_t> AlarmSchedule::TakeShown(int id) {
    std::optional<std::uint32_t> serviceId;
    {
        Statement select(db_, "SELECT service_id FROM shown WHERE id = ?1");
        if (select.Bind(1, id).Step()) serviceId = static_cast<std::uint32_t>(select.Int(0));
    }
    // Deletes without asking whether a row was found; for an id that was not shown this changes
    // nothing.
    Statement(db_, "DELETE FROM shown WHERE id = ?1").Bind(1, id).Run();
    return serviceId;
}

}  // namespace engine::alarms
