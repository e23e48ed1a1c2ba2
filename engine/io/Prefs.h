#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The key-value settings store: whole numbers, decimal numbers and texts under text keys, in one SQLite
// file. Every write is committed (WAL, synchronous=FULL) before the call returns, so a value whose Set
// returned survives the process being killed. A key holds one kind of value; reading it as another kind
// gives the default. Texts are stored byte for byte: any Unicode, line breaks and NULs included.
//
// A store file that SQLite cannot read is moved aside (to "<file>.damaged-<time>") and a new, empty
// store is started, with a log line; a folder that cannot be written leaves an in-memory store for the
// run. Nothing here throws.
//
// Safe to use from any thread; the app uses it from the main thread.
class Prefs {
public:
    // The app's store, "prefs.sqlite" in Paths::persistentDataPath(), opened on first use (so a
    // --data-dir must be set before anything reads a setting).
    static Prefs& Instance();

    // A store on an explicit file (tests, tools).
    explicit Prefs(std::string file);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0.0f);
    std::string GetString(std::string_view key, std::string_view defaultValue = {});

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Every write is already durable when it returns, so Save has nothing to wait for: SQLite folds the
    // write-ahead log back into the main file by itself as the log grows and when the store closes. (A
    // fold at every Save made each change on the main thread wait for the disk twice more.)
    void Save();

    const std::string& file() const { return file_; }
    // True when the store could not be kept on disk and lives in memory for this run.
    bool inMemory() const { return inMemory_; }

private:
    enum class Kind { Int = 1, Float = 2, Text = 3 };
    struct Statements;

    enum class OpenResult { Opened, Damaged, Unreachable };
    void Open();
    OpenResult TryOpen(const std::string& path);
    bool MoveAside();
    void Close();
    template <class Bind>
    void Write(std::string_view key, Kind kind, Bind bind);
    sqlite3_stmt* Lookup(std::string_view key, Kind kind);

    std::string file_;
    bool inMemory_ = false;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> statements_;
    std::mutex mutex_;
};

}  // namespace engine
