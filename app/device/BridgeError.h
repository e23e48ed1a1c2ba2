#pragma once

#include <stdexcept>

namespace ovf {

// A device facility that could not be bound (its backend is missing or refused its settings). It is
// thrown by a bridge class's binding and ends the manager's Init that asked for it.
class BridgeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace ovf
