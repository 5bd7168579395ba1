#pragma once

// Counts heap allocations by replacing the global operator new. Include it in exactly one
// source of a benchmark program: the replacements are whole-program definitions.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench_support {

inline std::atomic<std::size_t> allocations{0};

inline void* CountedMalloc(std::size_t size) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

inline void* CountedAllocate(std::size_t size) {
    if (void* p = CountedMalloc(size)) return p;
    throw std::bad_alloc();
}

}  // namespace bench_support

void* operator new(std::size_t size) { return bench_support::CountedAllocate(size); }
void* operator new[](std::size_t size) { return bench_support::CountedAllocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return bench_support::CountedMalloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return bench_support::CountedMalloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
