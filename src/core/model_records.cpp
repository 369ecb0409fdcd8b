#include "core/model_records.h"

#include <cstddef>
#include <mutex>
#include <new>

#include "platform/memory_status.h"

// Under the address sanitizer the records not handed out are poisoned, so a
// record used after it is freed is still caught.
#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace kelta {

namespace {

// Object records carved from 2 MB blocks advised for large pages, with a
// free list of the records given back. One lock: records are made from
// any thread that reads or builds a model.
class RecordPool {
  public:
    void* Take() {
        const std::lock_guard lock(mutex_);
        if (free_) {
            FreeRecord* r = free_;
            ASAN_UNPOISON_MEMORY_REGION(r, sizeof(ModelObject));
            free_ = r->Next;
            return r;
        }
        if (next_ == end_) NewBlock();
        void* p = next_;
        next_ += RecordBytes;
        ASAN_UNPOISON_MEMORY_REGION(p, sizeof(ModelObject));
        return p;
    }

    void Give(void* record) noexcept {
        const std::lock_guard lock(mutex_);
        auto* r = static_cast<FreeRecord*>(record);
        r->Next = free_;
        free_ = r;
        ASAN_POISON_MEMORY_REGION(r, sizeof(ModelObject));
    }

  private:
    struct FreeRecord {
        FreeRecord* Next;
    };
    static_assert(sizeof(ModelObject) >= sizeof(FreeRecord));
    static_assert(alignof(ModelObject) <= alignof(std::max_align_t));
    static_assert(alignof(FreeRecord) <= alignof(std::max_align_t));

    // Each record on the alignment the ordinary heap gives, as a free
    // record's link needs.
    static constexpr size_t Align = alignof(std::max_align_t);
    static constexpr size_t RecordBytes = (sizeof(ModelObject) + Align - 1) / Align * Align;
    static constexpr size_t BlockBytes = size_t(2) << 20;
    static constexpr size_t RecordsPerBlock = BlockBytes / RecordBytes;

    void NewBlock() {
        void* block = platform::AllocateLargeBlock(BlockBytes);
        if (!block) throw std::bad_alloc();
        next_ = static_cast<char*>(block);
        end_ = next_ + RecordsPerBlock * RecordBytes;
        ASAN_POISON_MEMORY_REGION(next_, size_t(end_ - next_));
    }

    std::mutex mutex_;
    FreeRecord* free_ = nullptr;
    char* next_ = nullptr;
    char* end_ = nullptr;
};

RecordPool& Pool() {
    // Never destroyed: records held by static objects may be freed after
    // the static destructors have run.
    static RecordPool* const pool = new RecordPool;
    return *pool;
}

} // namespace

void* ModelObject::operator new(std::size_t bytes) {
    if (bytes == sizeof(ModelObject)) return Pool().Take();
    return ::operator new(bytes);
}

void ModelObject::operator delete(void* record, std::size_t bytes) noexcept {
    if (!record) return;
    if (bytes == sizeof(ModelObject)) {
        Pool().Give(record);
        return;
    }
    ::operator delete(record, bytes);
}

} // namespace kelta
