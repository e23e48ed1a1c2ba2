#pragma once

namespace ovf {

// Registers the photo frames the app has templates for ("01" to "22", in this order) with the
// content API client, which offers only those of the frames the content API names.
class InitPhotoFrameIDsCommand {
  public:
    static void Execute();
};

}  // namespace ovf
