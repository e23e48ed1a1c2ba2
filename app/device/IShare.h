#pragma once

#include <string>

namespace ovf {

// The system share sheet of the device bridge; bound when the class is made (a failure throws). The
// calls return at once and nothing comes back.
class IShare {
  public:
    virtual ~IShare() = default;

    // The chooser title heads the sheet; the text is what is shared.
    virtual void ShareText(const std::string& chooserTitle, const std::string& text) = 0;
    // The same with a file of the given MIME type ("image/jpeg").
    virtual void ShareFile(const std::string& chooserTitle, const std::string& text, const std::string& filePath,
                           const std::string& type) = 0;
};

}  // namespace ovf
