#include <climits>
#include <memory>
#include <thread>

#include "engine/platform/SessionBus.h"
#include "engine/platform/bus/BusLibrary.h"
#include "engine/platform/gallery/FileChooser.h"

namespace engine {

namespace {

// The XDG desktop portal's chooser. The exchange itself runs in the session bus library
// (bus/BusBridge.h), opened on the first choice, on a thread of its own.
class PortalChooser : public ChooserRunner {
public:
    std::string name() const override { return "desktop portal"; }

    void Open(const ChooserRequest& request, ChooserAnswer answer) override {
        const std::string address = SessionBusAddress();
        if (address.empty() || !Ready()) {
            answer(ChooserOutcome::Unavailable, {});
            return;
        }
        // The exchange holds its chooser, so that a runner replaced meanwhile does not take it away.
        std::thread([bus = bus_, chooser = chooser_, request, address, answer = std::move(answer)] {
            char path[PATH_MAX + 1] = {};
            const int outcome = bus->runChooser(chooser.get(), address.c_str(), request.title.c_str(),
                                                request.kind == ChooserKind::Image ? 1 : 0, path, sizeof path);
            answer(outcome == kBusChooserChosen      ? ChooserOutcome::Chosen
                   : outcome == kBusChooserCancelled ? ChooserOutcome::Cancelled
                                                     : ChooserOutcome::Unavailable,
                   outcome == kBusChooserChosen ? std::string(path) : std::string());
        }).detach();
    }

    void Dismiss() override {
        if (chooser_ != nullptr) bus_->dismissChooser(chooser_.get());
    }

private:
    bool Ready() {
        if (chooser_ != nullptr) return true;
        bus_ = BusLibrary::Load();
        if (bus_ == nullptr) return false;
        const BusBridge* bus = bus_;
        chooser_ = std::shared_ptr<BusChooser>(bus->newChooser(), [bus](BusChooser* c) { bus->freeChooser(c); });
        return chooser_ != nullptr;
    }

    const BusBridge* bus_ = nullptr;
    std::shared_ptr<BusChooser> chooser_;
};

}  // namespace

std::shared_ptr<ChooserRunner> MakePortalChooser() { return std::make_shared<PortalChooser>(); }

}  // namespace engine
