/*
 * Provides a text digest, a device id and control over screen rotation as static functions. The
 * device id starts from the first usable machine-id file, or else from a random id kept in Prefs;
 * either one is salted and hashed, and DeviceId caches the result. The rotation functions keep no
 * state of their own: they read and write the current ScreenOrientationControl.
 */
#include "app/core/CorvelUtils.h"

#include "app/core/ScreenOrientationControl.h"
#include "engine/io/Prefs.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <fstream>
#include <optional>

namespace ovf {

namespace {

// Mixed into the machine id before hashing, so that the id this app reports cannot be matched with
// what another program derives from the same machine id.
constexpr std::string_view DEVICE_ID_SALT = "ovenfeest.device-id.v1:";

// Writes the high half of a byte first and keeps leading zeros, so n bytes give 2n digits: 0x0a
// becomes "0a".
std::string Hex(const unsigned char* bytes, size_t count) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 0x0f];
    }
    return hex;
}

// EVP_Digest reports the real length, 16 bytes for MD5 and 32 for SHA-256, so only that part of
// the buffer is converted. A failed digest gives an empty string.
std::string Digest(const EVP_MD* algorithm, std::string_view data) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &length, algorithm, nullptr) != 1) return {};
    return Hex(digest.data(), length);
}

// Only the first line counts. An unreadable file or a blank first line gives nothing, which makes
// DeviceIdFrom go on to the next file.
std::optional<std::string> ReadMachineId(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    if (line.empty()) return std::nullopt;
    return line;
}

std::string GeneratedId() {
    engine::Prefs& prefs = engine::Prefs::Instance();
    std::string stored = prefs.GetString(CorvelUtils::GENERATED_DEVICE_ID_SAVE_ID);
    if (!stored.empty()) return stored;
    std::array<unsigned char, 16> random{};
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) return {};
    stored = Hex(random.data(), random.size());
    // Stored before it is returned, so that later runs find the same 32 digits at the top of this
    // function and the device id stays stable.
    prefs.SetString(CorvelUtils::GENERATED_DEVICE_ID_SAVE_ID, stored);
    prefs.Save();
    return stored;
}

}  // namespace

std::string CorvelUtils::Md5Sum(std::string_view strToEncrypt) {
    return Digest(EVP_md5(), strToEncrypt);
}

std::string CorvelUtils::DeviceIdFrom(const std::vector<std::filesystem::path>& machineIdFiles) {
    std::string raw;
    for (const auto& file : machineIdFiles) {
        if (auto id = ReadMachineId(file)) {
            raw = std::move(*id);
            break;
        }
    }
    if (raw.empty()) raw = GeneratedId();
    std::string salted(DEVICE_ID_SALT);
    salted += raw;
    return Digest(EVP_sha256(), salted);
}

const std::string& CorvelUtils::DeviceId() {
    // Empty means not worked out yet, so the files are read again only while no id has been
    // obtained.
    if (deviceId_.empty()) deviceId_ = DeviceIdFrom({"/etc/machine-id", "/var/lib/dbus/machine-id"});
    return deviceId_;
}

void CorvelUtils::SetAllowedOrientation(bool allowPortrait, bool allowLandscape) {
    ScreenOrientationControl& screen = ScreenOrientationControl::Current();
    const DeviceOrientation device = screen.deviceOrientation();

    // The device has one orientation at a time, so at most one of the two blocks below sets this.
    // It stays empty when the device is held in a way that is not allowed or matches none of the
    // four.
    std::optional<ScreenOrientation> chosen;
    if (allowPortrait) {
        if (device == DeviceOrientation::PortraitUpsideDown)
            chosen = ScreenOrientation::PortraitUpsideDown;
        else if (device == DeviceOrientation::Portrait)
            chosen = ScreenOrientation::Portrait;
    }
    if (allowLandscape) {
        if (device == DeviceOrientation::LandscapeRight)
            chosen = ScreenOrientation::LandscapeRight;
        else if (device == DeviceOrientation::LandscapeLeft)
            chosen = ScreenOrientation::LandscapeLeft;
    }

    if (chosen) {
        // When nothing was chosen, the screen's shape decides. With only portrait allowed, a
        // device in LandscapeLeft and a 1920x1080 screen, chosen is empty and 1920 >= 1080, so the
        // screen turns to Portrait.
        screen.orientation(*chosen);
    } else if (!allowLandscape && screen.width() >= screen.height()) {
        screen.orientation(ScreenOrientation::Portrait);
    } else if (!allowPortrait && screen.height() >= screen.width()) {
        screen.orientation(ScreenOrientation::LandscapeLeft);
    }

    screen.autorotateToPortrait(allowPortrait);
    screen.autorotateToPortraitUpsideDown(allowPortrait);
    screen.autorotateToLandscapeLeft(allowLandscape);
    screen.autorotateToLandscapeRight(allowLandscape);
    // Comes last, after the four flags that limit it are set; it replaces the fixed orientation
    // that was assigned above.
    screen.orientation(ScreenOrientation::AutoRotation);
}

bool CorvelUtils::IsLandscapeOrientation() {
    const ScreenOrientationControl& screen = ScreenOrientationControl::Current();
    return screen.width() >= screen.height();
}

bool CorvelUtils::IsPortraitOrientation() {
    const ScreenOrientationControl& screen = ScreenOrientationControl::Current();
    return screen.height() >= screen.width();
}

}  // namespace ovf
