#include "app/screens/DetailsPartners.h"

#include <algorithm>

#include "engine/io/Log.h"

namespace ovf {

namespace {
std::shared_ptr<DetailsPartners>& Installed() {
    static std::shared_ptr<DetailsPartners> partners = std::make_shared<DetailsPartners>();
    return partners;
}
}  // namespace

void DetailsPartners::AddToShoppingList(const Ref<Recipe>& recipe) {
    if (!recipe) return;
    const std::string uid = std::to_string(recipe->uid);
    if (std::find(shoppingList_.begin(), shoppingList_.end(), uid) == shoppingList_.end()) shoppingList_.push_back(uid);
}

void DetailsPartners::RemoveFromShoppingList(const Ref<Recipe>& recipe) {
    if (!recipe) return;
    std::erase(shoppingList_, std::to_string(recipe->uid));
}

void DetailsPartners::OpenNotes(const Ref<Recipe>& recipe, std::function<void()> closed) {
    engine::log::Info("Notes of recipe {} asked for; the notes popup is not part of this build yet", recipe ? recipe->uid : 0);
    if (closed) closed();
}

DetailsPartners& DetailsPartners::Current() { return *Installed(); }

void DetailsPartners::Install(std::shared_ptr<DetailsPartners> partners) {
    Installed() = partners ? std::move(partners) : std::make_shared<DetailsPartners>();
}

}  // namespace ovf
