#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ovf::server {

// The programme's website as far as the app links to it: small static pages under "/website" (the
// home page, "/vragen", the app's share and store pages "/app" and "/app/android", "/privacy",
// "/voorwaarden" and the recipe upload page "/index.php"). The path is the part after "/website";
// nothing for a page the site does not have.
std::optional<std::string> WebsitePage(std::string_view path);

}  // namespace ovf::server
