/*
 * Replaces the global allocation operators: each operator new, array new included, bumps a
 * per-thread count that AllocationsSoFar returns, and every delete form frees with std::free.
 */
#include "CountingNew.h"

#include <cstdlib>
#include <new>

namespace {
thread_local std::size_t t_allocations = 0;
}

std::size_t AllocationsSoFar() { return t_allocations; }

void* operator new(std::size_t size) {
    ++t_allocations;
    // A zero-size request asks malloc for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
