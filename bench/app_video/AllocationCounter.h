#pragma once

#include <cstdint>

// Heap allocations made through operator new in this program so far (the benchmark binary replaces the
// global operator new to count them).
std::uint64_t AllocationCount();
