// A layout file as the layout reader takes it: read, and when it is good, built into a scene and
// destroyed again. Mistakes must come out as layout errors with a file and line.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/layout/Assets.h"
#include "engine/layout/LayoutError.h"
#include "engine/layout/LayoutTemplate.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Loop.h"

namespace {

struct World {
  World() {
    engine::Assets::root(std::string(OVF_SOURCE_DIR) + "/assets");
    file = (std::filesystem::temp_directory_path() / ("ovf-fuzz-layout-" + std::to_string(::getpid()) + ".xml")).string();
  }
  ~World() {
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }
  std::string file;
  engine::Loop loop{std::make_shared<engine::ManualClock>()};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  {
    std::ofstream out(world.file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::shared_ptr<const engine::LayoutTemplate> layout;
  try {
    layout = engine::LayoutTemplate::FromFile(world.file);
  } catch (const engine::LayoutError& error) {
    if (error.file() != world.file) std::abort();
    return 0;
  }
  for (engine::Element* element : layout->InstantiateAll(world.loop.scene())) engine::Destroy(element);
  world.loop.RunFrames(1, 1.0 / 60);
  return 0;
}
