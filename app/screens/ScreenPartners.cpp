#include "app/screens/ScreenPartners.h"

#include <algorithm>

#include "engine/io/Log.h"

namespace ovf {

namespace {
std::shared_ptr<ScreenPartners>& installed() {
    static std::shared_ptr<ScreenPartners> partners = std::make_shared<ScreenPartners>();
    return partners;
}
}  // namespace

void ScreenPartners::ShowWebPage(const std::string& pageURL) {
    engine::log::Info("Web page {} asked for; the in-app web page is not part of this build yet", pageURL);
}

void ScreenPartners::ShareText(const std::string& chooserTitle, const std::string& text) {
    engine::log::Info("Sharing asked for ({}): {}", chooserTitle, text);
}

bool ScreenPartners::IsRecipeSaved(const std::string& uid) const {
    return std::find(savedRecipes_.begin(), savedRecipes_.end(), uid) != savedRecipes_.end();
}

void ScreenPartners::AddIDToSavedRecipes(const std::string& uid) {
    if (IsRecipeSaved(uid)) return;
    savedRecipes_.push_back(uid);
    OnRecipeSaved.Raise(uid, true);
}

void ScreenPartners::RemoveIDFromSavedRecipes(const std::string& uid) {
    if (!IsRecipeSaved(uid)) return;
    std::erase(savedRecipes_, uid);
    OnRecipeSaved.Raise(uid, false);
}

ScreenPartners& ScreenPartners::Current() { return *installed(); }

void ScreenPartners::Install(std::shared_ptr<ScreenPartners> partners) {
    installed() = partners ? std::move(partners) : std::make_shared<ScreenPartners>();
}

}  // namespace ovf
