/*
 * Holds the default Init that concrete players inherit or override.
 */
#include "app/video/MediaPlayer.h"

namespace ovf {

void MediaPlayer::Init() {
    element().SetActive(true);
}

}  // namespace ovf
