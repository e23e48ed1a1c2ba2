#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/backend/records/Records.h"
#include "engine/io/HttpRequest.h"

namespace ovf {

// The last answers the content API gave about the viewer's saved and listed recipes, kept as files so
// that the saved recipes, their details and the shopping lists still open in a kitchen without a
// network. Each recipe has its card (the record of the saved-recipes and shopping-list answers) and its
// full details, one JSON file each under "offline/cards" and "offline/details" of the folder given.
// Only recipes that are saved or listed are kept; the others' files go when the next copy is written.
class OfflineCopies {
  public:
    explicit OfflineCopies(std::filesystem::path folder);

    // Keeps these records; `kept` are the uids whose copies stay (the saved and listed recipes).
    void KeepCards(const List<Ref<Recipe>>& recipes, const std::vector<std::string>& kept);
    void KeepDetails(const Recipe& recipe, const std::vector<std::string>& kept);

    // The kept cards of these uids in their order, leaving out those without a copy; empty when none
    // has one.
    List<Ref<Recipe>> Cards(const std::vector<int32_t>& uids) const;
    // The kept details of the recipe, or empty.
    Ref<Recipe> Details(int32_t uid) const;

    // Whether a request failed because the service could not be reached at all (no network, no route,
    // no name, a connection that broke or timed out), as opposed to an answer that was wrong.
    static bool Unreachable(const engine::HttpRequest& www);

    const std::filesystem::path& folder() const { return folder_; }

  private:
    void Keep(const std::filesystem::path& file, const Recipe& recipe) const;
    Ref<Recipe> Read(const std::filesystem::path& file) const;
    void Prune(const std::filesystem::path& sub, const std::vector<std::string>& kept) const;
    std::filesystem::path File(const char* sub, int32_t uid) const;

    std::filesystem::path folder_;
};

}  // namespace ovf
