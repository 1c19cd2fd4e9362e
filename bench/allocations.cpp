// The global operator new and delete of every benchmark binary, counting each allocation.
#include "bench/allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialised, so allocations made by static initialisers that run before main are
// counted too. Relaxed order is enough, as the total guards no other data.
std::atomic<uint64_t> count{0};

void *allocate(std::size_t size) {
    count.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for failure here, so an empty request takes one
    // byte.
    if (void *p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void *allocate_aligned(std::size_t size, std::align_val_t alignment) {
    count.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    // Size 100 at alignment 64 gives 163 / 64 * 64 = 128; size 0 rounds to 0 and takes one
    // alignment unit instead.
    if (void *p = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return p;
    throw std::bad_alloc();
}

}  // namespace

uint64_t morv::bench::allocations() { return count.load(std::memory_order_relaxed); }

namespace {

// The routine under count, and the allocations made inside it.
morv_routine_fn counted_routine = nullptr;
uint64_t inside = 0;

// A routine takes no parameters, so the one to run comes through counted_routine, and what it
// allocates is added to inside.
void counted() {
    const uint64_t before = morv::bench::allocations();
    counted_routine();
    inside += morv::bench::allocations() - before;
}

}  // namespace

void morv::bench::count_allocations(benchmark::State &state, morv_routine_fn routine,
                                    std::span<const morv::Argument> args) {
    constexpr int calls = 16;
    counted_routine = routine;
    inside = 0;
    const uint64_t before = allocations();
    for (int i = 0; i < calls; ++i) morv::call(counted, args);
    // Also holds what the runtime allocates around the routine: 32 in total with none inside gives
    // call_allocs 2 and allocs 0.
    const uint64_t total = allocations() - before;
    state.counters["allocs"] = static_cast<double>(inside) / calls;
    state.counters["call_allocs"] = static_cast<double>(total) / calls;
}

// The nothrow forms need no replacement, since the standard defaults call these.
void *operator new(std::size_t size) { return allocate(size); }
void *operator new[](std::size_t size) { return allocate(size); }
void *operator new(std::size_t size, std::align_val_t alignment) {
    return allocate_aligned(size, alignment);
}
void *operator new[](std::size_t size, std::align_val_t alignment) {
    return allocate_aligned(size, alignment);
}
// free takes blocks from malloc and aligned_alloc alike, so size and alignment can be ignored. The
// count is not lowered: it tells allocations made, not blocks alive.
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void *p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void *p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t, std::align_val_t) noexcept { std::free(p); }
