#pragma once

#include "app/core/Singleton.h"

#include <string_view>
#include <vector>

namespace ovf {

// The start-up component of the start-up scene. When it is created it initialises every manager once,
// in one fixed order; before its first frame it selects the language and opens the first screen.
class GeneralManager : public Singleton<GeneralManager> {
  public:
    // One step of the start-up order. A step whose manager is not part of the app yet has no run
    // function; it keeps its place in the order and is skipped.
    struct Step {
        std::string_view name;
        void (*run)();
    };

    void Awake() override;
    void Start() override;
    void Init() override;

    // The order itself, for reading and for tests.
    static const std::vector<Step>& InitSteps();
    static const std::vector<Step>& StartSteps();

  private:
    static void Run(const std::vector<Step>& steps);
};

}  // namespace ovf
