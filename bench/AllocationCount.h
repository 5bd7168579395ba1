#pragma once

// Counts heap allocations, and the bytes held at most (from a reset on), by replacing the
// global operator new. Include it in exactly one source of a benchmark program: the
// replacements are whole-program definitions.
#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench_support {

inline std::atomic<std::size_t> allocations{0};
inline std::atomic<std::ptrdiff_t> liveBytes{0};
inline std::atomic<std::ptrdiff_t> peakBytes{0};

// The peak from now on, measured above what is held now.
inline void ResetPeak() { peakBytes.store(liveBytes.load()); }
inline std::size_t PeakAbove(std::ptrdiff_t base) { return static_cast<std::size_t>(peakBytes.load() - base); }

inline void* CountedMalloc(std::size_t size) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p) {
        auto live = liveBytes.fetch_add(static_cast<std::ptrdiff_t>(malloc_usable_size(p)), std::memory_order_relaxed) +
                    static_cast<std::ptrdiff_t>(malloc_usable_size(p));
        auto peak = peakBytes.load(std::memory_order_relaxed);
        while (live > peak && !peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
        }
    }
    return p;
}

inline void CountedFree(void* p) noexcept {
    if (p) liveBytes.fetch_sub(static_cast<std::ptrdiff_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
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
void operator delete(void* p) noexcept { bench_support::CountedFree(p); }
void operator delete[](void* p) noexcept { bench_support::CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { bench_support::CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { bench_support::CountedFree(p); }
