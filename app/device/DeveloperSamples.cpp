/*
 * Builds sample records in memory, from small helpers up to a full recipe and a video page. The
 * helpers wrap values in shared lists and fill one record each; SampleRecipe and VideoPage combine
 * them. Each call builds new objects, so a caller may change its result without affecting a later
 * one. Addresses are put together from the settings at the time of the call.
 */
#include "app/device/DeveloperSamples.h"

#include <memory>
#include <utility>
#include <vector>

#include "app/core/Settings.h"

namespace ovf::developer_samples {

namespace {

// Moves the items into a new shared list; an empty vector gives an empty list, not a null one.
template <class T>
List<T> ListOf(std::vector<T> items) {
    return std::make_shared<std::vector<T>>(std::move(items));
}

// The file name is appended to the address as it stands, so it has to be usable in a URL already.
// The title doubles as the alternative text.
Ref<ImageData> Picture(const std::string& file, const std::string& title) {
    auto image = std::make_shared<ImageData>();
    image->url = Settings::HOST_URL() + "/qamapi/ovf/1.0.0/media/recipes/" + file;
    image->title = title;
    image->alternative = title;
    return image;
}

// The trailing underscore keeps this function's name apart from the record type it creates, as
// with Part_ below.
Ref<Ingredient> Ingredient_(double amount, std::string unit, std::string name) {
    auto ingredient = std::make_shared<Ingredient>();
    ingredient->amount = amount;
    ingredient->unit = std::move(unit);
    ingredient->ingredient = std::move(name);
    return ingredient;
}

Ref<Part> Part_(int32_t uid, std::string name, std::string preparation, std::vector<Ref<Ingredient>> ingredients) {
    auto part = std::make_shared<Part>();
    part->uid = uid;
    part->name = std::move(name);
    part->preparation = std::move(preparation);
    part->ingredients = ListOf(std::move(ingredients));
    return part;
}

Ref<Recipe> Suggested(int32_t uid, std::string name, const std::string& file) {
    auto recipe = std::make_shared<Recipe>();
    recipe->uid = uid;
    recipe->name = std::move(name);
    recipe->difficulty = 1;
    // Reads the name from the recipe because the parameter was moved from just above; this line
    // has to stay after that assignment.
    recipe->images = ListOf(std::vector<Ref<ImageData>>{Picture(file, recipe->name)});
    // Categories and tags are empty lists rather than null, so code that loops over them needs no
    // special case for a suggested recipe. Unlike SampleRecipe, this helper does not set
    // skipLoadingData.
    recipe->categories = std::make_shared<std::vector<Ref<Category>>>();
    recipe->tags = std::make_shared<std::vector<std::string>>();
    return recipe;
}

}  // namespace

Ref<Recipe> SampleRecipe() {
    auto recipe = std::make_shared<Recipe>();
    // The sample ids 990001 to 990003 and the page's 990010 differ from one another; a new sample
    // needs its own.
    recipe->uid = 990001;
    recipe->name = "Appeltaart van de ontwikkelaar";
    recipe->short_description = "Een klassieker uit de tent, om mee te testen.";
    recipe->description =
        "<p>Een klassieker uit de tent: knapperige bodem, zachte appels en een vleugje kaneel. Dit recept "
        "staat in de app zelf en opent zonder de server.</p>";
    recipe->difficulty = 2;
    recipe->rating = 3.5f;
    recipe->cooktime = 45;
    recipe->gluten_free = false;
    recipe->is_new = true;
    auto category = std::make_shared<Category>();
    category->uid = 1;
    category->title = "Taarten";
    recipe->categories = ListOf(std::vector<Ref<Category>>{category});
    recipe->images = ListOf(std::vector<Ref<ImageData>>{Picture("appeltaart-met-kaneelkruim.jpg", recipe->name)});
    // Ingredient amounts are numbers with a separate unit, so 1.5 with "eetlepel" is one and a
    // half spoons, and a counted item such as the egg has an empty unit. Each preparation is HTML
    // with one paragraph per step.
    recipe->parts = ListOf(std::vector<Ref<Part>>{
        Part_(1, "Deeg",
              "<p>Meng de bloem, de suiker en de boter tot een kruimelig deeg.</p><p>Voeg het ei toe en kneed "
              "tot een bal. Laat 30 minuten rusten in de koelkast.</p>",
              {Ingredient_(250, "gram", "bloem"), Ingredient_(150, "gram", "roomboter"),
               Ingredient_(1.5, "eetlepel", "suiker"), Ingredient_(1, "", "ei")}),
        Part_(2, "Vulling",
              "<p>Schil de appels en snijd ze in partjes. Meng ze met de kaneel en de suiker.</p><p>Bak de "
              "taart in 45 minuten goudbruin in het midden van de oven.</p>",
              {Ingredient_(1, "kilo", "appels"), Ingredient_(2, "theelepel", "kaneel"),
               Ingredient_(50, "gram", "suiker")})});
    auto episode = std::make_shared<Episode>();
    episode->title = "Aflevering 1: Taarten";
    episode->url = Settings::WEBSITE_URL();
    recipe->episode = episode;
    recipe->tags = ListOf(std::vector<std::string>{"appel", "kaneel", "taart"});
    // Plain text with one ingredient per line, not derived from the parts above; a changed amount
    // there, such as the 250 gram of flour, has to be changed here too.
    recipe->shoppingList = "250 gram bloem\n150 gram roomboter\n1 kilo appels\n2 theelepel kaneel";
    auto suggestions = std::make_shared<Suggestions>();
    suggestions->recipes = ListOf(std::vector<Ref<Recipe>>{Suggested(990002, "Appelflappen", "appelflappen.jpg"),
                                                           Suggested(990003, "Aardbeienvlaai", "aardbeienvlaai.jpg")});
    recipe->suggestions = suggestions;
    // Marks the record as complete, so that opening it does not depend on the content API knowing
    // its id.
    recipe->skipLoadingData = true;
    return recipe;
}

Ref<Page> VideoPage() {
    auto page = std::make_shared<Page>();
    page->uid = 990010;
    page->type = std::string(Page::TYPE_VIDEO);
    page->title = "Interactieve video van de ontwikkelaar";
    page->description = "Een voorbeeldpagina met een interactieve video, zonder de server.";
    page->image = std::make_shared<ImageData>();
    // Copies the page title, so the title has to be set first. Only the image's url is left unset.
    page->image->title = page->title;
    page->interactive_video_id = INTERACTIVE_VIDEO_ID;
    page->skipLoadingData = true;
    // Comes last, after the fields it may work from have been filled.
    page->ProcessContent();
    return page;
}

std::string RegularVideoUrl() {
    return Settings::INTERACTIVE_VIDEO_HOST_URL() + "/c42e8b17-0a6d-4f93-b5e8-2a71d9c6e004/kerststol-1.mp4";
}

}  // namespace ovf::developer_samples
