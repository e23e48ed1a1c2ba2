#pragma once

// Inside the session bus library only: the GDBus side of the table in BusBridge.h.

#include <gio/gio.h>

#include "engine/platform/bus/BusBridge.h"

namespace engine::gio_bus {

// A connection of its own to the bus at `address`, authenticated as a client of the message bus;
// null (with the reason in `error` when given) when there is none.
GDBusConnection* Connect(const char* address, GError** error);

int ShowNotice(const char* address, const BusNotice* notice, std::uint32_t* id);
int CloseNotice(const char* address, std::uint32_t id);
int NoticeServiceAnswers(const char* address);

BusChooser* NewChooser();
int RunChooser(BusChooser* chooser, const char* address, const char* title, int image, char* path, std::size_t pathSize);
void DismissChooser(BusChooser* chooser);
void FreeChooser(BusChooser* chooser);

}  // namespace engine::gio_bus
