#pragma once

#include <string>

#include <sys/types.h>

#include "tests/server/TestSupport.h"

namespace ovf::test {

// A session bus of the test's own: a dbus-daemon with a configuration the test writes (listening in a
// folder of its own, everyone allowed everything), ended with the object.
class PrivateSessionBus {
  public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when the daemon did not start.
    const std::string& address() const { return address_; }

  private:
    server::testing::TempDir folder_;
    std::string address_;
    pid_t daemon_ = -1;
};

}  // namespace ovf::test
