#pragma once

#include <string>
#include <vector>

namespace ovf {

// The scripts the web video adds to every player page of the broadcasting platform: five functions
// that put invisible close buttons over the player's and the advert's controls, hide the advertiser
// countdown and size the body, and the observer script that calls them as the player builds itself.
namespace WebVideoScripts {

// The five functions, in the order they are added: closeWebView, createCloseButton,
// createCloseButtonsAd, disableAdClicks, setBodySize. closeWebView navigates to
// "<messageScheme>:close", which the web view reports as the message "close".
std::vector<std::string> Functions(const std::string& messageScheme);

// Evaluated once after the functions are added.
const std::string& ObserverScript();

}  // namespace WebVideoScripts

}  // namespace ovf
