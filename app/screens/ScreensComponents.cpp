/*
 * Makes the content screens' classes known to the engine by name, together with the properties
 * that can be set from text and the methods that can be called as handlers.
 * RegisterScreensComponents is the single entry point and runs the helpers in turn: types with
 * their properties go to the component registry, methods go to the handler table. A property pairs
 * a parser, which turns text into a value, with a setter that stores the value in the component.
 * The names are plain strings, so renaming a class or method in C++ does not change them.
 */
#include "app/screens/ScreensComponents.h"

#include <sstream>

#include "app/screens/BasicRecipeItem.h"
#include "app/screens/BasicRecipesListItem.h"
#include "app/screens/InstructionsItem.h"
#include "app/screens/MainMenuView.h"
#include "app/screens/MixedContentItem.h"
#include "app/screens/MoreFoodCategoryItem.h"
#include "app/screens/MoreFoodItem.h"
#include "app/screens/MoreFoodMixedContentItem.h"
#include "app/screens/MoreFoodRecipeItem.h"
#include "app/screens/PageBasicsItem.h"
#include "app/screens/PageBlocks.h"
#include "app/screens/ReadingMeasure.h"
#include "app/screens/PageContentListItem.h"
#include "app/screens/PageDetailsView.h"
#include "app/screens/PagesView.h"
#include "app/screens/Pictures.h"
#include "app/screens/PollItem.h"
#include "app/screens/PollOptionItem.h"
#include "app/screens/RatingItem.h"
#include "app/screens/RecentSearches.h"
#include "app/screens/RecipeDetailsView.h"
#include "app/screens/RecipeIngredientsListItem.h"
#include "app/screens/RowScroll.h"
#include "app/screens/SavedRecipesView.h"
#include "app/screens/SearchOptionItem.h"
#include "app/screens/SearchOptionsGroupItem.h"
#include "app/screens/SearchResultsView.h"
#include "app/screens/SearchView.h"
#include "app/screens/ShoppingListsComponents.h"
#include "app/screens/StepTimers.h"
#include "engine/layout/ComponentRegistry.h"

namespace ovf {

namespace {

using engine::BuildContext;
using engine::LoadContext;
namespace parse = engine::parse;
using SpriteRef = std::shared_ptr<engine::Sprite>;
using Colors = std::vector<engine::Color>;

// A named sprite ("feed:placeholder", "icon:food").
SpriteRef ParseNamedSprite(const std::string& text, LoadContext&) {
    // The lookup happens when the property's text is parsed, so the sprite has to be registered by
    // then. An unknown name throws with the name in the message instead of leaving the component
    // without a picture.
    if (auto sprite = engine::Sprites::Find(text)) return sprite;
    throw engine::PropertyError("unknown sprite \"" + text + "\"");
}

// Colours separated by blanks: theme tokens or #RRGGBB[AA].
Colors ParseColors(const std::string& text, LoadContext& context) {
    // Stream extraction skips runs of blanks and any at the ends, so "#FF0000  #00FF00" gives two
    // colours in the order written. Empty text gives an empty list, which code that indexes into
    // the colours has to allow for.
    Colors colors;
    std::istringstream words(text);
    for (std::string word; words >> word;) colors.push_back(parse::Colour(word, context));
    return colors;
}

// Works for any component with an accessible defaultSprite member that takes a shared sprite
// pointer; another type fails to compile. It returns nothing, so it has to be the outermost call
// when several of these helpers are combined.
template <class T>
void DefaultSprite(engine::ComponentRegistry::TypeBuilder<T> builder) {
    // The word template is required because the builder's type depends on T; without it the
    // compiler would read the angle bracket as a comparison. The setter shares ownership of the
    // sprite with the component.
    builder.template Property<SpriteRef>("defaultSprite", ParseNamedSprite,
                                         [](T& t, const SpriteRef& s, BuildContext&) { t.defaultSprite = s; });
}

// Hands the builder back, unlike DefaultSprite, so that further properties can be added to the
// same registration. The whole list is assigned at once, which replaces colours the component held
// before.
template <class T>
engine::ComponentRegistry::TypeBuilder<T> PanelColors(engine::ComponentRegistry::TypeBuilder<T> builder) {
    return builder.template Property<Colors>("panelColors", ParseColors,
                                             [](T& t, const Colors& c, BuildContext&) { t.panelColors = c; });
}

// The types of the recipe details screen, from the view down to the items for ingredients,
// instruction steps and step durations. Only InstructionsSubItem has a property registered here;
// its setter writes the colour straight into the public field.
void RegisterDetailsTypes(engine::ComponentRegistry& r) {
    r.Register<RecipeDetailsView>("RecipeDetailsView");
    r.Register<RecipeIngredientsListItem>("RecipeIngredientsListItem");
    r.Register<RecipeIngredientsSubListItem>("RecipeIngredientsSubListItem");
    r.Register<RecipeIngredientItem>("RecipeIngredientItem");
    r.Register<InstructionsItem>("InstructionsItem");
    r.Register<InstructionsSubItem>("InstructionsSubItem")
        .Property<engine::Color>("alternativePanelColor", parse::Colour,
                                 [](InstructionsSubItem& t, const engine::Color& c, BuildContext&) { t.alternativePanelColor = c; });
    r.Register<InstructionsStepItem>("InstructionsStepItem");
    r.Register<StepDurationItem>("StepDurationItem");
}

void RegisterDetailsHandlers() {
    using engine::Handlers;
    // The braces form one initializer list, so each pair must have the same type. A method with
    // another signature or from another class cannot join this loop and needs a Register call of
    // its own.
    for (auto [method, call] : {std::pair{"HandlePhotoButtonClicked", &RecipeDetailsView::HandlePhotoButtonClicked},
                                std::pair{"HandleAddToShoppingListButtonClicked", &RecipeDetailsView::HandleAddToShoppingListButtonClicked},
                                std::pair{"HandleBookButtonClicked", &RecipeDetailsView::HandleBookButtonClicked},
                                std::pair{"HandleNotesButtonClicked", &RecipeDetailsView::HandleNotesButtonClicked},
                                std::pair{"HandleAnchorButtonIngredientsClicked", &RecipeDetailsView::HandleAnchorButtonIngredientsClicked},
                                std::pair{"HandleAnchorButtonInstructionsClicked", &RecipeDetailsView::HandleAnchorButtonInstructionsClicked}})
        Handlers::Register<RecipeDetailsView>("RecipeDetailsView", method, call);
}

// The article and video screens with their blocks. PageBasicsItem and PageContentListItem are
// registered in RegisterTypes instead, because they take properties of their own there.
void RegisterPageTypes(engine::ComponentRegistry& r) {
    r.Register<ArticlesView>("ArticlesView");
    r.Register<VideosView>("VideosView");
    r.Register<ArticleDetailsView>("ArticleDetailsView");
    r.Register<VideoDetailsView>("VideoDetailsView");
    r.Register<PagesListItem>("PagesListItem");
    r.Register<PageTextItem>("PageTextItem");
    r.Register<ReadingMeasure>("ReadingMeasure");
    DefaultSprite(r.Register<PageImageItem>("PageImageItem"));
    DefaultSprite(r.Register<PageVideoItem>("PageVideoItem"));
}

// The method name HandlePlayButtonClicked occurs for two classes here. The class name passed along
// with it keeps the entries apart, so it must match the component that owns the method. The tap on
// a whole PageBasicsItem is registered in RegisterHandlers.
void RegisterPageHandlers() {
    using engine::Handlers;
    Handlers::Register<PageBasicsItem>("PageBasicsItem", "HandlePlayButtonClicked", &PageBasicsItem::HandlePlayButtonClicked);
    Handlers::Register<PageVideoItem>("PageVideoItem", "HandlePlayButtonClicked", &PageVideoItem::HandlePlayButtonClicked);
    Handlers::Register<PageImageItem>("PageImageItem", "HandleThemeBasicsItemClicked", &PageImageItem::HandleThemeBasicsItemClicked);
}

void RegisterTypes(engine::ComponentRegistry& r) {
    r.Register<MainMenuView>("MainMenuView");
    r.Register<SavedRecipesView>("SavedRecipesView");
    r.Register<MoreFoodItem>("MoreFoodItem");
    r.Register<BasicRecipesListItem>("BasicRecipesListItem");
    PanelColors(r.Register<MixedContentItem>("MixedContentItem"));
    PanelColors(r.Register<MoreFoodCategoryItem>("MoreFoodCategoryItem"));
    DefaultSprite(r.Register<MoreFoodMixedContentItem>("MoreFoodMixedContentItem"));
    DefaultSprite(r.Register<MoreFoodRecipeItem>("MoreFoodRecipeItem"));
    // Read from the inside out: the type is registered, PanelColors adds its property and returns
    // the builder, and DefaultSprite adds the last one. Swapping the two helpers would not
    // compile, since DefaultSprite returns void.
    DefaultSprite(PanelColors(r.Register<BasicRecipeItem>("BasicRecipeItem")));
    DefaultSprite(PanelColors(r.Register<PageBasicsItem>("PageBasicsItem")));
    // The flag is written to the list component itself. Text that leaves the property out never
    // reaches the setter, so the member's own initial value stays in force.
    r.Register<PageContentListItem>("PageContentListItem")
        .Property<bool>("insetBlocks", parse::Bool, [](PageContentListItem& list, const bool& inset, BuildContext&) { list.insetBlocks = inset; });
    RegisterPageTypes(r);
    r.Register<CallToActionButtonItem>("CallToActionButtonItem");
    // The three star sprites are separate properties, and each goes through ParseNamedSprite, so a
    // misspelt name stops with an error for that star.
    r.Register<RatingItem>("RatingItem")
        .Property<SpriteRef>("unfilledStarSprite", ParseNamedSprite, [](RatingItem& t, const SpriteRef& s, BuildContext&) { t.unfilledStarSprite_ = s; })
        .Property<SpriteRef>("halfFilledStarSprite", ParseNamedSprite, [](RatingItem& t, const SpriteRef& s, BuildContext&) { t.halfFilledStarSprite_ = s; })
        .Property<SpriteRef>("filledStarSprite", ParseNamedSprite, [](RatingItem& t, const SpriteRef& s, BuildContext&) { t.filledStarSprite_ = s; });
    r.Register<PollItem>("PollItem");
    // The builder is kept in a variable because the loop below adds one property per pass to the
    // same registration.
    auto pollOption = r.Register<PollOptionItem>("PollOptionItem");
    // Each pair joins a property name to a pointer to the field it fills. For "selectedTextColor"
    // the setter's o.*field is o.selectedTextColor_. The pointer is captured by value because the
    // setter is called after the loop's variables are gone.
    for (auto [name, field] : {std::pair{"selectedPanelColor", &PollOptionItem::selectedPanelColor_},
                               std::pair{"selectedTextColor", &PollOptionItem::selectedTextColor_},
                               std::pair{"selectedPercentageFillColor", &PollOptionItem::selectedPercentageFillColor_}})
        pollOption.Property<engine::Color>(name, parse::Colour,
                                           [field](PollOptionItem& o, const engine::Color& c, BuildContext&) { o.*field = c; });
    r.Register<SearchView>("SearchView");
    r.Register<SearchResultsView>("SearchResultsView");
    r.Register<SearchOptionsGroupItem>("SearchOptionsGroupItem");
    r.Register<RecentSearchesItem>("RecentSearchesItem");
    r.Register<RecentSearchItem>("RecentSearchItem");
    auto option = r.Register<SearchOptionItem>("SearchOptionItem");
    // The same table form for two numbered sets of colours, each with a panel and a text colour
    // for the normal and the selected state. A new colour needs only a field of type engine::Color
    // and one more row, as long as the name is paired with its own field: a mix-up between two
    // rows would still compile.
    for (auto [name, field] : {std::pair{"normalPanelColor1", &SearchOptionItem::normalPanelColor1},
                               std::pair{"selectedPanelColor1", &SearchOptionItem::selectedPanelColor1},
                               std::pair{"normalTextColor1", &SearchOptionItem::normalTextColor1},
                               std::pair{"selectedTextColor1", &SearchOptionItem::selectedTextColor1},
                               std::pair{"normalPanelColor2", &SearchOptionItem::normalPanelColor2},
                               std::pair{"selectedPanelColor2", &SearchOptionItem::selectedPanelColor2},
                               std::pair{"normalTextColor2", &SearchOptionItem::normalTextColor2},
                               std::pair{"selectedTextColor2", &SearchOptionItem::selectedTextColor2}})
        option.Property<engine::Color>(name, parse::Colour,
                                       [field](SearchOptionItem& o, const engine::Color& c, BuildContext&) { o.*field = c; });
    RegisterDetailsTypes(r);
    // The row's scroll view takes the scroll view's properties.
    r.RegisterDerived<RowScroll, engine::ScrollRect>("RowScroll", "ScrollRect");
}

// Binds the names of tap handlers to member functions. The class given as template argument and
// the class name in the text are independent, so the compiler does not notice when they differ.
// The recipe details and page block handlers are in functions of their own.
void RegisterHandlers() {
    using engine::Handlers;
    Handlers::Register<MainMenuView>("MainMenuView", "HandleLoginButtonClicked", &MainMenuView::HandleLoginButtonClicked);
    Handlers::Register<SavedRecipesView>("SavedRecipesView", "HandleShoppingListsButtonClicked",
                                         &SavedRecipesView::HandleShoppingListsButtonClicked);
    Handlers::Register<MoreFoodMixedContentItem>("MoreFoodMixedContentItem", "HandleMoreFoodMixedContentItemClicked",
                                                 &MoreFoodMixedContentItem::HandleMoreFoodMixedContentItemClicked);
    Handlers::Register<MoreFoodRecipeItem>("MoreFoodRecipeItem", "HandleMoreFoodRecipeItemClicked",
                                           &MoreFoodRecipeItem::HandleMoreFoodRecipeItemClicked);
    // MoreFoodRecipeItem has two entries, one for the tile and one for its save button, so the two
    // taps can lead to different methods.
    Handlers::Register<MoreFoodRecipeItem>("MoreFoodRecipeItem", "HandleOnSaveRecipeButtonClicked",
                                           &MoreFoodRecipeItem::HandleOnSaveRecipeButtonClicked);
    Handlers::Register<MoreFoodCategoryItem>("MoreFoodCategoryItem", "HandleMoreInThisCategoryButtonClicked",
                                             &MoreFoodCategoryItem::HandleMoreInThisCategoryButtonClicked);
    // The four actions of a recipe card share one signature, which is what lets a single loop
    // register them.
    for (auto [method, call] : {std::pair{"HandleBasicRecipeItemClicked", &BasicRecipeItem::HandleBasicRecipeItemClicked},
                                std::pair{"HandlePlayButtonClicked", &BasicRecipeItem::HandlePlayButtonClicked},
                                std::pair{"HandleOnSaveRecipeButtonClicked", &BasicRecipeItem::HandleOnSaveRecipeButtonClicked},
                                std::pair{"HandleShareRecipeButtonClicked", &BasicRecipeItem::HandleShareRecipeButtonClicked}})
        Handlers::Register<BasicRecipeItem>("BasicRecipeItem", method, call);
    Handlers::Register<SearchOptionItem>("SearchOptionItem", "HandleButtonClicked", &SearchOptionItem::HandleButtonClicked);
    Handlers::Register<RecentSearchItem>("RecentSearchItem", "HandleRecentSearchItemClicked",
                                         &RecentSearchItem::HandleRecentSearchItemClicked);
    Handlers::Register<RatingItem>("RatingItem", "HandleSubmitButtonClicked", &RatingItem::HandleSubmitButtonClicked);
    Handlers::Register<PollItem>("PollItem", "HandleShareButtonClicked", &PollItem::HandleShareButtonClicked);
    Handlers::Register<PollOptionItem>("PollOptionItem", "HandleVoteButtonClicked", &PollOptionItem::HandleVoteButtonClicked);
    Handlers::Register<PageBasicsItem>("PageBasicsItem", "HandlePageBasicsItemClicked", &PageBasicsItem::HandlePageBasicsItemClicked);
    Handlers::Register<CallToActionButtonItem>("CallToActionButtonItem", "HandleCallToActionButtonClicked",
                                               &CallToActionButtonItem::HandleCallToActionButtonClicked);
}

}  // namespace

// Has to run before any template that uses these components is loaded, since the types, properties
// and handlers are known only from then on. A new component of these screens needs its type
// registered in one of the helpers called here, and its tap methods as well if it has them.
void RegisterScreensComponents() {
    // The picture frames' sprite must exist before the templates that name it load.
    pictures::PlaceholderSprite();
    RegisterTypes(engine::ComponentRegistry::Get());
    RegisterHandlers();
    RegisterDetailsHandlers();
    RegisterShoppingListsComponents();
    RegisterPageHandlers();
}

}  // namespace ovf
