/*
 * Enters three component classes in the component registry and seven of their methods in the
 * handler table, so that both can be found by text name. The names are plain strings: renaming a
 * class or method in C++ leaves them as they are, while changing a string cuts off whatever refers
 * to it.
 */
#include "app/personal/PersonalComponents.h"

#include "app/personal/NotesPopup.h"
#include "app/personal/TimerItem.h"
#include "app/personal/TimersView.h"
#include "engine/layout/ComponentRegistry.h"

namespace ovf {

void RegisterPersonalComponents() {
    using engine::Handlers;
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Get();
    registry.Register<TimerItem>("TimerItem");
    // The braced list must deduce to one pair type, so the handlers in one loop need the same
    // signature; a handler with other parameters needs a Register call of its own.
    for (auto [method, call] : {std::pair{"HandleStartButtonClicked", &TimerItem::HandleStartButtonClicked},
                                std::pair{"HandleDecreaseTimerButtonClicked", &TimerItem::HandleDecreaseTimerButtonClicked},
                                std::pair{"HandleIncreaseTimerButtonClicked", &TimerItem::HandleIncreaseTimerButtonClicked}})
        Handlers::Register<TimerItem>("TimerItem", method, call);
    registry.Register<TimersView>("TimersView");
    registry.Register<NotesPopup>("NotesPopup");
    for (auto [method, call] : {std::pair{"HandleCloseButtonClicked", &NotesPopup::HandleCloseButtonClicked},
                                std::pair{"HandleDeleteButtonClicked", &NotesPopup::HandleDeleteButtonClicked},
                                std::pair{"HandleEditButtonClicked", &NotesPopup::HandleEditButtonClicked},
                                std::pair{"HandleNoteInputFieldEndEdit", &NotesPopup::HandleNoteInputFieldEndEdit}})
        Handlers::Register<NotesPopup>("NotesPopup", method, call);
}

}  // namespace ovf
