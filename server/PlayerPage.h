#pragma once

#include <string>
#include <string_view>

namespace ovf::server {

// A video id of the player service: 1 to 64 letters, digits, '-' and '_'.
bool IsValidVideoId(std::string_view id);

// The embeddable player page: an HTML5 video with a control bar of class "vjs-control-bar" and a
// global `player` object. The advert variant first shows an advert with its own controls
// ("video_vaster-controls-div") and the advertiser countdown (".kvq-player-ad-countdown-advertiser").
std::string PlayerPage(std::string_view videoId, std::string_view clipUrl, bool advert);

// The iframe code that embeds the page.
std::string EmbedCode(std::string_view embedUrl);

}  // namespace ovf::server
