/*
 * Keeps typed settings in an SQLite table through four statements prepared once and reused.
 * Opening tries the file, then a fresh file if the old one was damaged, then a database in memory.
 * The public methods take the mutex, bind and step a statement, and reset it when they finish; if
 * no store could be opened, reads give defaults and writes do nothing. Failures are logged rather
 * than reported to the caller.
 */
#include "engine/io/Prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <system_error>

#include "engine/io/Log.h"
#include "engine/io/Paths.h"

namespace engine {

namespace fs = std::filesystem;

// Owns the prepared statements, which must be finalised before their connection closes. Finalising
// a null statement does nothing, so a set that was only partly prepared can be destroyed as well.
struct Prefs::Statements {
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* clear = nullptr;

    ~Statements() {
        for (auto* statement : {select, upsert, remove, clear}) sqlite3_finalize(statement);
    }
};

namespace {

constexpr const char* kMemory = ":memory:";

// Resets a statement when the scope ends, whatever path the caller takes out of it.
struct StatementUse {
    sqlite3_stmt* statement;
    ~StatementUse() {
        // Until it is reset, a stepped SELECT can hold its read transaction open. Clearing the
        // bindings then releases SQLite's copies of the key and value.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

bool IsDamage(int code) {
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and
    // 779 & 0xff is 11, SQLITE_CORRUPT.
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The key is parameter 1 in each statement that takes one. SQLITE_TRANSIENT makes SQLite copy it,
// so the view need not outlive this call.
void BindKey(sqlite3_stmt* statement, std::string_view key) {
    // An empty view may carry no pointer at all, which SQLite would store as NULL rather than "".
    sqlite3_bind_text(statement, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

}  // namespace

Prefs& Prefs::Instance() {
    // The path is fixed at the first call; a later SetDataDir does not move the open store.
    static Prefs instance((fs::path(Paths::persistentDataPath()) / "prefs.sqlite").string());
    return instance;
}

Prefs::Prefs(std::string file) : file_(std::move(file)) { Open(); }

Prefs::~Prefs() { Close(); }

void Prefs::Close() {
    // Statements go first, because sqlite3_close_v2 keeps a connection alive while statements on
    // it remain. Calling this with nothing open is harmless, so the destructor can run after a
    // failed open.
    statements_.reset();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Prefs::Open() {
    auto result = TryOpen(file_);
    if (result == OpenResult::Opened) return;
    // Only damage leads to a move, and the new file gets a single try; any other outcome falls
    // through to memory.
    if (result == OpenResult::Damaged && MoveAside() && TryOpen(file_) == OpenResult::Opened) return;
    log::Error("Settings store {} cannot be used; settings are kept in memory for this run", file_);
    // file_ keeps the path on disk, so file() does not tell where the settings live now;
    // inMemory() does.
    inMemory_ = true;
    TryOpen(kMemory);
}

// Opens the store and checks it from end to end. A file SQLite does not recognise as a sound database
// is Damaged; a store that merely cannot be reached now (a locked file, a read-only folder) is
// Unreachable and must never be moved aside, because its contents may be perfectly good.
Prefs::OpenResult Prefs::TryOpen(const std::string& path) {
    auto fail = [&](int code, const char* what) {
        // The message belongs to the connection, so it has to be read before Close. Close also
        // leaves db_ and statements_ empty, ready for the next TryOpen.
        log::Warn("Settings store {}: {} failed: {}", path, what, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
        Close();
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Unreachable;
    };

    // NOMUTEX turns off SQLite's own locking of the connection, so mutex_ must be held wherever
    // db_ or a statement is used once construction is over. A failed open can still hand back a
    // connection, which fail closes.
    int code = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                               nullptr);
    if (code != SQLITE_OK) return fail(code, "open");
    sqlite3_extended_result_codes(db_, 1);
    // Waits up to 5 seconds for another connection's lock before a call gives up as busy.
    sqlite3_busy_timeout(db_, 5000);

    // SQLite opens files lazily, so a file that is not a database may first be noticed here. An
    // in-memory database cannot use WAL; it keeps its own journal mode without reporting an error.
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
        code = sqlite3_exec(db_, pragma, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return fail(code, pragma);
    }

    std::string check;
    code = sqlite3_exec(
        db_, "PRAGMA quick_check",
        [](void* out, int, char** values, char**) {
            // Called once per result row: a sound file gives the single row "ok", a damaged one
            // gives descriptions of its problems.
            if (values[0]) static_cast<std::string*>(out)->append(values[0]);
            return 0;
        },
        &check, nullptr);
    if (code != SQLITE_OK) return fail(code, "check");
    // The query itself succeeded, so the damage code is supplied by hand to make fail return
    // Damaged.
    if (check != "ok") return fail(SQLITE_CORRUPT, "check");

    // The value column has no declared type, so SQLite stores integers, doubles and blobs as they
    // were bound; kind records which setter wrote the row.
    code = sqlite3_exec(db_,
                        "CREATE TABLE IF NOT EXISTS prefs("
                        "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
                        nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return fail(code, "create table");

    // Created before preparing, so that when one statement fails, Close finalises those already
    // made.
    statements_ = std::make_unique<Statements>();
    struct Prepared {
        sqlite3_stmt** target;
        const char* sql;
    };
    for (auto [target, sql] : {
             Prepared{&statements_->select, "SELECT kind, value FROM prefs WHERE key = ?1"},
             Prepared{&statements_->upsert,
                      "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                      "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
             Prepared{&statements_->remove, "DELETE FROM prefs WHERE key = ?1"},
             Prepared{&statements_->clear, "DELETE FROM prefs"},
         }) {
        code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, target, nullptr);
        if (code != SQLITE_OK) return fail(code, "prepare");
    }
    return OpenResult::Opened;
}

// Moves the damaged file and its write-ahead log aside under one time-stamped name, so that nothing
// is deleted and the old settings can still be looked at.
bool Prefs::MoveAside() {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::string aside = file_ + ".damaged-" + std::to_string(stamp);
    // Adds a counter when the name is taken: a second move in the same second ends in "-1", the
    // next in "-2".
    for (int n = 1; fs::exists(aside); ++n) aside = file_ + ".damaged-" + std::to_string(stamp) + "-" + std::to_string(n);
    std::error_code error;
    fs::rename(file_, aside, error);
    if (error) {
        log::Error("Settings store {} is damaged and could not be moved aside: {}", file_, error.message());
        return false;
    }
    // The companions keep the same base name, so SQLite can still find the log beside the moved
    // file. Left behind, they would sit next to the new store under the names it uses.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(file_ + suffix, ignored)) fs::rename(file_ + suffix, aside + suffix, ignored);
    }
    log::Warn("Settings store {} was damaged; moved it to {} and started a new one", file_, aside);
    return true;
}

// Finds the row for a key of the given kind; the caller must hold mutex_. On a match the statement
// is returned still standing on its row, so the caller reads column 1 and then resets it. A
// missing key, another kind and a failed step all give null, with the statement already reset.
sqlite3_stmt* Prefs::Lookup(std::string_view key, Kind kind) {
    if (!statements_) return nullptr;
    sqlite3_stmt* statement = statements_->select;
    BindKey(statement, key);
    if (sqlite3_step(statement) != SQLITE_ROW || sqlite3_column_int(statement, 0) != static_cast<int>(kind)) {
        sqlite3_reset(statement);
        return nullptr;
    }
    return statement;
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    std::lock_guard lock(mutex_);
    auto* row = Lookup(key, Kind::Int);
    if (!row) return defaultValue;
    StatementUse use{row};
    return static_cast<int>(sqlite3_column_int64(row, 1));
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    std::lock_guard lock(mutex_);
    auto* row = Lookup(key, Kind::Float);
    if (!row) return defaultValue;
    StatementUse use{row};
    return static_cast<float>(sqlite3_column_double(row, 1));
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::lock_guard lock(mutex_);
    auto* row = Lookup(key, Kind::Text);
    if (!row) return std::string(defaultValue);
    StatementUse use{row};
    // A zero-length blob comes back as a null pointer, which is why null means an empty string
    // here. The bytes belong to SQLite and must be copied before the statement is reset.
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, 1));
    int size = sqlite3_column_bytes(row, 1);
    return bytes ? std::string(bytes, static_cast<size_t>(size)) : std::string();
}

bool Prefs::HasKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (!statements_) return false;
    // The kind is not compared, so this can be true for a key that GetInt answers with its
    // default.
    StatementUse use{statements_->select};
    BindKey(statements_->select, key);
    return sqlite3_step(statements_->select) == SQLITE_ROW;
}

template <class Bind>
void Prefs::Write(std::string_view key, Kind kind, Bind bind) {
    // Shared by the setters: bind fills parameter 3 while the lock is held, so it must not call
    // back into this store. No transaction is opened, so the step commits by itself.
    std::lock_guard lock(mutex_);
    if (!statements_) return;
    sqlite3_stmt* statement = statements_->upsert;
    StatementUse use{statement};
    BindKey(statement, key);
    sqlite3_bind_int(statement, 2, static_cast<int>(kind));
    bind(statement);
    if (sqlite3_step(statement) != SQLITE_DONE) log::Error("Settings store {}: writing failed: {}", file_, sqlite3_errmsg(db_));
}

void Prefs::SetInt(std::string_view key, int value) {
    Write(key, Kind::Int, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, value); });
}

void Prefs::SetFloat(std::string_view key, float value) {
    Write(key, Kind::Float, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, static_cast<double>(value)); });
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    // Texts go in as blobs so that the bytes come back exactly as given, NULs included.
    Write(key, Kind::Text, [&](sqlite3_stmt* s) {
        // A null pointer would be stored as NULL, so an empty text gets a real pointer and a
        // length of 0.
        sqlite3_bind_blob64(s, 3, value.empty() ? "" : value.data(), value.size(), SQLITE_TRANSIENT);
    });
}

void Prefs::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (!statements_) return;
    StatementUse use{statements_->remove};
    BindKey(statements_->remove, key);
    // Deleting a key that does not exist also ends in SQLITE_DONE, so it is not logged as a
    // failure.
    if (sqlite3_step(statements_->remove) != SQLITE_DONE)
        log::Error("Settings store {}: deleting failed: {}", file_, sqlite3_errmsg(db_));
}

void Prefs::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (!statements_) return;
    StatementUse use{statements_->clear};
    // Only rows are removed; the table stays, so the prepared statements remain usable.
    if (sqlite3_step(statements_->clear) != SQLITE_DONE)
        log::Error("Settings store {}: clearing failed: {}", file_, sqlite3_errmsg(db_));
}

void Prefs::Save() {}

}  // namespace engine
