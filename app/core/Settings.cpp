/*
 * Holds the configuration the whole program shares and answers each getter by looking up its key
 * at the time of the call, so a later change shows at the next call. The state is one static
 * object, made on first use, that also stores the tutorial folder built from two of the values.
 * Methods that change the configuration call Refresh afterwards, because that folder is a copy.
 * Configure additionally passes the picture limits and the extra certificate file on to the
 * engine. The two user switches bypass this state and live in the preferences store.
 */
#include "app/core/Settings.h"

#include "engine/io/HttpClient.h"
#include "engine/io/Log.h"
#include "engine/io/Prefs.h"
#include "engine/render/PictureHeader.h"

#include <charconv>
#include <limits>
#include <type_traits>

namespace ovf {

namespace {

// The configuration in use, with the tutorial folder that is derived from two of its values kept
// ready-made.
struct State {
    Configuration configuration;
    std::string tutorialFolder;

    void Refresh() {
        tutorialFolder =
            configuration.Get("interactive_video_host_url") + "/" + configuration.Get("tutorial_video_id");
    }
};

// The initialiser runs once, at the first call, and refreshes before returning, so the tutorial
// folder is already filled from the defaults when nobody has called Configure yet.
State& CurrentState() {
    static State state = [] {
        State made;
        made.Refresh();
        return made;
    }();
    return state;
}

// A limit that is not a positive whole number keeps the default, with a warning.
void ApplyPictureLimits(const Configuration& configuration) {
    // Starts from the engine's defaults, not from the limits in force, so a second Configure
    // carries nothing over from the first.
    engine::PictureLimits limits;
    // The generic parameter lets one reader fill fields of different integer types; the cast below
    // converts to the field's own type.
    auto read = [&](std::string_view key, auto& into) {
        const std::string& text = configuration.Get(key);
        std::int64_t value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars stops at the first character that does not fit, so comparing end with the end
        // of the text rejects "4096px". An empty text fails with an error code, "0" and "-5" fail
        // the sign test, and anything above the int maximum is refused whatever the field's type.
        if (ec == std::errc() && end == text.data() + text.size() && value > 0 && value <= std::numeric_limits<int>::max()) {
            into = static_cast<std::remove_reference_t<decltype(into)>>(value);
        } else {
            engine::log::Warn("Configuration: {} must be a positive whole number; keeping {}", key, into);
        }
    };
    read("picture_max_side", limits.maxSide);
    read("picture_max_pixels", limits.maxPixels);
    engine::SetPictureLimits(limits);
}

// A private deployment's content service may carry a certificate of its own authority: the roots in
// "ca_file" are trusted beside the system's. Requests already in flight keep the roots they started with.
void ApplyTrustedRoots(const Configuration& configuration) {
    engine::HttpClient& http = engine::HttpClient::Instance();
    const std::string& caFile = configuration.Get("ca_file");
    // An unchanged path leaves the client alone, so configuring again with the same file does not
    // reconfigure it.
    if (http.settings().extraCaFile == caFile) return;
    // Works on a copy of the present settings so that the other fields keep their values.
    engine::HttpSettings settings = http.settings();
    settings.extraCaFile = caFile;
    http.Configure(std::move(settings));
}

// The default goes through the same 1 or 0 form as a stored value, so a missing key needs no
// separate branch.
bool ReadStoredSwitch(const char* key, bool defaultValue) {
    return engine::Prefs::Instance().GetInt(key, defaultValue ? 1 : 0) == 1;
}

// Saves right after the write, so callers need no save of their own.
void WriteStoredSwitch(const char* key, bool value) {
    engine::Prefs& prefs = engine::Prefs::Instance();
    prefs.SetInt(key, value ? 1 : 0);
    prefs.Save();
}

}  // namespace

// Gives write access to the shared object; whoever changes it must call Refresh as well.
Configuration& Settings::Current() {
    return CurrentState().configuration;
}

void Settings::Refresh() {
    CurrentState().Refresh();
}

const std::string& Settings::HOST_URL() {
    return Current().Get("host_url");
}
const std::string& Settings::SHARE_APP_URL() {
    return Current().Get("share_app_url");
}
const std::string& Settings::APP_URL_ANDROID() {
    return Current().Get("app_url_android");
}
const std::string& Settings::KVQ_PLAYER_API_KEY() {
    return Current().Get("kvq_player_api_key");
}
const std::string& Settings::UPLOAD_RECIPE_URL() {
    return Current().Get("upload_recipe_url");
}
const std::string& Settings::INTERACTIVE_VIDEO_HOST_URL() {
    return Current().Get("interactive_video_host_url");
}
// Returns the stored folder because the result is a reference: joining the two parts here would
// refer to a temporary.
const std::string& Settings::INTERACTIVE_VIDEO_TUTORIAL_VIDEO_ID() {
    return CurrentState().tutorialFolder;
}
const std::string& Settings::PLAYER_SERVICE_URL() {
    return Current().Get("player_service_url");
}
const std::string& Settings::DIGEST_USER() {
    return Current().Get("digest_user");
}
const std::string& Settings::DIGEST_PASSWORD() {
    return Current().Get("digest_password");
}
const std::string& Settings::PRIVACY_URL() {
    return Current().Get("privacy_url");
}
const std::string& Settings::TERMS_URL() {
    return Current().Get("terms_url");
}
const std::string& Settings::WEBSITE_URL() {
    return Current().Get("website_url");
}
const std::string& Settings::TRACKER_SITE_ID() {
    return Current().Get("tracker_site_id");
}
const std::string& Settings::PUSH_URL() {
    return Current().Get("push_url");
}
const std::string& Settings::PUSH_APP_ID() {
    return Current().Get("push_app_id");
}
const std::string& Settings::TRACKER_COLLECTOR_URL() {
    return Current().Get("tracker_collector_url");
}
const std::string& Settings::CA_FILE() {
    return Current().Get("ca_file");
}

// Off until the user turns it on.
bool Settings::startupAudioEnabled() {
    return ReadStoredSwitch(STARTUP_AUDIO_ENABLED_SAVE_ID, false);
}
void Settings::startupAudioEnabled(bool enabled) {
    WriteStoredSwitch(STARTUP_AUDIO_ENABLED_SAVE_ID, enabled);
}
// On until the user turns it off, unlike the start-up sound.
bool Settings::redactionalNotificationsEnabled() {
    return ReadStoredSwitch(REDACTIONAL_NOTIFICATIONS_ENABLED_ID, true);
}
void Settings::redactionalNotificationsEnabled(bool enabled) {
    WriteStoredSwitch(REDACTIONAL_NOTIFICATIONS_ENABLED_ID, enabled);
}

void Settings::Configure(const Configuration& configuration) {
    // The assignment comes before Refresh, which reads the stored configuration and not the
    // parameter.
    Current() = configuration;
    Refresh();
    ApplyPictureLimits(configuration);
    ApplyTrustedRoots(configuration);
    // ToString shows secrets as "***", so the configuration can be read back from a log safely.
    engine::log::Debug("Configuration in use:\n{}", configuration.ToString());
}

void Settings::UseContentService(const std::string& baseUrl) {
    Current().UseContentService(baseUrl);
    // The new base may move the interactive video host, which is part of the stored folder.
    Refresh();
}

void Settings::UseContentServiceCredentials(const std::string& user, const std::string& password,
                                           const std::string& playerApiKey) {
    Current().UseContentServiceCredentials(user, password, playerApiKey);
    Refresh();
}

const Configuration& Settings::configuration() {
    return Current();
}

}  // namespace ovf
