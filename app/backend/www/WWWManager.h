#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/backend/digest/DigestRequest.h"
#include "app/backend/records/Records.h"
#include "app/backend/www/OfflineCopies.h"
#include "app/backend/www/WWWPartners.h"
#include "app/core/Singleton.h"
#include "engine/loop/Event.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Handle.h"

namespace engine {
class Image;
}

namespace ovf {

// The app's one client of the content API and the holder of what it fetched. Every operation runs
// as a routine on this manager: the answer passes the error manager's gate, is normalised (empty
// lists and records in place of missing ones, dates converted), stored, and announced by the
// operation's event. A reported failure stops every routine here, so its batch raises nothing.
class WWWManager : public Singleton<WWWManager> {
  public:
    using WWWEvent = engine::Event<>;
    using WWWImageEvent = engine::Event<const std::string&, const std::shared_ptr<engine::Sprite>&>;

    static constexpr int IMAGE_MAX_HOURS_IN_CACHE_ = 168;
    static constexpr const char* API_ = "/qamapi/ovf/1.0.0/";

    WWWManager();
    void Init() override;

    // Content API operations.
    void GetHomeData();
    void GetPageDetails(const std::string& pageType);
    void GetPagesData(const std::string& pageType);
    void GetSearchOptionsData();
    void GetSearchResultsData();
    void GetSavedRecipesData();
    void GetShoppingListRecipesData(const Ref<RequestSearch>& request);
    void GetRecipeDetails(const Ref<Recipe>& recipeIn);
    void SubmitPoll(const Ref<Answer>& selectedAnswer, int selectedAnswerIndex);
    void SubmitRating(int ratingIn, const Ref<Recipe>& recipeIn);
    void GetPhotoFrameIDs();

    // List housekeeping.
    void ClearAllPages();
    // Also starts a new search: answers still on their way for the earlier one are dropped.
    void ClearAllSearchResults();
    void ClearAllSavedRecipes();
    void ValidateAllSavedRecipes();
    void RegisterPhotoFrameID(const std::string& id);

    // Raises OnImageReceived(url, sprite) when the picture arrives, from the cache file when it is at
    // most seven days old; OnImageFailed(url) when it cannot be had. A picture that only draws is
    // decoded no larger than it needs to be to cover `drawnSize` (the box it covers on screen, in
    // device pixels; whole when empty); a readable one is always decoded whole, as whoever reads its
    // pixels wants all of them. An address already on its way is not asked again: its one answer goes
    // to every listener, decoded for the largest size asked meanwhile. A cached picture that is still
    // on screen somewhere, at least as large as asked, is announced again without being read anew.
    void GetImage(const std::string& url, bool readable, bool useQamDigestRequest, engine::PictureSize drawnSize = {});
    // The same for a picture that only draws, shown in `image` and decoded no larger than it is drawn
    // there (engine/ui/PictureBox.h). The size is read at the end of the frame, once the frame's layout
    // has run (a card filled this frame has its final size only then), and the request goes out then,
    // which is before the network is next looked at; it is read again when the picture arrives, and a
    // picture that has meanwhile grown on screen is decoded again at its new size.
    void GetImageShownIn(const std::string& url, bool useQamDigestRequest, engine::Handle<engine::Image> image);
    // Asks the player service for an embeddable player and plays it in the web video.
    void GetVideoURL(const std::string& videoID);

    // Read accessors.
    const Ref<Page>& highlightedPage() const { return highlightedPage_; }
    const List<Ref<PageContent>>& callToActionContent() const { return callToActionContent_; }
    const Ref<Recipe>& highlightedRecipe() const { return highlightedRecipe_; }
    const Ref<Poll>& poll() const { return poll_; }
    const List<Ref<CategorizedRecipe>>& categorizedRecipes() const { return categorizedRecipes_; }
    const List<Ref<Lint>>& mixedContentLints() const { return mixedContentLints_; }
    const List<Ref<Candidate>>& candidates() const { return candidates_; }
    const List<Ref<Page>>& pages() const { return pages_; }
    const List<Ref<Page>>& allPages() const { return allPages_; }
    const List<Ref<Category>>& searchCategories() const { return searchCategories_; }
    const List<int32_t>& searchDifficulties() const { return searchDifficulties_; }
    const List<Ref<Tag>>& searchArticleTags() const { return searchArticleTags_; }
    const List<Ref<Tag>>& searchVideoTags() const { return searchVideoTags_; }
    const List<Ref<Recipe>>& searchResults() const { return searchResults_; }
    const List<Ref<Recipe>>& allSearchResults() const { return allSearchResults_; }
    const List<Ref<Recipe>>& savedRecipes() const { return savedRecipes_; }
    const List<Ref<Recipe>>& allSavedRecipes() const { return allSavedRecipes_; }
    const List<Ref<Recipe>>& shoppingListRecipes() const { return shoppingListRecipes_; }
    const List<std::string>& currentPhotoFrameIDs() const { return currentPhotoFrameIDs_; }
    // Whether the last answer of these operations came from the offline copies: the service could not
    // be reached, and what the viewer saw there before is shown again.
    bool savedRecipesOffline() const { return savedRecipesOffline_; }
    bool shoppingListRecipesOffline() const { return shoppingListRecipesOffline_; }
    bool recipeDetailsOffline() const { return recipeDetailsOffline_; }
    OfflineCopies& offlineCopies() { return offlineCopies_; }

    // Read and write accessors, set by the views.
    const Ref<Recipe>& currentRecipe() const { return currentRecipe_; }
    void currentRecipe(Ref<Recipe> recipe) { currentRecipe_ = std::move(recipe); }
    const Ref<Page>& currentPage() const { return currentPage_; }
    void currentPage(Ref<Page> page) { currentPage_ = std::move(page); }
    const Ref<RequestSearch>& lastSearchRequest() const { return lastSearchRequest_; }
    void lastSearchRequest(Ref<RequestSearch> request) { lastSearchRequest_ = std::move(request); }
    const std::string& lastSearchString() const { return lastSearchString_; }
    void lastSearchString(std::string text) { lastSearchString_ = std::move(text); }
    const Ref<Tag>& lastSearchTag() const { return lastSearchTag_; }
    void lastSearchTag(Ref<Tag> tag) { lastSearchTag_ = std::move(tag); }

    WWWPartners& partners() const { return *partners_; }
    void partners(std::shared_ptr<WWWPartners> partners);
    // The views' input gate, opened when a request the views wait on completes. It is installed on
    // its own, so that installing it keeps whichever partners are in place and installing partners
    // keeps it; empty means no views to open.
    void interactionEnabler(std::function<void()> enable) { interactionEnabler_ = std::move(enable); }

    WWWEvent OnHomeDataReceived;
    WWWEvent OnPageDetailsReceived;
    WWWEvent OnPagesDataReceived;
    WWWEvent OnSearchOptionsDataReceived;
    WWWEvent OnSearchResultsDataReceived;
    WWWEvent OnSavedRecipesDataReceived;
    WWWEvent OnTopRecipesDataReceived;  // declared for its listeners; no answer raises it
    WWWEvent OnRecipeDetailsReceived;
    WWWEvent OnPollSubmitted;
    WWWEvent OnRatingSubmitted;
    WWWEvent OnShoppingListRecipesDataReceived;
    WWWEvent OnPhotoFrameIDsReceived;
    WWWImageEvent OnImageReceived;
    engine::Event<const std::string&> OnImageFailed;

    // The cache file of an image address: the persistent data folder, "/" and the MD5 of the address.
    static std::string ImageCachePath(const std::string& url);

  private:
    using Finished = std::shared_ptr<engine::HttpRequest>;

    void CreateLists();
    // Input is allowed again: the views' gate opens and the partners are told.
    void EnableInteraction();
    // Starts a request routine on this manager; the handler runs with the finished request. The
    // routine belongs to this manager, so the handler never outlives it.
    void Start(const std::string& dir, std::string body, DigestRequest::RequestMethod method,
               void (WWWManager::*handler)(const Finished&));
    template <class T>
    Ref<T> Decoded(const Finished& www);

    void HandleHomeData(const Finished& www);
    void HandlePageDetails(const Finished& www);
    void HandleArticlesData(const Finished& www);
    void HandleVideosData(const Finished& www);
    void StorePages(const Finished& www, List<Ref<Tag>>& tagsField);
    void HandleSearchOptionsData(const Finished& www);
    // `search` is the search the request was made for (see ClearAllSearchResults).
    void HandleSearchResultsData(const Finished& www, unsigned search);
    void HandleSavedRecipesData(const Finished& www, const std::vector<int32_t>& uids, int32_t offset);
    void HandleShoppingListRecipesData(const Finished& www, const std::vector<int32_t>& uids);
    // The saved and listed recipes' ids: the recipes whose copies are kept.
    std::vector<std::string> KeptRecipeIds() const;
    // Answers from the offline copies when there are any for these recipes (true), else leaves the
    // failure to the gate (false). A later page of saved recipes answered from the copies is empty.
    bool SavedRecipesFromCopy(const std::vector<int32_t>& uids, int32_t offset);
    bool ShoppingListRecipesFromCopy(const std::vector<int32_t>& uids);
    bool RecipeDetailsFromCopy(int32_t uid);
    // Asks the service with send, or without any network answers from the copies (fromCopy, false
    // when they hold nothing, and then the service is asked all the same).
    void AskOrAnswerFromCopy(std::function<bool()> fromCopy, std::function<void()> send);
    // Runs the answer on the next frame, as a real one would arrive.
    engine::Routine AnswerLater(std::function<void()> answer);
    void StoreSavedRecipes(const List<Ref<Recipe>>& recipes);
    void StoreShoppingListRecipesUnasked(const List<Ref<Recipe>>& recipes);
    // Hands the empty list to `store` on the next frame, for an operation with no id to ask about.
    engine::Routine AnswerWithoutRequest(void (WWWManager::*store)(const List<Ref<Recipe>>&));
    void HandleRecipeDetails(const Finished& www, int32_t uid);
    void StoreRecipeDetails(const Ref<Recipe>& recipe, bool offline);
    void HandleRatingSubmitted(const Finished& www, int ratingIn);
    void HandlePollSubmitted(const Finished& www, int selectedAnswerIndex);
    void HandlePhotoFrameIDs(const Finished& www);

    // How a picture is decoded: for what size on screen, and whether its pixels are kept to be read.
    struct ImageDecoding {
        engine::PictureSize size;
        bool readable = false;
        // Whether a picture decoded this way serves one asked for as `wanted`.
        bool Serves(const ImageDecoding& wanted) const {
            return engine::Covers(size, wanted.size) && (readable || !wanted.readable);
        }
        // The decoding that serves both.
        ImageDecoding With(const ImageDecoding& other) const {
            return {engine::Union(size, other.size), readable || other.readable};
        }
    };
    engine::Routine ImageFromCache(std::string url, std::string path, ImageDecoding decoding);
    engine::Routine ImageDirect(std::string url, ImageDecoding decoding);
    engine::Routine ImageShownIn(std::string url, bool useQamDigestRequest, engine::Handle<engine::Image> image);
    void RequestImage(const std::string& url, const ImageDecoding& wanted, bool useQamDigestRequest,
                      engine::Handle<engine::Image> shownIn);
    engine::Routine ImageFromMemory(std::string url, std::shared_ptr<engine::Sprite> sprite, ImageDecoding decoding);
    // When a listener asked for more than the picture at hand was decoded for while it was on its
    // way, or an image it is to be shown in has grown since it was asked for, it is decoded again
    // from its cache file for all of them instead of being announced. True when that was started.
    bool DecodeAgainIfOutgrown(const std::string& url, const ImageDecoding& decoded);
    void HandleImage(const std::string& url, const Finished& www, bool storeInCache, ImageDecoding decoding);
    engine::Routine VideoURLRoutine(std::string videoID);

    Ref<Page> highlightedPage_;
    List<Ref<PageContent>> callToActionContent_;
    Ref<Recipe> highlightedRecipe_;
    Ref<Poll> poll_;
    List<Ref<CategorizedRecipe>> categorizedRecipes_;
    List<Ref<Lint>> mixedContentLints_;
    List<Ref<Candidate>> candidates_;
    List<Ref<Page>> pages_;
    List<Ref<Page>> allPages_;
    Ref<Recipe> currentRecipe_;
    Ref<Page> currentPage_;
    List<Ref<Category>> searchCategories_;
    List<int32_t> searchDifficulties_;
    List<Ref<Tag>> searchArticleTags_;
    List<Ref<Tag>> searchVideoTags_;
    List<Ref<Recipe>> searchResults_;
    List<Ref<Recipe>> allSearchResults_;
    List<Ref<Recipe>> savedRecipes_;
    List<Ref<Recipe>> allSavedRecipes_;
    List<Ref<Recipe>> shoppingListRecipes_;
    Ref<RequestSearch> lastSearchRequest_;
    std::string lastSearchString_;
    Ref<Tag> lastSearchTag_;
    unsigned searchGeneration_ = 0;
    List<std::string> currentPhotoFrameIDs_;
    List<std::string> allPhotoFrameIDs_;
    // The picture requests on their way (with what every listener asked for meanwhile) and the
    // pictures announced (with how they were decoded), by address.
    struct ImageInFlight {
        engine::RoutineHandle routine;
        ImageDecoding wanted;
        std::vector<engine::Handle<engine::Image>> shownIn;
    };
    struct ImageAnnounced {
        std::weak_ptr<engine::Sprite> sprite;
        ImageDecoding decoding;
    };
    std::unordered_map<std::string, ImageInFlight> imagesInFlight_;
    std::unordered_map<std::string, ImageAnnounced> imagesAnnounced_;
    OfflineCopies offlineCopies_;
    bool savedRecipesOffline_ = false;
    bool shoppingListRecipesOffline_ = false;
    bool recipeDetailsOffline_ = false;
    DigestRequest digestRequest_;
    std::shared_ptr<WWWPartners> partners_ = std::make_shared<WWWPartners>();
    std::function<void()> interactionEnabler_;
};

}  // namespace ovf
