/*
 * Builds the HTML of the player page and its iframe code by joining fixed text with the id and
 * addresses. Ids have to pass the validity check before they reach the page, since they are
 * inserted into the title and an attribute as they are. The advert flag adds two parts that belong
 * together: the overlay's markup and the script that counts down and removes it.
 */
#include "server/PlayerPage.h"

namespace ovf::server {

bool IsValidVideoId(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id) {
    // Explicit ASCII ranges keep the test independent of the locale, and leave out quotes, angle
    // brackets, slashes and dots.
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string PlayerPage(std::string_view videoId, std::string_view clipUrl, bool advert) {
  // The id and the address are checked or built by the service, so they need no escaping here.
  std::string page;
  page += "<!DOCTYPE html>\n<html lang=\"nl\">\n<head>\n<meta charset=\"utf-8\">\n";
  page += "<title>Video " + std::string(videoId) + "</title>\n";
  // The relative position of .vjs-player makes it the box against which both absolutely placed
  // bars are laid out.
  page += "<style>body{margin:0;background:#000;color:#fff;font-family:sans-serif}"
          ".vjs-player{position:relative;width:100%;height:100%}"
          "video{width:100%;height:auto;display:block}"
          ".vjs-control-bar{position:absolute;left:0;right:0;bottom:0;height:3em;background:rgba(0,0,0,.6);"
          "display:flex;align-items:center;gap:1em;padding:0 1em}"
          ".video_vaster-controls-div{position:absolute;left:0;right:0;bottom:0;height:3em;"
          "background:rgba(40,40,40,.8);display:flex;align-items:center;padding:0 1em}"
          ".kvq-player-ad-countdown-advertiser{margin-left:auto}</style>\n";
  page += "</head>\n<body>\n<div class=\"vjs-player\" id=\"player-" + std::string(videoId) + "\">\n";
  page += "<video id=\"video\" playsinline preload=\"metadata\" src=\"" + std::string(clipUrl) + "\"></video>\n";
  if (advert) {
    // The 5 shown here is the text before the first tick and must agree with the script's starting
    // value.
    page += "<div class=\"video_vaster-ad\" id=\"advert\">\n"
            "<div class=\"video_vaster-controls-div\">"
            "<span class=\"kvq-player-ad-countdown-advertiser\">Advertentie: nog <span id=\"countdown\">5</span> s</span>"
            "</div>\n</div>\n";
  }
  page += "<div class=\"vjs-control-bar\">"
          "<button class=\"vjs-play-control\" type=\"button\" onclick=\"player.play()\">Afspelen</button>"
          "<span class=\"vjs-current-time\">0:00</span>"
          "</div>\n</div>\n";
  // The script follows the video element so that getElementById finds it. In browsers where play()
  // returns a promise, a refused start rejects it; the empty catch keeps that from surfacing as an
  // unhandled error.
  page += "<script>\n"
          "var video = document.getElementById('video');\n"
          "window.player = {\n"
          "  play: function () { var p = video.play(); if (p && p.catch) { p.catch(function () {}); } },\n"
          "  pause: function () { video.pause(); },\n"
          "  playsinline: function () { video.setAttribute('playsinline', ''); }\n"
          "};\n";
  if (advert) {
    // Five ticks, one second apart, take left from 5 to 0; the last one stops the timer and
    // removes the overlay.
    page += "var left = 5;\n"
            "var timer = setInterval(function () {\n"
            "  left -= 1; document.getElementById('countdown').textContent = left;\n"
            "  if (left <= 0) { clearInterval(timer); var ad = document.getElementById('advert'); ad.parentNode.removeChild(ad); }\n"
            "}, 1000);\n";
  }
  page += "</script>\n</body>\n</html>\n";
  return page;
}

// The address lands in a double-quoted attribute unchanged, so it must not contain a double quote.
std::string EmbedCode(std::string_view embedUrl) {
  return "<iframe src=\"" + std::string(embedUrl) +
         "\" width=\"640\" height=\"360\" frameborder=\"0\" allow=\"autoplay; fullscreen\" allowfullscreen></iframe>";
}

}  // namespace ovf::server
