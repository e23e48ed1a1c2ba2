// The two pure steps of reading a recipe's preparation: the markup cleanup into steps and the durations
// a step names, as tables of cases, with hostile input that must stay linear and never crash.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/screens/RecipeDetailsView.h"
#include "app/screens/RecipeIngredientsListItem.h"
#include "app/screens/StepDurations.h"
#include "app/screens/StepMarkup.h"
#include "app/screens/StepTimers.h"

namespace ovf::test {
namespace {

using step_durations::Duration;
using step_durations::FindDurations;
using step_durations::TimeForUnit;
using step_markup::ParsePreparationSteps;
using step_markup::ShownStep;

struct MarkupCase {
    const char* preparation;
    std::vector<std::string> steps;
};

TEST(StepMarkup, SplitsAtListItemsAndCleansEachStep) {
    const MarkupCase cases[] = {
        {"Stap<br>verder", {"Stap verder"}},
        {"A &amp; B", {"A & B"}},
        {"Een stap", {"Een stap"}},
        {"", {""}},
        {"<ul><li class=\"MsoNoSpacing\">Breng de slagroom aan de kook.", {"Breng de slagroom aan de kook."}},
        {"<ul><li>Een</li><li>Twee</li><li></li><li>Vier</li></ul>", {"Een", "Twee", "", "Vier"}},
        // The last step keeps a blank each for the carriage return, the line feed, the "&nbsp;" and the
        // "</p>".
        {"<li>Bak</li><li>Klaar</ul>\r\n<p>&nbsp;</p>", {"Bak", "Klaar    "}},
        {"Regel</p>twee</br>drie", {"Regel twee drie"}},
        {"&quot;zacht&quot; &amp;nbsp; &amp;amp;", {"\"zacht\" &nbsp; &amp;"}},
        // A ">" before the first "<" stays; a "<" without a ">" after it ends the removal.
        {"5 > 3 <b>vet</b>", {"5 > 3 vet"}},
        {"Bak <b>20</b> minuten < 200 graden", {"Bak 20 minuten < 200 graden"}},
        {"a<<b>>c", {"a>c"}},
        {"</li><li>", {"", ""}},
    };
    for (const MarkupCase& c : cases) EXPECT_EQ(ParsePreparationSteps(c.preparation), c.steps) << c.preparation;
    // The label shows a step without the blanks at its ends, and a run of them inside as one.
    EXPECT_EQ(ShownStep(" Klop de eiwitten  stijf.   "), "Klop de eiwitten stijf.");
    EXPECT_EQ(ShownStep(ParsePreparationSteps("<p>Bereiding:</p>\r\n<ul><li>Kneed het deeg.</li></ul>")[0]), "Bereiding: Kneed het deeg.");
    EXPECT_EQ(ShownStep("    "), "");
    EXPECT_EQ(ShownStep(""), "");
    EXPECT_EQ(ShownStep("Bak"), "Bak");
}

TEST(StepMarkup, HostileMarkupStaysLinear) {
    std::string nested;
    for (int i = 0; i < 200000; ++i) nested += "<div>";
    nested += "Roer";
    for (int i = 0; i < 200000; ++i) nested += "</div>";
    std::string openOnly(1 << 20, '<');
    std::string manySteps;
    for (int i = 0; i < 100000; ++i) manySteps += "</li><li>x";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ParsePreparationSteps(nested), std::vector<std::string>{"Roer"});
    EXPECT_EQ(ParsePreparationSteps(openOnly).front().size(), openOnly.size());
    EXPECT_EQ(ParsePreparationSteps(manySteps).size(), 100001u);
    EXPECT_EQ(ParsePreparationSteps(std::string(1 << 20, '>')).front().size(), 1u << 20);
    // Quadratic work on these megabyte inputs would take minutes; linear takes milliseconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

struct DurationCase {
    const char* step;
    std::vector<Duration> durations;  // in the order they are found: seconds, minuten, minuut, uur
};

TEST(StepDurations, FindsOneDurationPerUnitInTheUnitsOrder) {
    const DurationCase cases[] = {
        {"Kook 90 seconden en laat 5 minuten afkoelen", {{0, 90}, {1, 5}}},
        {"Bak 20-25 minuten", {{1, 20}}},
        {"Roer 1 minuut", {{1, 1}}},
        {"Laat een paar minuten rusten", {}},
        {"Bak 0 minuten", {{1, 0}}},
        {"Laat 1 uur rusten en bak daarna 30 minuten", {{1, 30}, {2, 1}}},
        {"5 minuten rusten", {{1, 5}}},
        {"Een uurtje: laat 2 uurtjes staan", {}},
        {"Laat 2 uurtjes staan", {{2, 2}}},
        {"Bak 10 minuten, draai om en bak nog 5 minuten", {{1, 10}}},
        {"Bak -5 minuten", {}},
        {"Bak +5 minuten", {{1, 5}}},
        {"Bak 99999999999 minuten", {}},
        {"minuten", {}},
        {"Geen tijd", {}},
        {"Bak (20 minuten)", {}},
    };
    for (const DurationCase& c : cases) EXPECT_EQ(FindDurations(c.step), c.durations) << c.step;
    EXPECT_EQ(TimeForUnit("Bak 20 minuten", "minuten"), 20);
    EXPECT_EQ(TimeForUnit("Bak 20 minuten", "uur"), -1);
    EXPECT_EQ((Duration{2, 1}.seconds()), 3600);
    EXPECT_EQ((Duration{0, 90}.seconds()), 90);
}

TEST(StepDurations, AMegabyteStepIsReadInLinearTime) {
    std::string step(1 << 20, 'a');
    step += " 7 minuten";
    std::string blanks(1 << 20, ' ');
    blanks += "minuten uur seconden minuut";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(FindDurations(step), (std::vector<Duration>{{1, 7}}));
    EXPECT_TRUE(FindDurations(blanks).empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(RecipeDetailsTexts, PrepTimeIngredientLinesAndDurations) {
    EXPECT_EQ(RecipeDetailsView::PrepTimeText(59), "0 u 59 m");
    EXPECT_EQ(RecipeDetailsView::PrepTimeText(125), "2 u 5 m");
    EXPECT_EQ(RecipeDetailsView::PrepTimeText(90), "1 u 30 m");
    // The amount column holds the amount and unit; the line reads across both columns.
    const struct {
        Ingredient ingredient;
        const char* amount;
        const char* line;
    } lines[] = {{{1.5, "eetlepel", "suiker"}, "1,5 eetlepel", "1,5 eetlepel suiker"},
                 {{125, "gram", "bloem"}, "125 gram", "125 gram bloem"},
                 {{2, "", "eieren"}, "2", "2 eieren"},
                 {{0, "snufje", "zout"}, "snufje", "snufje zout"},
                 {{0, "", "poedersuiker"}, "", "poedersuiker"},
                 {{0.333333333333333, "", "x"}, "0,333333333333333", "0,333333333333333 x"}};
    for (const auto& c : lines) {
        EXPECT_EQ(RecipeIngredientItem::Amount(c.ingredient), c.amount);
        EXPECT_EQ(RecipeIngredientItem::Line(c.ingredient), c.line);
    }
    EXPECT_EQ(StepDurationItem::DurationText(300), "5 min");
    EXPECT_EQ(StepDurationItem::DurationText(90), "1 min 30 sec");
    EXPECT_EQ(StepDurationItem::DurationText(5400), "1 u 30 min");
    EXPECT_EQ(StepDurationItem::DurationText(0), "0 sec");
}

TEST(RecipeDetailsAnchors, ContentNoTallerThanTheViewGivesNoTargetAndTargetsStayWithinRange) {
    EXPECT_FALSE(RecipeDetailsView::AnchorTarget(-100, 500, 600).has_value());
    EXPECT_FALSE(RecipeDetailsView::AnchorTarget(-100, 600, 600).has_value());
    EXPECT_FLOAT_EQ(*RecipeDetailsView::AnchorTarget(-700, 2000, 600), 0.5f);
    EXPECT_FLOAT_EQ(*RecipeDetailsView::AnchorTarget(0, 2000, 600), 1.0f);
    // The instructions near the end lie further down than the content can scroll.
    EXPECT_FLOAT_EQ(*RecipeDetailsView::AnchorTarget(-1900, 2000, 600), 0.0f);
}

}  // namespace
}  // namespace ovf::test
