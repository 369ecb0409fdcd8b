#pragma once
// Operating-system services the program needs, behind one small layer.

#include <cstddef>
#include <cstdint>
#include <new>

namespace kelta::platform {

// Memory in use as a percentage of the physical memory (0..100), from the
// kernel's figure of available memory; 0 when it cannot be read.
int MemoryLoadPercent();

// Bytes of memory the program can still get: the kernel's figure of memory
// available without swapping, or less where the process's own limits
// (address space, data) or its control group's limit leave less; -1 when
// none of them can be read.
int64_t AvailableMemoryBytes();

// Bytes of physical memory in all, from the kernel's figure; -1 when it
// cannot be read.
int64_t TotalMemoryBytes();

// A block of at least `bytes` for many records made at once, aligned and
// advised so that the system may back it with large pages (far fewer page
// faults when it is first written); nullptr when memory is short. Free it
// with FreeLargeBlock.
void* AllocateLargeBlock(size_t bytes);
void FreeLargeBlock(void* block);

// An allocator for the large working arrays of one operation (a mesh run's
// node index): arrays of a megabyte or more come from AllocateLargeBlock,
// smaller ones from the ordinary heap.
template <class T> struct LargeBlockAllocator {
    using value_type = T;
    static constexpr size_t Threshold = size_t(1) << 20;
    LargeBlockAllocator() = default;
    template <class U> LargeBlockAllocator(const LargeBlockAllocator<U>&) {}
    T* allocate(size_t n) {
        const size_t bytes = n * sizeof(T);
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        void* p = bytes >= Threshold ? AllocateLargeBlock(bytes) : ::operator new(bytes);
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t n) {
        if (n * sizeof(T) >= Threshold)
            FreeLargeBlock(p);
        else
            ::operator delete(p);
    }
    template <class U> bool operator==(const LargeBlockAllocator<U>&) const { return true; }
};

} // namespace kelta::platform
