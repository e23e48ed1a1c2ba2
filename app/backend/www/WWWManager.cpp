/*
 * Sends the content API requests for the home feed, pages, search, recipes, poll, ratings and
 * photo frames, and holds the answers for the views to read. A request runs as a routine whose
 * handler decodes the answer, gives up when nothing usable came, and otherwise fills gaps, stores
 * the records and raises its event last. Search results and saved recipes also pile up in a
 * running list whose size is the next request's offset, so the matching Clear call must come
 * before a fresh start. Saved recipes, shopping lists and recipe details can be answered from the
 * offline copies instead.
 */
#include "app/backend/www/WWWManager.h"

#include <algorithm>
#include <charconv>

#include "app/backend/errors/ErrorManager.h"
#include "app/core/Settings.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/platform/Platform.h"

namespace ovf {

namespace {

using Method = DigestRequest::RequestMethod;

// A std::string rather than the header's char pointer, so that API + "home" joins text; two char
// pointers cannot be added.
const std::string API = WWWManager::API_;

// Replaces a null list only. A list that is present keeps its contents and stays shared with
// whoever else holds it.
template <class T>
void EmptyIfMissing(List<T>& list) {
    if (!list) list = MakeList<T>();
}

void GiveImageIfMissing(Ref<ImageData>& image) {
    if (!image) image = std::make_shared<ImageData>();
}

// The list itself must not be null: callers run EmptyIfMissing on it or test it first. The records
// are changed in place, so every list that shares them sees the filled-in images.
void NormaliseRecipes(const List<Ref<Recipe>>& recipes) {
    for (const auto& recipe : *recipes) EmptyIfMissing(recipe->images);
}

// Fills the answers list before walking it, so a poll that arrives without answers is handled as
// one with an empty list.
void NormalisePollAnswers(Poll& poll) {
    EmptyIfMissing(poll.answers);
    for (const auto& answer : *poll.answers) GiveImageIfMissing(answer->image);
}

// Works the path out anew at each call, which lets Init pick up a data folder that changed after
// construction.
std::filesystem::path OfflineFolder() { return std::filesystem::path(engine::Paths::persistentDataPath()) / "offline"; }

// The platform says there is no network at all: asking would only fail.
bool NoNetwork() { return engine::Platform::internetReachability() == engine::NetworkReachability::NotReachable; }

// Both lists must exist and must be different ones, since a vector may not insert a range of its
// own elements. The records are shared and not copied, so normalising them afterwards through one
// list shows in the other.
template <class T>
void Append(const List<T>& to, const List<T>& from) {
    to->insert(to->end(), from->begin(), from->end());
}

}  // namespace

WWWManager::WWWManager()
    : offlineCopies_(OfflineFolder()),
      digestRequest_(Settings::HOST_URL(), Settings::DIGEST_USER(), Settings::DIGEST_PASSWORD()) {
    // The lists exist from the start, so that an operation asked for before the start-up order has
    // reached this manager finds them.
    CreateLists();
}

// Starts from empty lists again, so whatever was stored or registered before this call is dropped.
// Photo frame ids in particular have to be registered after it.
void WWWManager::Init() {
    Singleton<WWWManager>::Init();
    CreateLists();
    // The data folder is settled by now (a test or --data-dir may have named another since).
    offlineCopies_ = OfflineCopies(OfflineFolder());
}

// Makes new lists instead of clearing the old ones, so anyone still holding an old list keeps its
// contents. The single records and callToActionContent_ are not touched here; they start out null
// and are filled by answers or by the views.
void WWWManager::CreateLists() {
    categorizedRecipes_ = MakeList<Ref<CategorizedRecipe>>();
    mixedContentLints_ = MakeList<Ref<Lint>>();
    candidates_ = MakeList<Ref<Candidate>>();
    pages_ = MakeList<Ref<Page>>();
    allPages_ = MakeList<Ref<Page>>();
    searchCategories_ = MakeList<Ref<Category>>();
    searchDifficulties_ = MakeList<int32_t>();
    searchArticleTags_ = MakeList<Ref<Tag>>();
    searchVideoTags_ = MakeList<Ref<Tag>>();
    searchResults_ = MakeList<Ref<Recipe>>();
    allSearchResults_ = MakeList<Ref<Recipe>>();
    savedRecipes_ = MakeList<Ref<Recipe>>();
    allSavedRecipes_ = MakeList<Ref<Recipe>>();
    shoppingListRecipes_ = MakeList<Ref<Recipe>>();
    currentPhotoFrameIDs_ = MakeList<std::string>();
    allPhotoFrameIDs_ = MakeList<std::string>();
}

// A null argument installs default partners, so that partners() can dereference its pointer
// without a check.
void WWWManager::partners(std::shared_ptr<WWWPartners> partners) {
    partners_ = partners ? std::move(partners) : std::make_shared<WWWPartners>();
}

// The gate is tested first because calling an empty std::function throws.
void WWWManager::EnableInteraction() {
    if (interactionEnabler_) interactionEnabler_();
    partners().EnableInteraction();
}

// Serves the requests whose handler needs nothing but the finished request. Operations that must
// remember more, such as the ids asked for or the search number, start their routine with a lambda
// of their own.
void WWWManager::Start(const std::string& dir, std::string body, Method method,
                       void (WWWManager::*handler)(const Finished&)) {
    StartRoutine(digestRequest_.Request(dir, std::move(body), method,
                                        [this, handler](const Finished& www) { (this->*handler)(www); }));
}

// A null result means that there is no usable answer and that the error manager has dealt with it.
// Callers return at once, leaving the earlier data in place and raising no event.
template <class T>
Ref<T> WWWManager::Decoded(const Finished& www) {
    return ErrorManager::Instance()->GetDataOrHandleError<T>(*www);
}

// ---- Home feed ----

void WWWManager::GetHomeData() {
    Start(API + "home", {}, Method::GET, &WWWManager::HandleHomeData);
}

void WWWManager::HandleHomeData(const Finished& www) {
    auto answer = Decoded<HomeFeedResponse>(www);
    if (!answer) return;

    // The fields take the answer's values as they are, missing ones included, and the gaps are
    // filled below. No listener sees the state in between, as the event comes at the very end. The
    // highlighted page, the highlighted recipe and the poll may remain null, so readers have to
    // test them.
    highlightedPage_ = answer->highlighted_page;
    callToActionContent_ = answer->content;
    highlightedRecipe_ = answer->highlighted_recipe;
    poll_ = answer->poll;
    categorizedRecipes_ = answer->categorized_recipes;
    mixedContentLints_ = answer->lints;
    candidates_ = answer->candidates;

    if (callToActionContent_) {
        for (const auto& block : *callToActionContent_) block->ProcessContent();
    } else {
        callToActionContent_ = MakeList<Ref<PageContent>>();
    }
    EmptyIfMissing(mixedContentLints_);
    EmptyIfMissing(candidates_);
    for (const auto& candidate : *candidates_) {
        EmptyIfMissing(candidate->active_image);
        EmptyIfMissing(candidate->inactive_image);
    }

    // The bake-video row always comes last, even when the answer has no such recipes.
    EmptyIfMissing(categorizedRecipes_);
    // Appended before the loop over the rows further down, which gives this row an empty list too
    // when the answer has no bake videos. An answer with three rows thus ends up with four. The
    // row goes into the list of this one answer, so repeated requests do not add it twice.
    auto bakeVideos = std::make_shared<CategorizedRecipe>();
    bakeVideos->category = std::make_shared<Category>();
    bakeVideos->category->uid = Category::BAKE_VIDEOS_UID;
    bakeVideos->category->title = "Bakvideos";
    bakeVideos->recipes = answer->instructional_video_recipes;
    categorizedRecipes_->push_back(bakeVideos);

    if (highlightedPage_) {
        GiveImageIfMissing(highlightedPage_->image);
        highlightedPage_->SetDateTime();
    }
    if (highlightedRecipe_) EmptyIfMissing(highlightedRecipe_->images);
    if (poll_) NormalisePollAnswers(*poll_);
    for (const auto& row : *categorizedRecipes_) {
        EmptyIfMissing(row->recipes);
        NormaliseRecipes(row->recipes);
    }
    for (const auto& lint : *mixedContentLints_) {
        EmptyIfMissing(lint->items);
        for (const auto& item : *lint->items) {
            GiveImageIfMissing(item->image);
            item->SetDateTime();
        }
    }
    // The dates are converted before the record is handed over, so the partners receive it
    // complete.
    if (answer->latest) {
        answer->latest->SetDateTimes();
        partners().SetLastUpdated(answer->latest);
    }
    OnHomeDataReceived.Raise();
}

// ---- Pages ----

void WWWManager::GetPageDetails(const std::string& pageType) {
    // The request takes its uid from the current page, so a view has to set that page before it
    // asks for details.
    if (!currentPage_) {
        engine::log::Warn("Page details asked for without a current page");
        return;
    }
    const std::string uid = std::to_string(currentPage_->uid);
    // Any type other than "article" is asked for as a video. For an article with uid 12 the
    // address ends in "article?uid=12".
    Start(API + (pageType == "article" ? "article?uid=" : "video?uid=") + uid, {}, Method::GET,
          &WWWManager::HandlePageDetails);
}

void WWWManager::HandlePageDetails(const Finished& www) {
    auto page = Decoded<Page>(www);
    if (!page) return;
    page->ProcessContent();
    page->SetDateTime();
    GiveImageIfMissing(page->image);
    currentPage_ = page;
    OnPageDetailsReceived.Raise();
}

void WWWManager::GetPagesData(const std::string& pageType) {
    // The type chooses the address, the name of the tag filter and the handler together. With
    // "article" and a tag of uid 7 the address ends in "articles?article_tags[]=7"; without a tag
    // the filter is left off.
    const bool articles = pageType == "article";
    std::string dir = API + (articles ? "articles" : "videos");
    if (lastSearchTag_)
        dir += (articles ? "?article_tags[]=" : "?video_tags[]=") + std::to_string(lastSearchTag_->uid);
    Start(dir, {}, Method::GET, articles ? &WWWManager::HandleArticlesData : &WWWManager::HandleVideosData);
}

void WWWManager::HandleArticlesData(const Finished& www) {
    StorePages(www, searchArticleTags_);
}

void WWWManager::HandleVideosData(const Finished& www) {
    StorePages(www, searchVideoTags_);
}

// Shared by articles and videos, which differ only in the tag list they refresh. tagsField refers
// to the member itself, so assigning to it replaces the tags that the search options may have
// stored earlier.
void WWWManager::StorePages(const Finished& www, List<Ref<Tag>>& tagsField) {
    auto answer = Decoded<PagesResponse>(www);
    if (!answer) return;
    tagsField = answer->tags;
    EmptyIfMissing(tagsField);
    if (answer->pages) {
        pages_ = answer->pages;
        // pages_ holds the latest answer alone, while allPages_ grows with each one until
        // ClearAllPages. Appending before the dates and images are set is fine, because both lists
        // point to the same records.
        Append(allPages_, pages_);
        for (const auto& page : *pages_) {
            page->SetDateTime();
            GiveImageIfMissing(page->image);
        }
    } else {
        pages_ = MakeList<Ref<Page>>();
    }
    OnPagesDataReceived.Raise();
}

// ---- Search ----

void WWWManager::GetSearchOptionsData() {
    Start(API + "search-options", {}, Method::GET, &WWWManager::HandleSearchOptionsData);
}

void WWWManager::HandleSearchOptionsData(const Finished& www) {
    auto answer = Decoded<SearchOptionsResponse>(www);
    if (!answer) return;
    searchDifficulties_ = answer->difficulties;
    searchCategories_ = answer->categories;
    searchArticleTags_ = answer->article_tags;
    searchVideoTags_ = answer->video_tags;
    // The lists must exist before the two extra categories are pushed onto searchCategories_
    // below, which would otherwise dereference null.
    EmptyIfMissing(searchDifficulties_);
    EmptyIfMissing(searchCategories_);
    EmptyIfMissing(searchArticleTags_);
    EmptyIfMissing(searchVideoTags_);
    // Builds a category that the app adds to the service's own. Its uid is what tells it apart
    // later: GetSearchResultsData looks for TOP_RATED_UID to choose another kind of request.
    auto pseudo = [](int32_t uid, std::string title) {
        auto category = std::make_shared<Category>();
        category->uid = uid;
        category->title = std::move(title);
        return category;
    };
    searchCategories_->push_back(pseudo(Category::BAKE_VIDEOS_UID, "Bakvideos"));
    searchCategories_->push_back(pseudo(Category::TOP_RATED_UID, "Hoogst gewaardeerd"));
    OnSearchOptionsDataReceived.Raise();
}

void WWWManager::GetSearchResultsData() {
    if (!lastSearchRequest_) lastSearchRequest_ = std::make_shared<RequestSearch>();
    RequestSearch& request = *lastSearchRequest_;
    // The recipes gathered so far decide where the next page starts: after two answers of 20
    // recipes the offset is 40. It is written into the shared request object, so a holder of
    // lastSearchRequest sees it change.
    request.offset = static_cast<int32_t>(allSearchResults_->size());
    const bool topRated =
        request.categories && std::find(request.categories->begin(), request.categories->end(),
                                        Category::TOP_RATED_UID) != request.categories->end();
    // An answer to a search that a newer one has replaced since must not join the newer results.
    const unsigned search = searchGeneration_;
    // The number is captured by value when the request leaves. If ClearAllSearchResults moves the
    // counter from 3 to 4 meanwhile, the answer still carries 3 and is dropped.
    auto handle = [this, search](const Finished& www) { HandleSearchResultsData(www, search); };
    // A top-rated search goes out as a GET that carries just the ordering and the offset; the
    // other criteria of the request are not sent with it.
    if (topRated) {
        StartRoutine(digestRequest_.Request(API + "search/?orderings[rating]=desc&offset=" + std::to_string(request.offset),
                                            {}, Method::GET, handle));
    } else {
        StartRoutine(digestRequest_.Request(API + "search", json::Encode(request), Method::POST, handle));
    }
}

void WWWManager::HandleSearchResultsData(const Finished& www, unsigned search) {
    // Nobody waits for a replaced search any more, so even its failure is not reported.
    if (search != searchGeneration_) return;
    auto answer = Decoded<SearchResponse>(www);
    if (!answer) return;
    if (answer->recipes) {
        searchResults_ = answer->recipes;
        Append(allSearchResults_, searchResults_);
        NormaliseRecipes(searchResults_);
    } else {
        searchResults_ = MakeList<Ref<Recipe>>();
    }
    OnSearchResultsDataReceived.Raise();
}

// ---- Saved recipes and shopping lists ----

void WWWManager::GetSavedRecipesData() {
    RequestSearch request;
    request.offset = static_cast<int32_t>(allSavedRecipes_->size());
    for (const std::string& id : partners().savedRecipes()) {
        // The ids come from the settings store; one that is not a number cannot name a recipe.
        int32_t uid = 0;
        // Both tests are needed. For "12a" the parse succeeds with 12 but stops before the end,
        // and a number too large for int32_t reaches the end but reports an error; either one is
        // left out.
        const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), uid);
        if (error == std::errc() && end == id.data() + id.size()) {
            request.recipes->push_back(uid);
        } else {
            engine::log::Warn("Saved recipe id '{}' is not a number and is left out", id);
        }
    }
    // The service answers a search without ids with its first page of all recipes, which would show
    // as saved what the viewer never saved; no id means no request, and the answer is the empty list.
    if (request.recipes->empty()) {
        savedRecipesOffline_ = false;
        StartRoutine(AnswerWithoutRequest(&WWWManager::StoreSavedRecipes));
        return;
    }
    // The ids, the offset and the encoded body are copied into the lambdas, because they run after
    // this function has returned and its local request is gone.
    const std::vector<int32_t> uids = *request.recipes;
    const int32_t offset = request.offset;
    auto send = [this, body = json::Encode(request), uids, offset] {
        StartRoutine(digestRequest_.Request(API + "search", body, Method::POST,
                                            [this, uids, offset](const Finished& www) { HandleSavedRecipesData(www, uids, offset); }));
    };
    AskOrAnswerFromCopy([this, uids, offset] { return SavedRecipesFromCopy(uids, offset); }, send);
}

engine::Routine WWWManager::AnswerWithoutRequest(void (WWWManager::*store)(const List<Ref<Recipe>>&)) {
    // The answer arrives on a later frame, as a real one would, so that a view that asks while it
    // prepares finds its subscription and its loading overlay in place.
    co_await engine::NextFrame{};
    (this->*store)(MakeList<Ref<Recipe>>());
}

// The copies may be tried twice. When fromCopy finds nothing here, the request is sent, and its
// handler looks at them once more before the failure is reported.
void WWWManager::AskOrAnswerFromCopy(std::function<bool()> fromCopy, std::function<void()> send) {
    // Without any network the copies answer on the next frame, as a real answer would arrive; where
    // they hold nothing the service is asked all the same and the failure is reported as usual.
    if (!NoNetwork()) {
        send();
        return;
    }
    StartRoutine(AnswerLater([fromCopy = std::move(fromCopy), send = std::move(send)] {
        if (!fromCopy()) send();
    }));
}

// The function is taken by value so that it lives in the routine's own frame; a reference could
// dangle by the time the next frame comes.
engine::Routine WWWManager::AnswerLater(std::function<void()> answer) {
    co_await engine::NextFrame{};
    answer();
}

// Joins the two sets without duplicates, saved recipes first: saved 3 and 5 with listed 5 and 8
// give 3, 5, 8.
std::vector<std::string> WWWManager::KeptRecipeIds() const {
    std::vector<std::string> kept = partners().savedRecipes();
    for (std::string& id : partners().shoppingListRecipes())
        if (std::find(kept.begin(), kept.end(), id) == kept.end()) kept.push_back(std::move(id));
    return kept;
}

void WWWManager::HandleSavedRecipesData(const Finished& www, const std::vector<int32_t>& uids, int32_t offset) {
    // Must come before Decoded, which would report the failure and leave no chance to answer from
    // the copies.
    if (OfflineCopies::Unreachable(*www) && SavedRecipesFromCopy(uids, offset)) return;
    auto answer = Decoded<SearchResponse>(www);
    if (!answer) return;
    // Set before StoreSavedRecipes, which raises the event, so that listeners asking
    // savedRecipesOffline() get the state of this answer.
    savedRecipesOffline_ = false;
    offlineCopies_.KeepCards(answer->recipes, KeptRecipeIds());
    StoreSavedRecipes(answer->recipes);
}

bool WWWManager::SavedRecipesFromCopy(const std::vector<int32_t>& uids, int32_t offset) {
    // The copies come as one page: after it, the list is complete. A later page after pages that the
    // service gave cannot be told from the copies, so its failure is reported.
    List<Ref<Recipe>> cards;
    // Three outcomes follow. At offset 0 the kept cards are used, even if just 3 of 5 ids have
    // one. The next call then has offset 3 and the offline flag set, and gets an empty page. A
    // later offset without the flag leaves cards null, which returns false.
    if (offset == 0)
        cards = offlineCopies_.Cards(uids);
    else if (savedRecipesOffline_)
        cards = MakeList<Ref<Recipe>>();
    if (!cards || (offset == 0 && cards->empty())) return false;
    savedRecipesOffline_ = true;
    StoreSavedRecipes(cards);
    return true;
}

// A null list counts as an empty page: savedRecipes_ becomes empty, allSavedRecipes_ keeps what it
// has, and the event is still raised so that a waiting view hears of it.
void WWWManager::StoreSavedRecipes(const List<Ref<Recipe>>& recipes) {
    if (recipes) {
        savedRecipes_ = recipes;
        Append(allSavedRecipes_, savedRecipes_);
        NormaliseRecipes(savedRecipes_);
    } else {
        savedRecipes_ = MakeList<Ref<Recipe>>();
    }
    OnSavedRecipesDataReceived.Raise();
}

void WWWManager::GetShoppingListRecipesData(const Ref<RequestSearch>& request) {
    // As for saved recipes: without an id the service would answer with unrelated recipes. The lists
    // are not cleaned up then, since the service was not asked which recipes it still knows.
    if (!request || !request->recipes || request->recipes->empty()) {
        shoppingListRecipesOffline_ = false;
        StartRoutine(AnswerWithoutRequest(&WWWManager::StoreShoppingListRecipesUnasked));
        return;
    }
    // Copied and encoded now, so the caller may change or reuse its request object while the
    // answer is on its way.
    const std::vector<int32_t> uids = *request->recipes;
    auto send = [this, body = json::Encode(*request), uids] {
        StartRoutine(digestRequest_.Request(API + "search", body, Method::POST,
                                            [this, uids](const Finished& www) { HandleShoppingListRecipesData(www, uids); }));
    };
    AskOrAnswerFromCopy([this, uids] { return ShoppingListRecipesFromCopy(uids); }, send);
}

void WWWManager::HandleShoppingListRecipesData(const Finished& www, const std::vector<int32_t>& uids) {
    if (OfflineCopies::Unreachable(*www) && ShoppingListRecipesFromCopy(uids)) return;
    auto answer = Decoded<SearchResponse>(www);
    if (!answer) return;
    shoppingListRecipesOffline_ = false;
    shoppingListRecipes_ = answer->recipes;
    EmptyIfMissing(shoppingListRecipes_);
    // Runs before KeptRecipeIds is read, so the copies are kept for the ids that remain after the
    // cleanup. The list was filled in above, so the partners receive an empty list and not null
    // when the answer had no recipes.
    partners().CleanupSavedRecipes(shoppingListRecipes_);
    offlineCopies_.KeepCards(shoppingListRecipes_, KeptRecipeIds());
    NormaliseRecipes(shoppingListRecipes_);
    OnShoppingListRecipesDataReceived.Raise();
}

bool WWWManager::ShoppingListRecipesFromCopy(const std::vector<int32_t>& uids) {
    // The service was not asked which recipes it still knows, so the list is not cleaned up.
    List<Ref<Recipe>> cards = offlineCopies_.Cards(uids);
    // One card is enough to answer. Ids without a copy are simply absent from the list, so it can
    // be shorter than what was asked for.
    if (cards->empty()) return false;
    shoppingListRecipesOffline_ = true;
    shoppingListRecipes_ = cards;
    NormaliseRecipes(shoppingListRecipes_);
    OnShoppingListRecipesDataReceived.Raise();
    return true;
}

void WWWManager::StoreShoppingListRecipesUnasked(const List<Ref<Recipe>>& recipes) {
    shoppingListRecipes_ = recipes;
    OnShoppingListRecipesDataReceived.Raise();
}

// ---- Recipe details, poll and rating ----

void WWWManager::GetRecipeDetails(const Ref<Recipe>& recipeIn) {
    if (!recipeIn) {
        engine::log::Warn("Recipe details asked for without a recipe");
        return;
    }
    // Logged when the details are asked for, not when they arrive, so a view counts even if the
    // request fails. A recipe known by uid alone has no name to log and is skipped.
    if (!recipeIn->name.empty()) partners().LogEvent("UI", "RecipeViewed", recipeIn->name, 1);
    const int32_t uid = recipeIn->uid;
    auto send = [this, uid] {
        StartRoutine(digestRequest_.Request(API + "recipe/?uid=" + std::to_string(uid), {}, Method::GET,
                                            [this, uid](const Finished& www) { HandleRecipeDetails(www, uid); }));
    };
    AskOrAnswerFromCopy([this, uid] { return RecipeDetailsFromCopy(uid); }, send);
}

void WWWManager::HandleRecipeDetails(const Finished& www, int32_t uid) {
    if (OfflineCopies::Unreachable(*www) && RecipeDetailsFromCopy(uid)) return;
    auto recipe = Decoded<Recipe>(www);
    if (!recipe) return;
    offlineCopies_.KeepDetails(*recipe, KeptRecipeIds());
    StoreRecipeDetails(recipe, false);
}

// The recipe must not be null; both callers test it. The offline flag and the record are in place
// before the event, as listeners read both.
void WWWManager::StoreRecipeDetails(const Ref<Recipe>& recipe, bool offline) {
    recipeDetailsOffline_ = offline;
    currentRecipe_ = recipe;
    EmptyIfMissing(recipe->images);
    if (recipe->suggestions) EmptyIfMissing(recipe->suggestions->recipes);
    OnRecipeDetailsReceived.Raise();
}

bool WWWManager::RecipeDetailsFromCopy(int32_t uid) {
    // Only saved and listed recipes are kept, and only while they are.
    const std::vector<std::string> kept = KeptRecipeIds();
    // Ids are stored as text, so the uid is compared in its decimal form: 42 matches "42".
    // Checking here keeps a leftover file of a recipe that is no longer saved or listed from being
    // shown.
    if (std::find(kept.begin(), kept.end(), std::to_string(uid)) == kept.end()) return false;
    Ref<Recipe> recipe = offlineCopies_.Details(uid);
    if (!recipe) return false;
    StoreRecipeDetails(recipe, true);
    return true;
}

void WWWManager::SubmitPoll(const Ref<Answer>& selectedAnswer, int selectedAnswerIndex) {
    if (!poll_ || !selectedAnswer) {
        engine::log::Warn("A vote was asked for without a running poll or an answer");
        return;
    }
    // The service is told the answer's uid, while the index is just carried along to the handler,
    // where the partners store it under the poll's uid.
    RequestPoll request;
    request.uid = poll_->uid;
    request.vote = selectedAnswer->uid;
    StartRoutine(digestRequest_.Request(
        API + "poll", request, Method::POST,
        [this, selectedAnswerIndex](const Finished& www) { HandlePollSubmitted(www, selectedAnswerIndex); }));
}

void WWWManager::HandlePollSubmitted(const Finished& www, int selectedAnswerIndex) {
    auto poll = Decoded<Poll>(www);
    if (!poll) return;
    // The returned poll replaces the running one, so it needs the same filling in as the poll from
    // the home feed before views read it.
    poll_ = poll;
    NormalisePollAnswers(*poll_);
    partners().SavePollAnswer(poll_->uid, selectedAnswerIndex);
    OnPollSubmitted.Raise();
}

void WWWManager::SubmitRating(int ratingIn, const Ref<Recipe>& recipeIn) {
    if (!recipeIn) {
        engine::log::Warn("A rating was asked for without a recipe");
        return;
    }
    // The rating travels in the address with an empty body: 4 for recipe 42 ends in
    // "rating/?uid=42&rating=4". ratingIn is also captured, since the handler saves the viewer's
    // own rating locally.
    StartRoutine(digestRequest_.Request(
        API + "rating/?uid=" + std::to_string(recipeIn->uid) + "&rating=" + std::to_string(ratingIn),
        std::string(), Method::GET,
        [this, ratingIn](const Finished& www) { HandleRatingSubmitted(www, ratingIn); }));
}

void WWWManager::HandleRatingSubmitted(const Finished& www, int ratingIn) {
    auto recipe = Decoded<Recipe>(www);
    if (!recipe) return;
    currentRecipe_ = recipe;
    // Saved before the event is raised, so that listeners find the local rating already updated.
    partners().SaveLocalRating(ratingIn, recipe);
    OnRatingSubmitted.Raise();
}

// ---- Photo frames ----

void WWWManager::GetPhotoFrameIDs() {
    Start(API + "photo-frames", {}, Method::GET, &WWWManager::HandlePhotoFrameIDs);
}

void WWWManager::HandlePhotoFrameIDs(const Finished& www) {
    auto answer = Decoded<PhotoFramesResponse>(www);
    if (!answer) return;
    // Collects the offered frames in the service's order and swaps the list in when it is
    // complete. If the service names a, b and c and the app registered c and a, the result is a,
    // c. With no match the list is empty and the event is still raised.
    auto onOffer = MakeList<std::string>();
    if (answer->photo_frames) {
        for (const auto& frame : *answer->photo_frames) {
            // Frames the app does not carry cannot be drawn, so they are not offered.
            if (std::find(allPhotoFrameIDs_->begin(), allPhotoFrameIDs_->end(), frame->id) !=
                allPhotoFrameIDs_->end())
                onOffer->push_back(frame->id);
        }
    }
    currentPhotoFrameIDs_ = onOffer;
    OnPhotoFrameIDsReceived.Raise();
}

// ---- List housekeeping ----

void WWWManager::ClearAllPages() {
    allPages_ = MakeList<Ref<Page>>();
}

void WWWManager::ClearAllSearchResults() {
    // The empty list brings the next offset back to 0, and the raised counter makes answers on
    // their way stale. The counter is compared for equality alone, so its wrapping round does no
    // harm.
    allSearchResults_ = MakeList<Ref<Recipe>>();
    ++searchGeneration_;
}

void WWWManager::ClearAllSavedRecipes() {
    allSavedRecipes_ = MakeList<Ref<Recipe>>();
}

// Drops recipes the viewer has unsaved without asking the service again. If one of 20 loaded
// recipes goes, the next offset is 19, in step with a request that then lists one id fewer.
void WWWManager::ValidateAllSavedRecipes() {
    const std::vector<std::string> saved = partners().savedRecipes();
    auto kept = MakeList<Ref<Recipe>>();
    for (const auto& recipe : *allSavedRecipes_) {
        if (std::find(saved.begin(), saved.end(), std::to_string(recipe->uid)) != saved.end())
            kept->push_back(recipe);
    }
    allSavedRecipes_ = kept;
}

// Does not look for duplicates. The list is just searched for a match, so an id registered twice
// changes nothing.
void WWWManager::RegisterPhotoFrameID(const std::string& id) {
    allPhotoFrameIDs_->push_back(id);
}

}  // namespace ovf
