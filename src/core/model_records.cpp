#include "core/model_records.h"

#include <mutex>
#include <new>

#include "platform/memory_status.h"

// Under the address sanitizer every record is its own heap block, so that a
// record used after it is freed is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define KELTA_RECORD_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELTA_RECORD_POOL 0
#endif
#endif
#ifndef KELTA_RECORD_POOL
#define KELTA_RECORD_POOL 1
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
            free_ = r->Next;
            return r;
        }
        if (next_ == end_) NewBlock();
        void* p = next_;
        next_ += sizeof(ModelObject);
        return p;
    }

    void Give(void* record) noexcept {
        const std::lock_guard lock(mutex_);
        auto* r = static_cast<FreeRecord*>(record);
        r->Next = free_;
        free_ = r;
    }

  private:
    struct FreeRecord {
        FreeRecord* Next;
    };
    static_assert(sizeof(ModelObject) >= sizeof(FreeRecord));
    static_assert(alignof(ModelObject) <= alignof(std::max_align_t));

    static constexpr size_t BlockBytes = size_t(2) << 20;
    static constexpr size_t RecordsPerBlock = BlockBytes / sizeof(ModelObject);

    void NewBlock() {
        void* block = platform::AllocateLargeBlock(BlockBytes);
        if (!block) throw std::bad_alloc();
        next_ = static_cast<char*>(block);
        end_ = next_ + RecordsPerBlock * sizeof(ModelObject);
    }

    std::mutex mutex_;
    FreeRecord* free_ = nullptr;
    char* next_ = nullptr;
    char* end_ = nullptr;
};

[[maybe_unused]] RecordPool& Pool() {
    // Never destroyed: records held by static objects may be freed after
    // the static destructors have run.
    static RecordPool* const pool = new RecordPool;
    return *pool;
}

} // namespace

void* ModelObject::operator new(std::size_t bytes) {
#if KELTA_RECORD_POOL
    if (bytes == sizeof(ModelObject)) return Pool().Take();
#endif
    return ::operator new(bytes);
}

void ModelObject::operator delete(void* record, std::size_t bytes) noexcept {
    if (!record) return;
#if KELTA_RECORD_POOL
    if (bytes == sizeof(ModelObject)) {
        Pool().Give(record);
        return;
    }
#endif
    ::operator delete(record, bytes);
}

} // namespace kelta
