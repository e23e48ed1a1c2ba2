#pragma once

#include "app/core/Configuration.h"

#include <string>

namespace ovf {

// The app's configuration constants and its two stored user settings. The deployment values are read
// from the configuration once at start-up (Configure) and stay unchanged for the run; before that they
// hold the defaults, which point at the content service on this machine.
class Settings {
  public:
    // Deployment values.
    static const std::string& HOST_URL();
    static const std::string& SHARE_APP_URL();
    static const std::string& APP_URL_ANDROID();
    static const std::string& KVQ_PLAYER_API_KEY();
    static const std::string& UPLOAD_RECIPE_URL();
    static const std::string& INTERACTIVE_VIDEO_HOST_URL();
    // The tutorial video's folder: INTERACTIVE_VIDEO_HOST_URL, "/" and the tutorial video's id.
    static const std::string& INTERACTIVE_VIDEO_TUTORIAL_VIDEO_ID();
    static const std::string& PLAYER_SERVICE_URL();
    static const std::string& DIGEST_USER();
    static const std::string& DIGEST_PASSWORD();
    static const std::string& PRIVACY_URL();
    static const std::string& TERMS_URL();
    static const std::string& WEBSITE_URL();
    static const std::string& TRACKER_SITE_ID();
    // Where the audience tracker sends its hits (the content service's "/collect" unless configured).
    static const std::string& TRACKER_COLLECTOR_URL();
    // The editorial push service's address and the app's application id there.
    static const std::string& PUSH_URL();
    static const std::string& PUSH_APP_ID();
    // An extra certificate authority file for private deployments; empty for none.
    static const std::string& CA_FILE();

    static constexpr float VIDEO_VOLUME = 100.0f;
    static constexpr const char* STARTUP_AUDIO_ENABLED_SAVE_ID = "StartupAudioEnabled";
    static constexpr const char* REDACTIONAL_NOTIFICATIONS_ENABLED_ID = "RedactionalNotificationsEnabled";

    // Switches for the run, not stored.
    static inline bool ANALYTICS_ENABLED = true;
    static inline bool audioEnabled = true;

    // Stored user settings: 1 or 0 in the settings store, read as true only for exactly 1.
    static bool startupAudioEnabled();
    static void startupAudioEnabled(bool enabled);
    static bool redactionalNotificationsEnabled();
    static void redactionalNotificationsEnabled(bool enabled);

    // Takes over the deployment values of a loaded configuration.
    static void Configure(const Configuration& configuration);
    // Points every address at a content service at baseUrl; the demo calls this once it knows the
    // loopback port of the service it started.
    static void UseContentService(const std::string& baseUrl);
    // And its credentials (the demo's service has its own, not those of the configuration).
    static void UseContentServiceCredentials(const std::string& user, const std::string& password,
                                             const std::string& playerApiKey);
    static const Configuration& configuration();

  private:
    static Configuration& Current();
    static void Refresh();
};

}  // namespace ovf
