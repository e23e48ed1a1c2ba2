/*
 * Ties the type, property and method names used in layout files to the shopping list classes, so
 * that templates can create them, set their colours and route taps to them. Names are matched as
 * text: renaming a class or method in C++ must leave these strings as the layouts spell them. The
 * registration has to run before a layout using the names is built.
 */
#include "app/screens/ShoppingListsComponents.h"

#include "app/screens/OfflineLine.h"
#include "app/screens/ShoppingIngredientItem.h"
#include "app/screens/ShoppingListItem.h"
#include "app/screens/ShoppingListsView.h"
#include "engine/layout/ComponentRegistry.h"

namespace ovf {

void RegisterShoppingListsComponents() {
    using engine::BuildContext;
    using engine::Handlers;
    namespace parse = engine::parse;
    engine::ComponentRegistry& r = engine::ComponentRegistry::Get();
    r.Register<ShoppingListsView>("ShoppingListsView");
    r.Register<OfflineLine>("OfflineLine")
        .Property<int>(
            "answer",
            [](const std::string& t, engine::LoadContext&) {
                // The number Choice returns for a word is cast straight to OfflineLine::Answer, so
                // the order of these words must match the enum's values.
                return parse::Choice(t, {"saved-recipes", "shopping-list-recipes", "recipe-details"});
            },
            [](OfflineLine& line, const int& v, BuildContext&) { line.answer = static_cast<OfflineLine::Answer>(v); });
    // The setters replace the colours the class starts with; FlipColor reads them at each call.
    r.Register<ShoppingListItem>("ShoppingListItem")
        .Property<engine::Color>("alternativePanelColor", parse::Colour,
                                 [](ShoppingListItem& t, const engine::Color& c, BuildContext&) { t.alternativePanelColor = c; })
        .Property<engine::Color>("alternativePanelColor2", parse::Colour,
                                 [](ShoppingListItem& t, const engine::Color& c, BuildContext&) { t.alternativePanelColor2 = c; });
    r.Register<ShoppingIngredientItem>("ShoppingIngredientItem")
        .Property<engine::Color>("checkedIngredientTextColor", parse::Colour,
                                 [](ShoppingIngredientItem& t, const engine::Color& c, BuildContext&) { t.checkedIngredientTextColor = c; });
    // The list needs pairs of one type, so a handler with parameters or of another class cannot
    // join it.
    for (auto [method, call] : {std::pair{"HandleButtonClicked", &ShoppingListItem::HandleButtonClicked},
                                std::pair{"HandleRemoveButtonClicked", &ShoppingListItem::HandleRemoveButtonClicked},
                                std::pair{"HandleShareButtonClicked", &ShoppingListItem::HandleShareButtonClicked}})
        Handlers::Register<ShoppingListItem>("ShoppingListItem", method, call);
    Handlers::Register<ShoppingIngredientItem>("ShoppingIngredientItem", "HandleIngredientItemClicked",
                                               &ShoppingIngredientItem::HandleIngredientItemClicked);
}

}  // namespace ovf
