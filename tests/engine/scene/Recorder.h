#pragma once

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/loop/Loop.h"
#include "engine/scene/Component.h"

namespace engine::testing {

using Log = std::vector<std::string>;

// A component that writes every life-cycle call it receives as "tag.Call" into a shared log, and runs an
// optional action inside Update, so that tests can destroy, deactivate or raise from within a frame.
class Recorder : public Component {
public:
    Recorder(Log& log, std::string tag) : log_(log), tag_(std::move(tag)) {}

    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override {
        Write("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Write(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool focused) override { Write(focused ? "Focus(true)" : "Focus(false)"); }

    void Write(const std::string& what) { log_.push_back(tag_ + "." + what); }

    std::function<void(Recorder&)> onUpdate;

private:
    Log& log_;
    std::string tag_;
};

// Captures what the engine logs while it lives, to check that failures are reported with their path.
class LogCapture {
public:
    LogCapture() : previous_(spdlog::default_logger()) {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(stream_);
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    std::string text() const { return stream_.str(); }

private:
    std::ostringstream stream_;
    std::shared_ptr<spdlog::logger> previous_;
};

// A loop on a manual clock, the usual start of a test.
struct ManualLoop {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Loop loop{clock};
    Scene& scene = loop.scene();
};

}  // namespace engine::testing
