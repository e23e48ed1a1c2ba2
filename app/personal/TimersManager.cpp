/*
 * Keeps the running timers and a saved list of their ids in step, so that the timers can be built
 * again at the next start. Creating a timer writes its id to the list, and removing it takes the
 * id out; Init reads the list back. When a timer ends, its event leads to HandleTimerTimedOut,
 * which removes it and opens an alert unless one is open already. Closing the alert leads the user
 * to the recipe or to the timers view. popupOpen_ and alertRecipeUid_ carry the state from the
 * opening of the alert to its closing.
 */
#include "app/personal/TimersManager.h"

#include <charconv>
#include <memory>
#include <vector>

#include "app/backend/www/WWWManager.h"
#include "app/core/AudioIDs.h"
#include "app/core/AudioManager.h"
#include "app/core/LanguageManager.h"
#include "app/core/LanguageTextIDs.h"
#include "app/core/ResourcePaths.h"
#include "app/ui/Popup.h"
#include "app/ui/PopupsManager.h"
#include "app/ui/View.h"
#include "app/ui/ViewsManager.h"
#include "engine/io/Log.h"
#include "engine/io/Prefs.h"
#include "engine/scene/Element.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace ovf {

namespace {

// Empty pieces are dropped, so the blank after the last id adds no empty id. "1234_56_0
// GenericTimer " has blanks at 9 and 22; the last round starts at 23, the end of the text, finds
// nothing and stops.
std::vector<std::string> SplitIDs(std::string_view stored) {
    std::vector<std::string> ids;
    std::size_t at = 0;
    while (at <= stored.size()) {
        const std::size_t end = stored.find(' ', at);
        const std::string_view piece = stored.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        if (!piece.empty()) ids.emplace_back(piece);
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return ids;
}

std::string Text(std::string_view id) { return LanguageManager::Instance()->GetLanguageText(id); }

// The recipe uid at the head of a step timer's id, when it is a whole number.
std::optional<int> RecipeUidOf(const std::string& id) {
    // Without a "_" find gives npos and the whole id is the head; "1234_56_0" gives "1234".
    const std::string head = id.substr(0, id.find('_'));
    int uid = 0;
    const auto [end, error] = std::from_chars(head.data(), head.data() + head.size(), uid);
    // The whole head must be digits that fit an int: "12ab" stops early and "GenericTimer" fails
    // at once, and both give no uid.
    if (head.empty() || error != std::errc() || end != head.data() + head.size()) return std::nullopt;
    return uid;
}

}  // namespace

void TimersManager::Init() {
    popupOpen_ = false;
    justStartedOrUnpaused_ = true;
    // A repeated Init must destroy the old elements before the map forgets them, or they would go
    // on beside the new ones.
    for (auto& [id, timer] : timers_)
        if (Timer* t = timer.get()) engine::Destroy(&t->element());
    timers_.clear();
    const std::string stored = engine::Prefs::Instance().GetString(TIMERS_SAVE_ID_, "");
    // The ids are listed already, so this takes the inner CreateTimer_, which leaves the saved
    // list alone.
    for (const std::string& id : SplitIDs(stored)) CreateTimer_(id);
}

void TimersManager::AttemptToRestartAllTimers() {
    for (auto& [id, timer] : timers_)
        if (Timer* t = timer.get()) t->AttemptRestartTimerFromSave();
}

std::string TimersManager::StepTimerID(const std::string& stepID, int timerIndex) {
    // Step "1234_56_0" with index 2 becomes "1234_56_0_2"; the recipe uid stays at the head, where
    // RecipeUidOf reads it.
    return timerIndex <= 0 ? stepID : stepID + "_" + std::to_string(timerIndex);
}

Timer* TimersManager::CreateTimer(const std::string& id) {
    engine::Prefs& prefs = engine::Prefs::Instance();
    prefs.SetString(TIMERS_SAVE_ID_, prefs.GetString(TIMERS_SAVE_ID_, "") + id + SEPARATION_CHARACTER_);
    prefs.Save();
    return CreateTimer_(id);
}

Timer* TimersManager::CreateTimer_(const std::string& id) {
    // Null tells the caller that a live timer has this id. An entry whose timer is gone does not
    // count and is overwritten below.
    if (auto found = timers_.find(id); found != timers_.end() && found->second.alive()) return nullptr;
    engine::Element* element = scene().CreateElement(TIMER_NAME_PREFIX_ + id, this->element().parent());
    // Only a timer at the root needs to be kept across scene changes by itself; otherwise it sits
    // under the manager's own parent.
    element->survivesSceneChanges(this->element().parent() == nullptr);
    Timer* timer = element->AddComponent<Timer>();
    timer->Init(id);
    timer->OnTimerTimedOut.Add(this, &TimersManager::HandleTimerTimedOut);
    timers_[id] = timer;
    return timer;
}

void TimersManager::RemoveTimer(const std::string& idIn) {
    // A copy: the id may be the timer's own, which ends with it.
    const std::string id = idIn;
    auto found = timers_.find(id);
    if (found == timers_.end()) return;
    if (Timer* timer = found->second.get()) {
        timer->ClearSavedTimerData();
        timer->StopTimer();
        engine::Destroy(&timer->element());
    }
    timers_.erase(found);
    engine::Prefs& prefs = engine::Prefs::Instance();
    // The list is built anew in its old order, without any copy of the id: taking "GenericTimer"
    // out of "1234_56_0 GenericTimer " leaves "1234_56_0 ".
    std::string kept;
    for (const std::string& listed : SplitIDs(prefs.GetString(TIMERS_SAVE_ID_, "")))
        if (listed != id) kept += listed + SEPARATION_CHARACTER_;
    prefs.SetString(TIMERS_SAVE_ID_, kept);
    prefs.Save();
}

Timer* TimersManager::RetrieveTimer(const std::string& id) const {
    auto found = timers_.find(id);
    // Null stands both for an unknown id and for an entry whose timer no longer exists.
    return found == timers_.end() ? nullptr : found->second.get();
}

void TimersManager::HandleTimerTimedOut(const std::string& idIn) {
    const std::string id = idIn;
    RemoveTimer(id);
    // Timers that end while an alert shows are removed silently.
    if (popupOpen_) return;
    // From here each way out without an alert has to reset the flag, or later timers would end
    // silently.
    popupOpen_ = true;
    alertRecipeUid_.reset();
    if (id != GENERERIC_TIMER_SAVE_ID) {
        // An empty uid means the general timer when the alert closes, so a step timer without a
        // readable uid must not get that far.
        alertRecipeUid_ = RecipeUidOf(id);
        if (!alertRecipeUid_) {
            engine::log::Warn("Timer {} ended: its id names no recipe, so no alert is shown", id);
            popupOpen_ = false;
            return;
        }
    }
    // On the first frame after start-up or after coming back to the front the notification has rung
    // already.
    if (!justStartedOrUnpaused_) AudioManager::Instance()->PlayMusic(AudioIDs::TIMER_ALARM);
    auto* popup = PopupsManager::Instance()->GetPopupInstance<AlertPopup>(ResourcePaths::ALERT_POPUP);
    if (popup == nullptr) {
        // The alarm is otherwise stopped when the alert closes, which cannot happen without a
        // popup.
        AudioManager::Instance()->StopMusic();
        popupOpen_ = false;
        return;
    }
    popup->SetAlertPopupContent(Text(LanguageTextIDs::TIMER_DONE_POPUP_TITLE),
                                Text(LanguageTextIDs::TIMER_DONE_POPUP_MESSAGE), Text("OK"));
    popup->OnCloseCompleted.Add(this, &TimersManager::HandleTimerPopupClosed_);
    popup->Open(false);
}

void TimersManager::HandleTimerPopupClosed_(Popup* popup) {
    // The handler is added at each opening, so it is taken off here to run once per alert.
    if (popup != nullptr) popup->OnCloseCompleted.Remove(this, &TimersManager::HandleTimerPopupClosed_);
    AudioManager::Instance()->StopMusic();
    ViewsManager& views = *ViewsManager::Instance();
    const std::string current = views.currentView() ? views.currentView()->viewName() : std::string();
    if (alertRecipeUid_) {
        WWWManager& www = *WWWManager::Instance();
        const Ref<Recipe>& open = www.currentRecipe();
        // With recipe 1234 open, the alert of a timer of 1234 closes without any change of view.
        const bool sameRecipeOpen = current == View::RECIPE_DETAILS_VIEW && open && open->uid == *alertRecipeUid_;
        if (!sameRecipeOpen) {
            // From another recipe's details the open recipe goes on the back stack (it is still the
            // current recipe here), and the timer's recipe opens as a new details view.
            views.SetBackViewForView(View::RECIPE_DETAILS_VIEW, current);
            auto recipe = std::make_shared<Recipe>();
            recipe->uid = *alertRecipeUid_;
            www.currentRecipe(recipe);
            views.ShowView(View::RECIPE_DETAILS_VIEW, true);
        }
    } else if (current != View::TIMERS_VIEW) {
        views.SetBackViewForView(View::TIMERS_VIEW, current);
        views.ShowView(View::TIMERS_VIEW, true);
    }
    alertRecipeUid_.reset();
    popupOpen_ = false;
}

void TimersManager::OnApplicationPause(bool paused) {
    // Only coming back sets the flag; going to the background leaves it as it is.
    if (!paused) justStartedOrUnpaused_ = true;
}

// Timers that end before this call in the first frame stay without alarm music; later ones ring.
void TimersManager::LateUpdate() { justStartedOrUnpaused_ = false; }

}  // namespace ovf
