/*
 * Names the frames as two digits, 9 giving "09" and 10 giving "10", the form DrawPhotoFrame
 * parses.
 */
#include "app/device/InitPhotoFrameIDsCommand.h"

#include <string>

#include "app/backend/www/WWWManager.h"
#include "app/device/PhotoFrameArt.h"

namespace ovf {

void InitPhotoFrameIDsCommand::Execute() {
    WWWManager* www = WWWManager::Instance();
    for (int id = 1; id <= PHOTO_FRAME_DESIGNS; ++id)
        www->RegisterPhotoFrameID((id < 10 ? "0" : "") + std::to_string(id));
}

}  // namespace ovf
