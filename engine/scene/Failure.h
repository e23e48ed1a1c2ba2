#pragma once

#include <exception>
#include <string_view>

namespace engine {

class Object;

// Logs an exception that escaped a life-cycle call, a routine, a delayed call or an event handler, with
// the path of the object it belongs to, so that only that piece of work ends and the frame goes on.
void ReportFailure(const Object* owner, std::string_view what, std::exception_ptr error);

}  // namespace engine
