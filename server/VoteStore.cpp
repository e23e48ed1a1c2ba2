/*
 * Keeps vote counts and rating sums in two maps backed by SQLite. Open goes through OpenStoreFile,
 * which calls OpenFile once or twice; that creates the tables and fills the maps from them.
 * AddVote and AddRating write the row first and then update the map and the generation, while the
 * readers look only at the maps. The public methods take mutex_, by way of OpenFile in the case of
 * Open, and the methods ending in Locked expect it to be held.
 */
#include "server/VoteStore.h"

#include "server/StoreFile.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <chrono>

namespace ovf::server {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS poll_votes(poll_uid INTEGER NOT NULL, answer_uid INTEGER NOT NULL,"
    " votes INTEGER NOT NULL, PRIMARY KEY(poll_uid, answer_uid));"
    "CREATE TABLE IF NOT EXISTS recipe_ratings(id INTEGER PRIMARY KEY, recipe_uid INTEGER NOT NULL,"
    " rating INTEGER NOT NULL, created REAL NOT NULL);";

// One prepared statement, finalised on every path out.
class Statement {
 public:
  // When preparing fails, SQLite sets the pointer to null; callers test that through operator
  // bool, and finalising null does nothing.
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return statement_; }
  explicit operator bool() const { return statement_ != nullptr; }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace

VoteStore::~VoteStore() {
  std::lock_guard lock(mutex_);
  CloseLocked();
}

void VoteStore::CloseLocked() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool VoteStore::ExecLocked(const char* sql) {
  char* message = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    spdlog::warn("vote store: {}", message ? message : sqlite3_errstr(rc));
    // The message is allocated by SQLite and must go back through sqlite3_free, which accepts
    // null.
    sqlite3_free(message);
    return false;
  }
  return true;
}

// Takes no lock itself: OpenFile locks on each attempt, and mutex_ is not recursive.
bool VoteStore::Open(const std::filesystem::path& folder, std::string* error) {
  return OpenStoreFile(folder, "votes.sqlite", "vote store",
                       [&](const std::filesystem::path& file) { return OpenFile(file, error); });
}

bool VoteStore::OpenFile(const std::filesystem::path& file, std::string* error) {
  std::lock_guard lock(mutex_);
  CloseLocked();
  // A failed open usually still yields a handle, which carries the error text and has to be
  // closed.
  if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
    if (error) *error = "cannot open " + file.string() + ": " + (db_ ? sqlite3_errmsg(db_) : "");
    CloseLocked();
    return false;
  }
  // Waits up to 2000 ms for a lock held by another connection before giving up.
  sqlite3_busy_timeout(db_, 2000);
  // sqlite3_open hardly looks at the file's content, so one that is not a database shows up only
  // here.
  if (!ExecLocked(kSchema) || !LoadLocked()) {
    if (error) *error = "cannot use " + file.string() + ": " + sqlite3_errmsg(db_);
    // Closed after the error text is read, and before OpenStoreFile renames the file. LoadLocked
    // has finalised its statements by then; an open one would make sqlite3_close refuse.
    CloseLocked();
    return false;
  }
  return true;
}

bool VoteStore::LoadLocked() {
  // A failed attempt may have left some rows behind, so each load starts empty.
  votes_.clear();
  ratings_.clear();
  Statement votes(db_, "SELECT poll_uid, answer_uid, votes FROM poll_votes");
  if (!votes) return false;
  int rc;
  while ((rc = sqlite3_step(votes.get())) == SQLITE_ROW) {
    votes_[{sqlite3_column_int(votes.get(), 0), sqlite3_column_int(votes.get(), 1)}] =
        sqlite3_column_int(votes.get(), 2);
  }
  // The loop also ends on an error; only SQLITE_DONE means that all rows were read.
  if (rc != SQLITE_DONE) return false;
  Statement ratings(db_, "SELECT recipe_uid, SUM(rating), COUNT(*) FROM recipe_ratings GROUP BY recipe_uid");
  if (!ratings) return false;
  while ((rc = sqlite3_step(ratings.get())) == SQLITE_ROW) {
    ratings_[sqlite3_column_int(ratings.get(), 0)] =
        RatingSum{sqlite3_column_double(ratings.get(), 1), sqlite3_column_int(ratings.get(), 2)};
  }
  return rc == SQLITE_DONE;
}

bool VoteStore::AddVote(int pollUid, int answerUid) {
  std::lock_guard lock(mutex_);
  if (!db_) return false;
  Statement statement(db_,
                      "INSERT INTO poll_votes(poll_uid, answer_uid, votes) VALUES(?1, ?2, 1)"
                      " ON CONFLICT(poll_uid, answer_uid) DO UPDATE SET votes = votes + 1");
  if (!statement) return false;
  sqlite3_bind_int(statement.get(), 1, pollUid);
  sqlite3_bind_int(statement.get(), 2, answerUid);
  if (sqlite3_step(statement.get()) != SQLITE_DONE) return false;
  // Reached only after the row is written, so a failed write leaves the map and the generation as
  // they were.
  ++votes_[{pollUid, answerUid}];
  ++generation_;
  return true;
}

bool VoteStore::AddRating(int recipeUid, int rating) {
  std::lock_guard lock(mutex_);
  if (!db_) return false;
  Statement statement(db_, "INSERT INTO recipe_ratings(recipe_uid, rating, created) VALUES(?1, ?2, ?3)");
  if (!statement) return false;
  sqlite3_bind_int(statement.get(), 1, recipeUid);
  sqlite3_bind_int(statement.get(), 2, rating);
  auto now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  sqlite3_bind_double(statement.get(), 3, now);
  if (sqlite3_step(statement.get()) != SQLITE_DONE) return false;
  // The first rating creates a zero entry. Ratings 4 and 5 give sum 9 and count 2, the same totals
  // LoadLocked gets from its query.
  auto& sum = ratings_[recipeUid];
  sum.sum += rating;
  sum.count += 1;
  ++generation_;
  return true;
}

int VoteStore::Votes(int pollUid, int answerUid) const {
  std::lock_guard lock(mutex_);
  auto found = votes_.find({pollUid, answerUid});
  return found == votes_.end() ? 0 : found->second;
}

VoteStore::RatingSum VoteStore::Ratings(int recipeUid) const {
  std::lock_guard lock(mutex_);
  auto found = ratings_.find(recipeUid);
  return found == ratings_.end() ? RatingSum{} : found->second;
}

std::uint64_t VoteStore::Generation() const {
  std::lock_guard lock(mutex_);
  return generation_;
}

}  // namespace ovf::server
