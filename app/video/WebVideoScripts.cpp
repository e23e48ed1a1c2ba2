/*
 * Builds the JavaScript that a player page is given: a list of function declarations and an
 * observer script that calls them by name. The functions must be in the page before the observer
 * script runs, because it calls disableAdClicks and setBodySize at once and the two button makers
 * later from timers. Both buttons lead to closeWebView, so a tap leaves the page as a navigation
 * to the scheme's close address.
 */
#include "app/video/WebVideoScripts.h"

namespace ovf::WebVideoScripts {

// The scheme is pasted unescaped into a single-quoted JavaScript string, so it must hold no quote,
// backslash or line break; "app" gives 'app:close'. The button makers take the first element of
// their class without a check and may run only once it exists.
std::vector<std::string> Functions(const std::string& messageScheme) {
    return {
        "function closeWebView() {\n"
        "  window.location.href = '" + messageScheme + ":close';\n"
        "}\n",

        // Red at zero opacity: the button cannot be seen, only tapped near the right end of the bar.
        "function createCloseButton() {\n"
        "  var button = document.createElement('div');\n"
        "  button.setAttribute('style', 'position:absolute;top:25%;right:25px;width:4em;height:50%;"
        "cursor:pointer;z-index:10000;background-color: #ff000000;');\n"
        "  button.addEventListener('click', closeWebView);\n"
        "  document.getElementsByClassName('vjs-control-bar')[0].appendChild(button);\n"
        "}\n",

        "function createCloseButtonsAd() {\n"
        "  var button = document.createElement('div');\n"
        "  button.setAttribute('style', 'position:absolute;top:0.5em;bottom:0;right:0;width:3.5em;"
        "cursor:pointer;z-index:10000;background-color: #ff000000;');\n"
        "  button.addEventListener('click', closeWebView);\n"
        "  document.getElementsByClassName('video_vaster-controls-div')[0].appendChild(button);\n"
        "}\n",

        "function disableAdClicks() {\n"
        "  var style = document.createElement('style');\n"
        "  style.type = 'text/css';\n"
        "  style.appendChild(document.createTextNode('.kvq-player-ad-countdown-advertiser { display: none; }'));\n"
        "  document.head.appendChild(style);\n"
        "}\n",

        "function setBodySize() {\n"
        "  var meta = document.createElement('meta');\n"
        "  meta.name = 'viewport';\n"
        "  meta.content = 'width=device-width, height=device-height';\n"
        "  document.head.appendChild(meta);\n"
        "  document.body.style.height = '100vh';\n"
        "}\n",
    };
}

// Each flag is set before its timer is started, so later mutations, including the one the new
// button itself causes, do not add a second button. The timers run after the observer callback has
// returned. disconnect() does not cut short the batch being walked, so observerDisconnected keeps
// the call to one. The page must already have a body and, by the time the controls appear, a
// global named player.
const std::string& ObserverScript() {
    // The player builds its controls after the page has loaded, so the buttons are added as the
    // controls appear; the observer stays until both kinds of controls have been seen.
    static const std::string script =
        "(function () {\n"
        "  var closeButtonAdded = false;\n"
        "  var adCloseButtonAdded = false;\n"
        "  var observerDisconnected = false;\n"
        "  var observer = new MutationObserver(function (mutations) {\n"
        "    mutations.forEach(function (mutation) {\n"
        "      if (mutation.type !== 'childList') return;\n"
        "      if (!closeButtonAdded && document.getElementsByClassName('vjs-control-bar').length > 0) {\n"
        "        closeButtonAdded = true;\n"
        "        setTimeout(createCloseButton, 0);\n"
        "        setTimeout(function () { player.playsinline(); }, 0);\n"
        "      }\n"
        "      if (!adCloseButtonAdded && document.getElementsByClassName('video_vaster-controls-div').length > 0) {\n"
        "        adCloseButtonAdded = true;\n"
        "        setTimeout(createCloseButtonsAd, 1000);\n"
        "      }\n"
        "      if (closeButtonAdded && adCloseButtonAdded && !observerDisconnected) {\n"
        "        observerDisconnected = true;\n"
        "        observer.disconnect();\n"
        "      }\n"
        "    });\n"
        "  });\n"
        "  observer.observe(document.body, { attributes: true, childList: true, subtree: true });\n"
        "  disableAdClicks();\n"
        "  setBodySize();\n"
        "})();\n";
    return script;
}

}  // namespace ovf::WebVideoScripts
