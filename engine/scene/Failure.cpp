/*
 * Turns a caught exception into one error line that names the work, its owner and the reason.
 */
#include "engine/scene/Failure.h"

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <string>

#include "engine/scene/Object.h"

namespace engine {

void ReportFailure(const Object* owner, std::string_view what, std::exception_ptr error) {
    std::string message = "unknown exception";
    try {
        // Rethrowing is how the stored exception's type is found; a null pointer or a type outside
        // std::exception keeps the default text.
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
    }
    const std::string where = owner ? owner->DebugPath() : std::string("(no owner)");
    spdlog::error("{} of {} failed: {}", what, where, message);
}

}  // namespace engine
