#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

struct sqlite3;

namespace ovf::server {

// Poll votes and recipe ratings, kept in SQLite in the service's data folder so that they survive a
// restart. Every write is committed before it returns. Counts are also held in memory, so reading
// them costs no query. Safe for concurrent use.
class VoteStore {
 public:
  struct RatingSum {
    double sum = 0;
    int count = 0;
  };

  VoteStore() = default;
  ~VoteStore();
  VoteStore(const VoteStore&) = delete;
  VoteStore& operator=(const VoteStore&) = delete;

  // Opens (or creates) "votes.sqlite" in the folder. A damaged file is moved aside and a new one
  // started. False, with the reason, when the folder cannot hold a database at all.
  bool Open(const std::filesystem::path& folder, std::string* error);

  bool AddVote(int pollUid, int answerUid);
  bool AddRating(int recipeUid, int rating);

  int Votes(int pollUid, int answerUid) const;
  RatingSum Ratings(int recipeUid) const;
  // Changes with every vote and rating, so that cached answers can tell they are stale.
  std::uint64_t Generation() const;

 private:
  bool OpenFile(const std::filesystem::path& file, std::string* error);
  bool LoadLocked();
  bool ExecLocked(const char* sql);
  void CloseLocked();

  mutable std::mutex mutex_;
  sqlite3* db_ = nullptr;
  std::map<std::pair<int, int>, int> votes_;
  std::map<int, RatingSum> ratings_;
  std::uint64_t generation_ = 0;
};

}  // namespace ovf::server
