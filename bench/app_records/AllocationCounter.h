#pragma once

#include <cstdint>

// Heap allocations made through operator new on any thread while counting is switched on. The
// benchmark program replaces the global operator new for this; with counting off, an allocation costs
// one extra test of a flag, so the timed benchmarks are not weighed down by the counting.
void CountAllocations(bool on);
std::uint64_t AllocationCount();
