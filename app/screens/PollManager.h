#pragma once

#include <cstdint>

#include "app/core/Singleton.h"

namespace ovf {

// The last poll this device voted on and the index of the chosen answer in its answer list, kept in
// the settings store ("SavedPollID", "SavedPollAnswerIndex"; -1 when there was no vote). A vote on a
// later poll replaces the earlier one.
class PollManager : public Singleton<PollManager> {
  public:
    static constexpr const char* SAVED_POLL_ID_ = "SavedPollID";
    static constexpr const char* SAVED_POLL_ANSWER_INDEX_ = "SavedPollAnswerIndex";

    void Init() override {}
    int32_t savedID() const;
    int savedAnswerIndex() const;
    // Writes both and saves the store at once.
    void SavePollAnswer(int32_t uid, int answerIndex);
};

}  // namespace ovf
