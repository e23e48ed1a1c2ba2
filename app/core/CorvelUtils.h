#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ovf {

// Small device helpers: a text digest, the device id and the screen orientation rules.
class CorvelUtils {
  public:
    // The MD5 digest of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
    static std::string Md5Sum(std::string_view strToEncrypt);

    // A stable id of this device: the machine's identifier hashed (SHA-256 with a salt of this app), so
    // the machine id itself never leaves the device. Without a machine identifier a random id is made
    // once and kept in the settings store. Worked out on first use and cached for the run.
    static const std::string& DeviceId();
    // The same, from the given machine-id files (the first readable, non-empty one counts).
    static std::string DeviceIdFrom(const std::vector<std::filesystem::path>& machineIdFiles);

    // Restricts the orientations the screen may rotate to, turning it at once when the device is held
    // in an allowed orientation or the screen stands in one that is no longer allowed.
    static void SetAllowedOrientation(bool allowPortrait, bool allowLandscape);

    // A square screen counts as both.
    static bool IsLandscapeOrientation();
    static bool IsPortraitOrientation();

    // The settings-store key of the random id used when the machine has no identifier.
    static constexpr const char* GENERATED_DEVICE_ID_SAVE_ID = "GeneratedDeviceId";

  private:
    static inline std::string deviceId_;
};

}  // namespace ovf
