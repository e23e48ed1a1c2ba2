/*
 * Keeps the one installed source in a function-local static, created on first use, and falls back
 * to the base class, which answers false, when none is installed.
 */
#include "app/ui/NewContentSource.h"

namespace ovf {

namespace {
std::shared_ptr<const NewContentSource>& installed() {
    static std::shared_ptr<const NewContentSource> source;
    return source;
}
}  // namespace

// Ask anew each time: an Install can release the source behind an earlier reference.
const NewContentSource& NewContentSource::Current() {
    static const NewContentSource nothingNew;
    const auto& source = installed();
    return source ? *source : nothingNew;
}

void NewContentSource::Install(std::shared_ptr<const NewContentSource> source) { installed() = std::move(source); }

}  // namespace ovf
