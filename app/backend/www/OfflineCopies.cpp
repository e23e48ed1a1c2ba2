/*
 * Keeps recipes as JSON files so that they can be shown without a connection. Short cards and full
 * details live in separate subfolders, one file per uid. Each keep call writes the recipes whose
 * uid is in the caller's kept list and then prunes that subfolder down to the list. Reading goes
 * through Read(), which returns null for a copy it cannot use, and Unreachable() tells which
 * request errors mean that the server was not reached.
 */
#include "app/backend/www/OfflineCopies.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/backend/json/Json.h"
#include "engine/io/Log.h"

namespace ovf {

namespace {

constexpr const char* CARDS = "cards";
constexpr const char* DETAILS = "details";
// A kept record is one recipe; anything far larger is not one of ours.
constexpr std::uintmax_t MAX_COPY_BYTES = 4u << 20;

}  // namespace

OfflineCopies::OfflineCopies(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path OfflineCopies::File(const char* sub, int32_t uid) const {
    return folder_ / sub / (std::to_string(uid) + ".json");
}

// With kept 7 and 12 and recipes 7 and 9, this writes 7.json, leaves an existing 12.json alone and
// removes 9.json. A null list writes nothing but still prunes.
void OfflineCopies::KeepCards(const List<Ref<Recipe>>& recipes, const std::vector<std::string>& kept) {
    if (recipes)
        for (const Ref<Recipe>& recipe : *recipes)
            if (recipe && std::find(kept.begin(), kept.end(), std::to_string(recipe->uid)) != kept.end())
                Keep(File(CARDS, recipe->uid), *recipe);
    Prune(CARDS, kept);
}

void OfflineCopies::KeepDetails(const Recipe& recipe, const std::vector<std::string>& kept) {
    // A recipe that is not in kept is not written, and Prune() then removes any older copy of it.
    if (std::find(kept.begin(), kept.end(), std::to_string(recipe.uid)) != kept.end()) Keep(File(DETAILS, recipe.uid), recipe);
    Prune(DETAILS, kept);
}

void OfflineCopies::Keep(const std::filesystem::path& file, const Recipe& recipe) const {
    // Written beside the copy and moved over it, so a copy is never half written.
    std::error_code error;
    // A failure here is not checked, because opening the file below then fails and is reported.
    std::filesystem::create_directories(file.parent_path(), error);
    const std::filesystem::path temporary = file.string() + ".part";
    {
        // The inner block closes the stream, and so flushes it, before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << json::Encode(recipe);
        if (!out) {
            engine::log::Warn("The offline copy {} could not be written", file.string());
            return;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) engine::log::Warn("The offline copy {} could not be written: {}", file.string(), error.message());
}

void OfflineCopies::Prune(const std::filesystem::path& sub, const std::vector<std::string>& kept) const {
    std::error_code error;
    // The error-code forms do not throw: a subfolder that does not exist yet simply ends the loop.
    for (std::filesystem::directory_iterator it(folder_ / sub, error), end; !error && it != end; it.increment(error)) {
        const std::filesystem::path& path = it->path();
        // A leftover "12.json.part" has the extension ".part", so it is removed even when 12 is
        // kept.
        if (path.extension() == ".json" && std::find(kept.begin(), kept.end(), path.stem().string()) != kept.end()) continue;
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
}

Ref<Recipe> OfflineCopies::Read(const std::filesystem::path& file) const {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // A missing file ends here without a warning, as a recipe that was never kept is an ordinary
    // case.
    if (error || size > MAX_COPY_BYTES) return nullptr;
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto decoded = json::Decode<Recipe>(text);
    if (!decoded) {
        engine::log::Warn("The offline copy {} is damaged and is not used", file.string());
        return nullptr;
    }
    return decoded.value;
}

List<Ref<Recipe>> OfflineCopies::Cards(const std::vector<int32_t>& uids) const {
    auto cards = MakeList<Ref<Recipe>>();
    // Keeps the order of uids and skips those without a usable copy, so the result can be shorter
    // than uids, or empty, but not null.
    for (const int32_t uid : uids)
        if (Ref<Recipe> card = Read(File(CARDS, uid))) cards->push_back(std::move(card));
    return cards;
}

Ref<Recipe> OfflineCopies::Details(int32_t uid) const { return Read(File(DETAILS, uid)); }

bool OfflineCopies::Unreachable(const engine::HttpRequest& www) {
    switch (www.errorKind()) {
        case engine::HttpError::Refused:
        case engine::HttpError::NameLookup:
        case engine::HttpError::Reset:
        case engine::HttpError::TimedOut:
            return true;
        // Every other kind counts as reachable, a request without an error included.
        default:
            return false;
    }
}

}  // namespace ovf
