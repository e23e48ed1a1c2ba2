#pragma once

#include <string>

namespace engine {

// Opens one of the program's own libraries that are loaded on first use rather than at start (the
// camera's, the web view's), and returns the address of its one entry symbol. The library is looked
// for where Paths::onDemandLibraryCandidates says (beside the running program, then in
// ../lib/ovenfeest/ from there: build/bin and build/tests alike, and an installed bin/), and stays
// open for the rest of the run. Null, with the reason in
// `failure` (naming the library as `what`), when it is missing, cannot be opened or lacks the symbol.
void* OpenOnDemandLibrary(const char* fileName, const char* entrySymbol, const std::string& what,
                          std::string& failure);

}  // namespace engine
