#pragma once
// Counts every heap allocation of the process, so a benchmark can report how many a step or a
// frame makes. It replaces the global operator new: include it in the one source of a
// benchmark executable, never in a library.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace Vantor {
inline std::atomic<std::uint64_t> allocationCount{0};
}

void* operator new(std::size_t size) {
    Vantor::allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
