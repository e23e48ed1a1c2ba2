/*
 * Builds a home feed entirely in memory from small builders for images, recipes and page blocks,
 * which MakeSampleHomeFeed combines into the full answer. Values follow from the uid or the loop
 * index, so the same arguments give the same content, apart from the broadcast date, which depends
 * on the local time zone. SampleHomeFeedJson encodes such a feed and adds rows until the text is
 * long enough. Lists start as null pointers in a new record, so each one is created with MakeList
 * before anything is added.
 */
#pragma once

// A generated home feed with every kind of record the home answer holds, for round trips and for the
// decoding benchmark. Texts are Dutch and of the lengths the content API sends.

#include <string>

#include "app/backend/records/Records.h"

namespace ovf::testing {

// The number goes into the address and the title, so neighbouring images differ; each call makes a
// new object.
inline Ref<ImageData> SampleImage(int n) {
  auto image = std::make_shared<ImageData>();
  image->url = "https://content.example/images/recept-" + std::to_string(n) + ".jpg";
  image->title = "Foto " + std::to_string(n);
  image->alternative = "Een taart met slagroom en aardbeien";
  image->description = "Gefotografeerd in de bakstudio";
  return image;
}

// A short recipe holds what a list shows; a full one adds parts, candidate, episode and
// suggestions. The full one calls this function again for its suggestion with full set to false,
// which ends the recursion after one level.
inline Ref<Recipe> SampleRecipe(int uid, bool full) {
  auto recipe = std::make_shared<Recipe>();
  recipe->uid = uid;
  recipe->name = "Appeltaart met kaneel nr. " + std::to_string(uid);
  recipe->short_description =
      "<p>Een klassieke <b>appeltaart</b> met een knapperige bodem, zoete appels en veel kaneel. "
      "Lekker met een toef slagroom \u00e9n een kop koffie.</p>";
  // Runs from 1 to 4: uid 5 gives 1 + 5 % 4 = 2.
  recipe->difficulty = 1 + uid % 4;
  recipe->url = "https://www.example.nl/recepten/appeltaart-" + std::to_string(uid);
  recipe->images = MakeList<Ref<ImageData>>();
  recipe->images->push_back(SampleImage(uid));
  recipe->images->push_back(SampleImage(uid + 1));
  // The flags here and below follow the remainder of the uid, so a run of recipes mixes true and
  // false: this one is true for 3, 6 and 9.
  recipe->instructional_video = uid % 3 == 0;
  recipe->interactive_video_id = uid % 5 == 0 ? "video-" + std::to_string(uid) : "";
  recipe->categories = MakeList<Ref<Category>>();
  for (int c = 0; c < 2; ++c) {
    auto category = std::make_shared<Category>();
    category->uid = 10 + c;
    category->title = c == 0 ? "Oud en nieuw" : "Taart";
    recipe->categories->push_back(category);
  }
  // Gives 3.5, 3.75 or 4.0. Quarters are exact in a float, so the number survives being written
  // and read back.
  recipe->rating = 3.5f + static_cast<float>(uid % 3) * 0.25f;
  recipe->tags = MakeList<std::string>();
  recipe->tags->push_back("appel");
  recipe->tags->push_back("herfst");
  recipe->cooktime = 45 + uid % 60;
  recipe->is_new = uid % 7 == 0;
  recipe->gluten_free = uid % 4 == 0;
  // Everything below stays unset in a short recipe: its parts, candidate, episode and suggestions
  // are null pointers.
  if (!full) return recipe;

  recipe->description =
      "Deze appeltaart bakte de kandidaat in de eerste aflevering. Het deeg rust een nacht in de koelkast, "
      "zo wordt de bodem extra mals.";
  recipe->parts = MakeList<Ref<Part>>();
  for (int p = 0; p < 2; ++p) {
    auto part = std::make_shared<Part>();
    // Derived from the recipe's uid: recipe 5 gets parts 50 and 51.
    part->uid = uid * 10 + p;
    part->name = p == 0 ? "Deeg" : "Vulling";
    part->preparation = "Meng de bloem met de boter. Laat 30 minuten rusten. Bak 10 minuten op 180 graden.";
    part->ingredients = MakeList<Ref<Ingredient>>();
    for (int i = 0; i < 5; ++i) {
      auto ingredient = std::make_shared<Ingredient>();
      // The amounts run from 125.5 to 129.5, all exact in binary.
      ingredient->amount = 125.5 + i;
      ingredient->unit = "gram";
      ingredient->ingredient = "bloem";
      part->ingredients->push_back(ingredient);
    }
    recipe->parts->push_back(part);
  }
  recipe->candidate = std::make_shared<Candidate>();
  recipe->candidate->uid = 3;
  recipe->candidate->candidate_id = 33;
  recipe->candidate->title = "Anouk";
  recipe->candidate->about = "Anouk bakt sinds haar tiende.";
  recipe->candidate->image = SampleImage(900);
  recipe->candidate->mugshot = std::make_shared<Mugshot>();
  recipe->candidate->mugshot->url = "https://content.example/images/anouk.jpg";
  recipe->candidate->active = true;
  recipe->episode = std::make_shared<Episode>();
  recipe->episode->title = "Aflevering 1";
  // Converted with the time zone of the process, so a caller that needs fixed text has to set the
  // zone first.
  recipe->episode->broadcast_date = DateTime::FromUnixSeconds(1700000000);
  recipe->shoppingList = "125 gram bloem\n100 gram boter\n4 appels";
  recipe->book_title = "Het grote bakboek";
  recipe->suggestions = std::make_shared<Suggestions>();
  recipe->suggestions->recipes = MakeList<Ref<Recipe>>();
  // The suggested recipe gets a uid 1000 higher: recipe 1 suggests recipe 1001, in its short form.
  recipe->suggestions->recipes->push_back(SampleRecipe(uid + 1000, false));
  return recipe;
}

// A block as it arrives: it has the button members but no call_to_action, which is left to
// ProcessContent.
inline Ref<PageContent> SampleBlock(int uid) {
  auto block = std::make_shared<PageContent>();
  block->uid = uid;
  block->content_type = 2;
  block->title = "Tip van de bakker";
  block->text = "<p>Gebruik koude boter voor een <i>kruimelig</i> deeg.</p>";
  block->button_title = "BEKIJK RECEPT";
  block->button_type = "recipe";
  block->button_recipe = uid;
  return block;
}

// The two arguments set only the number of category rows and the recipes in each; the highlighted
// items, the poll, the lints and the latest dates are the same for any size. With 0 rows the lists
// exist but are empty.
inline HomeFeedResponse MakeSampleHomeFeed(int rows, int recipesPerRow) {
  HomeFeedResponse feed;
  feed.theme = std::make_shared<ThemeResponse>();
  feed.theme->uid = 1;
  feed.theme->name = "Kerst";
  feed.theme->images = MakeList<Ref<ImageData>>();
  feed.theme->images->push_back(SampleImage(1));
  feed.highlighted_page = std::make_shared<Page>();
  feed.highlighted_page->uid = 77;
  feed.highlighted_page->type = std::string(Page::TYPE_ARTICLE);
  feed.highlighted_page->title = "Zo maak je de perfecte kerststol";
  feed.highlighted_page->image = SampleImage(77);
  feed.highlighted_page->created = 1702400000.25;
  feed.highlighted_page->content = MakeList<Ref<PageContent>>();
  feed.highlighted_page->content->push_back(SampleBlock(5));
  feed.highlighted_recipe = SampleRecipe(1, true);
  feed.poll = std::make_shared<Poll>();
  feed.poll->uid = 8;
  feed.poll->question = "Wie wint deze week?";
  feed.poll->answers = MakeList<Ref<Answer>>();
  for (int a = 0; a < 4; ++a) {
    auto answer = std::make_shared<Answer>();
    answer->uid = 80 + a;
    answer->title = "Kandidaat " + std::to_string(a);
    answer->counter = 100 * a;
    feed.poll->answers->push_back(answer);
  }
  feed.poll->end = 1703000000;
  // Filled in the row loop below with one recipe for each row.
  feed.instructional_video_recipes = MakeList<Ref<Recipe>>();
  feed.categorized_recipes = MakeList<Ref<CategorizedRecipe>>();
  // One counter serves both lists. Each row uses recipesPerRow + 1 numbers: with 4 recipes per row
  // the first row holds 100 to 103, its video recipe is 104, and the next row starts at 105.
  int uid = 100;
  for (int r = 0; r < rows; ++r) {
    auto row = std::make_shared<CategorizedRecipe>();
    row->category = std::make_shared<Category>();
    row->category->uid = r;
    row->category->title = "Categorie " + std::to_string(r);
    row->recipes = MakeList<Ref<Recipe>>();
    // The first recipe of a row is a full one and the others are short, so the feed mixes both
    // sizes.
    for (int k = 0; k < recipesPerRow; ++k) row->recipes->push_back(SampleRecipe(uid++, k == 0));
    feed.categorized_recipes->push_back(row);
    feed.instructional_video_recipes->push_back(SampleRecipe(uid++, false));
  }
  feed.candidates = MakeList<Ref<Candidate>>();
  // The same object as in the highlighted recipe, not a copy: a change through one shows in the
  // other, and the JSON holds it twice.
  feed.candidates->push_back(feed.highlighted_recipe->candidate);
  feed.lints = MakeList<Ref<Lint>>();
  auto lint = std::make_shared<Lint>();
  lint->title = "Nieuw op de site";
  lint->items = MakeList<Ref<LintContent>>();
  for (int i = 0; i < 6; ++i) {
    auto item = std::make_shared<LintContent>();
    item->type = i % 2 ? "article" : "recipe";
    item->title = "Lees meer";
    item->image = SampleImage(i);
    // An item refers to one thing, so only one of the two numbers is set and the other stays
    // absent. Item 0 has recipe 0, a zero that still has to be written.
    if (i % 2) item->article = i; else item->recipe = i;
    item->is_new = i == 0;
    item->created = 1702000000.0 + i;
    lint->items->push_back(item);
  }
  feed.lints->push_back(lint);
  feed.content = MakeList<Ref<PageContent>>();
  feed.content->push_back(SampleBlock(6));
  feed.latest = std::make_shared<Latest>();
  feed.latest->article = 1702000000.0;
  // The video is left out on purpose of the two dates above and here, so the feed also has an
  // absent instant.
  feed.latest->recipe = 1702100000.0;
  return feed;
}

// Compact JSON of a generated feed of at least minBytes bytes.
inline std::string SampleHomeFeedJson(std::size_t minBytes) {
  // The text is measured and the number of rows scaled by what is lacking. If 1 row gave 20,000
  // bytes and 100,000 were asked, the next try would have 1 * 5 + 1 = 6 rows. The part outside the
  // rows does not grow, so one step can fall short and the loop repeats; the + 1 guarantees more
  // rows each time. A minimum of 0 gives one row.
  int rows = 1;
  std::string text = json::Encode(MakeSampleHomeFeed(rows, 12));
  while (text.size() < minBytes) {
    rows = static_cast<int>(static_cast<double>(rows) * static_cast<double>(minBytes) / static_cast<double>(text.size())) + 1;
    text = json::Encode(MakeSampleHomeFeed(rows, 12));
  }
  return text;
}

}  // namespace ovf::testing
