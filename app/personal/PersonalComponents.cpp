#include "app/personal/PersonalComponents.h"

#include "app/personal/TimerItem.h"
#include "app/personal/TimersView.h"
#include "engine/layout/ComponentRegistry.h"

namespace ovf {

void RegisterPersonalComponents() {
    using engine::Handlers;
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Get();
    registry.Register<TimerItem>("TimerItem");
    for (auto [method, call] : {std::pair{"HandleStartButtonClicked", &TimerItem::HandleStartButtonClicked},
                                std::pair{"HandleDecreaseTimerButtonClicked", &TimerItem::HandleDecreaseTimerButtonClicked},
                                std::pair{"HandleIncreaseTimerButtonClicked", &TimerItem::HandleIncreaseTimerButtonClicked}})
        Handlers::Register<TimerItem>("TimerItem", method, call);
    registry.Register<TimersView>("TimersView");
}

}  // namespace ovf
