// Counts the allocations made through operator new in a test program that links CountingNew.cpp
// (which replaces the global operator new and delete of that program).
#pragma once

#include <cstddef>

// Allocations made by this thread so far.
std::size_t AllocationsSoFar();
