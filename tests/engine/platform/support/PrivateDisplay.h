#pragma once

#include <string>

#include <sys/types.h>

namespace ovf::test {

// A display for the tests that need one: the environment's DISPLAY when it is set, else an Xvfb of
// the test's own on a display number the server picks free itself (-displayfd), so that tests run in
// parallel never meet. The server ends with the process.
class PrivateDisplay {
  public:
    // Sets DISPLAY for the process on first use. Empty, with the reason in whyNot, when there is none.
    static std::string Ensure(std::string& whyNot);

  private:
    PrivateDisplay() = default;
    ~PrivateDisplay();
    static PrivateDisplay& instance();
    std::string display_;
    std::string failure_;
    pid_t server_ = -1;
    bool tried_ = false;
};

}  // namespace ovf::test
