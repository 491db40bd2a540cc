// Counts every heap allocation of the program by interposing malloc and its siblings, so
// allocations made inside libraries (the C++ runtime, SQLite, Box2D, libc itself) count as well
// as operator new. Include it in exactly one file of a benchmark program.
//
// The sanitizer builds bring their own allocator: there the counter is not installed and
// AllocationCount() answers -1, so a benchmark can say it has no figure.
#pragma once

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace Bench {

inline std::atomic<std::int64_t> gMallocCalls{0};

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kCountsAllocations = false;
#else
inline constexpr bool kCountsAllocations = true;
#endif

inline std::int64_t AllocationCount() {
    return kCountsAllocations ? gMallocCalls.load(std::memory_order_relaxed) : -1;
}

}  // namespace Bench

#if !defined(__SANITIZE_ADDRESS__)
// glibc exports its allocator under these names, which is what makes replacing malloc possible.
extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* p);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

void* malloc(std::size_t size) noexcept {
    Bench::gMallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void free(void* p) noexcept {
    __libc_free(p);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    Bench::gMallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    Bench::gMallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    Bench::gMallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    Bench::gMallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    Bench::gMallocCalls.fetch_add(1, std::memory_order_relaxed);
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}
#endif
