#pragma once

namespace ovf {

// Names the photo frame, upload and gallery, sharing and permission screens' components and their
// button handlers for layout files.
void RegisterPhotoComponents();

}  // namespace ovf
