#pragma once

namespace ovf {

// Registers the app's languages with the language manager: Dutch, the only full one.
class InitLanguagesCommand {
  public:
    static void Execute();
};

}  // namespace ovf
