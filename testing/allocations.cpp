// The global operator new and delete of a test or benchmark program, counting each allocation.
#include "testing/allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

#ifdef _WIN32
#include <malloc.h>
#endif

namespace {

std::atomic<uint64_t> count{0};

void *allocate(std::size_t size) {
    count.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void *allocate_aligned(std::size_t size, std::align_val_t alignment) {
    count.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
#ifdef _WIN32
    // Windows has no aligned_alloc: its aligned blocks come from _aligned_malloc and go back to
    // _aligned_free (release_aligned), never to free.
    if (void *p = _aligned_malloc(size == 0 ? 1 : size, align)) return p;
#else
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void *p = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return p;
#endif
    throw std::bad_alloc();
}

void release_aligned(void *p) {
#ifdef _WIN32
    _aligned_free(p);
#else
    std::free(p);
#endif
}

}  // namespace

uint64_t morv::testing::allocations() { return count.load(std::memory_order_relaxed); }

void *operator new(std::size_t size) { return allocate(size); }
void *operator new[](std::size_t size) { return allocate(size); }
void *operator new(std::size_t size, std::align_val_t alignment) {
    return allocate_aligned(size, alignment);
}
void *operator new[](std::size_t size, std::align_val_t alignment) {
    return allocate_aligned(size, alignment);
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, std::align_val_t) noexcept { release_aligned(p); }
void operator delete[](void *p, std::align_val_t) noexcept { release_aligned(p); }
void operator delete(void *p, std::size_t, std::align_val_t) noexcept { release_aligned(p); }
void operator delete[](void *p, std::size_t, std::align_val_t) noexcept { release_aligned(p); }
