/*
 * Registers four component types by name and ties handler names to their member functions, so that
 * text in a layout can lead to C++ code. The compiler checks the member pointers but not the
 * strings, so renaming a method here also means keeping its string in step with the layouts that
 * use it.
 */
#include "app/device/DeviceComponents.h"

#include "app/device/AtTrackerView.h"
#include "app/device/LocalNotificationsView.h"
#include "app/device/FileChooserPopup.h"
#include "app/device/ShareSheetPopup.h"
#include "engine/layout/ComponentRegistry.h"

namespace ovf {

void RegisterDeviceComponents() {
    using engine::Handlers;
    engine::ComponentRegistry::Get().Register<ShareSheetPopup>("ShareSheetPopup");
    // The braced list needs pairs of one single type. std::pair turns each literal into a const
    // char*, so names of different lengths still fit together, but a handler with another
    // signature would have to be registered on its own.
    for (auto [method, call] : {std::pair{"HandleCopyButtonClicked", &ShareSheetPopup::HandleCopyButtonClicked},
                                std::pair{"HandleMailButtonClicked", &ShareSheetPopup::HandleMailButtonClicked},
                                std::pair{"HandleSaveButtonClicked", &ShareSheetPopup::HandleSaveButtonClicked},
                                std::pair{"HandleCancelButtonClicked", &ShareSheetPopup::HandleCancelButtonClicked}})
        Handlers::Register<ShareSheetPopup>("ShareSheetPopup", method, call);
    engine::ComponentRegistry::Get().Register<AtTrackerView>("AtTrackerView");
    // The type and method strings together form the handler's name in a layout, here
    // "AtTrackerView.HandleTrackViewButtonClicked".
    Handlers::Register<AtTrackerView>("AtTrackerView", "HandleTrackViewButtonClicked",
                                      &AtTrackerView::HandleTrackViewButtonClicked);
    Handlers::Register<AtTrackerView>("AtTrackerView", "HandleTrackClickButtonClicked",
                                      &AtTrackerView::HandleTrackClickButtonClicked);
    engine::ComponentRegistry::Get().Register<LocalNotificationsView>("LocalNotificationsView");
    Handlers::Register<LocalNotificationsView>("LocalNotificationsView", "HandleScheduleButtonClicked",
                                               &LocalNotificationsView::HandleScheduleButtonClicked);
    Handlers::Register<LocalNotificationsView>("LocalNotificationsView", "HandleDeleteChannelsButtonClicked",
                                               &LocalNotificationsView::HandleDeleteChannelsButtonClicked);
    engine::ComponentRegistry::Get().Register<FileChooserPopup>("FileChooserPopup");
    Handlers::Register<FileChooserPopup>("FileChooserPopup", "HandleChooseButtonClicked",
                                         &FileChooserPopup::HandleChooseButtonClicked);
    Handlers::Register<FileChooserPopup>("FileChooserPopup", "HandleCancelButtonClicked",
                                         &FileChooserPopup::HandleCancelButtonClicked);
}

}  // namespace ovf
