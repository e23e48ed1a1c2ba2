/*
 * Stores view and click hits in an SQLite file and lists them again. Open has to succeed before
 * Record can store anything. Record checks the parameters first, gathers those without a column of
 * their own into one JSON text and inserts a row; List turns the rows back into JSON. One mutex
 * guards the database handle, which OpenFile may replace.
 */
#include "server/Collector.h"

#include "server/StoreFile.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>

namespace ovf::server {
namespace {

// The UNIQUE on hit is what lets Record recognise a repeated hit, and seq gives List its order of
// arrival.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS hits(seq INTEGER PRIMARY KEY, hit TEXT NOT NULL UNIQUE, kind TEXT NOT NULL,"
    " site TEXT NOT NULL, fields TEXT NOT NULL, received REAL NOT NULL);";

// Names and values are short texts; anything longer is no hit of ours.
constexpr std::size_t kMaxParameters = 32;
constexpr std::size_t kMaxValueBytes = 1024;

bool IsDigits(const std::string& text, std::size_t count) {
  return text.size() == count && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Accepts 1 to 64 lowercase hexadecimal digits; "3fa9" passes, "3FA9" does not.
bool IsHitId(const std::string& text) {
  return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
  });
}

// Returns the first match, as a pointer into the parameters that is valid only while they live.
const std::string* Value(const HitCollector::Parameters& parameters, std::string_view name) {
  for (const auto& [key, value] : parameters)
    if (key == name) return &value;
  return nullptr;
}

}  // namespace

HitCollector::~HitCollector() {
  std::lock_guard lock(mutex_);
  if (db_) sqlite3_close(db_);
}

bool HitCollector::Open(const std::filesystem::path& folder, std::string* error) {
  return OpenStoreFile(folder, "hits.sqlite", "hit store",
                       [&](const std::filesystem::path& file) { return OpenFile(file, error); });
}

bool HitCollector::OpenFile(const std::filesystem::path& file, std::string* error) {
  std::lock_guard lock(mutex_);
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  if (sqlite3_open(file.c_str(), &db_) == SQLITE_OK) {
    sqlite3_busy_timeout(db_, 2000);
    char* message = nullptr;
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, &message) == SQLITE_OK) return true;
    sqlite3_free(message);
  }
  // SQLite can leave a handle even when opening fails. The message is read from it first, and then
  // it is closed and cleared, so a null db_ means that the store is not open.
  if (error) *error = "cannot use " + file.string() + ": " + (db_ ? sqlite3_errmsg(db_) : "");
  sqlite3_close(db_);
  db_ = nullptr;
  return false;
}

HitCollector::Outcome HitCollector::Record(const Parameters& parameters) {
  const std::string* kind = Value(parameters, "kind");
  const std::string* site = Value(parameters, "site");
  const std::string* hit = Value(parameters, "hit");
  if (!kind || (*kind != "view" && *kind != "click")) return {400, "kind must be view or click"};
  if (!site || !IsDigits(*site, 6)) return {400, "site must be six digits"};
  if (!hit || !IsHitId(*hit)) return {400, "hit must be a hexadecimal id"};
  if (parameters.size() > kMaxParameters) return {400, "too many fields"};
  Json fields = Json::MakeObject();
  for (const auto& [name, value] : parameters) {
    // This limit also covers kind, site and hit, because it comes before they are skipped.
    if (name.size() > 64 || value.size() > kMaxValueBytes) return {400, "field too long: " + name.substr(0, 64)};
    if (name == "kind" || name == "site" || name == "hit") continue;
    fields.Set(name, value);
  }

  // Checking and building the fields need no database, so the lock is taken only from here on.
  std::lock_guard lock(mutex_);
  if (!db_) return {500, "the hit store is not open"};
  sqlite3_stmt* statement = nullptr;
  // A repeated hit id inserts nothing and still ends in SQLITE_DONE. A client that sends the same
  // hit twice gets the same success answer, and the first row stays.
  sqlite3_prepare_v2(db_,
                     "INSERT INTO hits(hit, kind, site, fields, received) VALUES(?1, ?2, ?3, ?4, ?5)"
                     " ON CONFLICT(hit) DO NOTHING",
                     -1, &statement, nullptr);
  if (!statement) return {500, sqlite3_errmsg(db_)};
  const std::string dumped = fields.Dump();
  // Length -1 makes SQLite read up to the terminating zero, which fits here because the checks
  // above leave no zero byte inside these three values.
  sqlite3_bind_text(statement, 1, hit->c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(statement, 2, kind->c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(statement, 3, site->c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(statement, 4, dumped.c_str(), static_cast<int>(dumped.size()), SQLITE_TRANSIENT);
  sqlite3_bind_double(statement, 5,
                      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
  const int rc = sqlite3_step(statement);
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE) return {500, sqlite3_errmsg(db_)};
  return {};
}

Json HitCollector::List() const {
  Json answer = Json::MakeObject();
  Json list = Json::MakeArray();
  std::lock_guard lock(mutex_);
  // Stays null if the store is not open or the query cannot be prepared. The loop is then skipped,
  // finalizing null does nothing, and the answer has an empty list.
  sqlite3_stmt* statement = nullptr;
  if (db_) sqlite3_prepare_v2(db_, "SELECT hit, kind, site, fields FROM hits ORDER BY seq", -1, &statement, nullptr);
  while (statement && sqlite3_step(statement) == SQLITE_ROW) {
    auto text = [statement](int column) {
      const unsigned char* value = sqlite3_column_text(statement, column);
      return std::string(value ? reinterpret_cast<const char*>(value) : "");
    };
    Json item = Json::MakeObject();
    item.Set("hit", text(0));
    item.Set("kind", text(1));
    item.Set("site", text(2));
    // Stored text that does not parse gives an empty object, so one bad row does not spoil the
    // list.
    item.Set("fields", Json::Parse(text(3)).value_or(Json::MakeObject()));
    list.Push(std::move(item));
  }
  sqlite3_finalize(statement);
  answer.Set("hits", std::move(list));
  return answer;
}

}  // namespace ovf::server
