/*
 * Holds no copy of the vote: each getter reads the settings store afresh, and saving sets the
 * poll's id and the answer index before one Save call.
 */
#include "app/screens/PollManager.h"

#include "engine/io/Prefs.h"

namespace ovf {

int32_t PollManager::savedID() const { return engine::Prefs::Instance().GetInt(SAVED_POLL_ID_, -1); }

int PollManager::savedAnswerIndex() const { return engine::Prefs::Instance().GetInt(SAVED_POLL_ANSWER_INDEX_, -1); }

void PollManager::SavePollAnswer(int32_t uid, int answerIndex) {
    engine::Prefs& prefs = engine::Prefs::Instance();
    prefs.SetInt(SAVED_POLL_ID_, uid);
    prefs.SetInt(SAVED_POLL_ANSWER_INDEX_, answerIndex);
    prefs.Save();
}

}  // namespace ovf
