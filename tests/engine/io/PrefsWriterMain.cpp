// Writes keys into a settings store without end and reports each write that has returned, as a
// 4-byte number on standard output. The durability test kills it at a random moment.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/io/Prefs.h"
#include "tests/engine/io/PrefsWriterValues.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    engine::Prefs prefs(argv[1]);
    if (prefs.inMemory()) return 3;
    const std::string round = argv[2];
    for (std::uint32_t i = 0;; ++i) {
        engine::WriteValue(prefs, round, i);
        if (write(STDOUT_FILENO, &i, sizeof i) != sizeof i) return 4;
    }
}
