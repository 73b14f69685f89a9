/*
 * Replaces the program's global new and delete so that a test can count heap allocations. While at
 * least one AllocationCounter is alive, each call to the operators adds to one shared total, and a
 * counter reports how far that total has moved since it was made. The counting covers all threads,
 * not just the one that made the counter.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> g_Allocations{0};
// A number rather than a flag, so that counters may overlap: the inner one ending does not stop
// the outer one.
std::atomic<int> g_Counting{0};

void* Allocate(std::size_t size) {
    if (g_Counting.load(std::memory_order_relaxed) > 0) g_Allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for a lack of memory, but new must give a
    // valid pointer.
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (g_Counting.load(std::memory_order_relaxed) > 0) g_Allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    // Rounds the size up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at
    // alignment 16 become (20 + 15) / 16 * 16 = 32.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return AllocateAligned(size, a);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Allocate reports failure by throwing, which must not leave a noexcept function, so it
    // becomes null here.
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
// Memory from malloc and from aligned_alloc is both released with free, so every form of delete
// can be the same.
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace brimful::testing {

AllocationCounter::AllocationCounter() : m_Start(g_Allocations.load()) {
    g_Counting.fetch_add(1);
}
AllocationCounter::~AllocationCounter() {
    g_Counting.fetch_sub(1);
}
std::size_t AllocationCounter::Count() const {
    // Frees are not subtracted: an allocation released at once still counts.
    return g_Allocations.load() - m_Start;
}

} // namespace brimful::testing
