#pragma once
// The searches of the line splitter answered from an index kept for one
// command that splits many lines: position to the lowest point object there,
// a set of points to the lowest line on exactly them, a line to the
// multilines that hold it, and the lowest surface or solid on exactly the
// given points (and lines). The index is built once from the model and kept
// current as the splits append and change objects; every answer is checked
// against the objects themselves, so it is always the linear searches' own.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "entry/line_splitter.h"
#include "platform/memory_status.h"

namespace kelta {

// Entries in one open-addressed table, each filed under a 32-bit hash: no
// record per entry, so building, asking and dropping the index of a model of
// a hundred thousand objects makes no small allocations. An entry holds its
// Hash and its Object, at least 1; Object 0 marks a free slot. Entries are
// never removed.
template <class Entry> class OpenTable {
  public:
    // Room for this many entries without growing (at most half full: the
    // probe runs stay short).
    void Reserve(size_t entries) {
        if (2 * entries > slots_.size()) Grow(std::bit_ceil(std::max<size_t>(2 * entries, 1024)));
    }
    // Room for this many entries more than it holds.
    void ReserveMore(size_t entries) { Reserve(used_ + entries); }
    void Insert(const Entry& e) {
        if (2 * (used_ + 1) > slots_.size()) Grow(slots_.empty() ? 1024 : 2 * slots_.size());
        Place(e);
        ++used_;
    }
    // Calls f(entry) for every entry on the probe run of hash: all those
    // filed under it, and any others that share their slots.
    template <class F> void ForEachOnRun(uint32_t hash, F&& f) const {
        if (slots_.empty()) return;
        for (size_t i = hash & mask_; slots_[i].Object != 0; i = (i + 1) & mask_)
            f(slots_[i]);
    }

    // Asks the processor for the slot where hash's run starts, ahead of an
    // Insert under it.
    void Prefetch(uint32_t hash) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[hash & mask_], 1);
    }

  private:
    void Place(const Entry& e) {
        size_t i = e.Hash & mask_;
        while (slots_[i].Object != 0)
            i = (i + 1) & mask_;
        slots_[i] = e;
    }
    void Grow(size_t size) {
        auto old = std::exchange(slots_, {});
        slots_.assign(size, Entry{});
        mask_ = size - 1;
        for (const Entry& e : old)
            if (e.Object != 0) Place(e);
    }
    // Large tables on large pages: a model's index is written all over at once.
    std::vector<Entry, platform::LargeBlockAllocator<Entry>> slots_;
    size_t mask_ = 0;
    size_t used_ = 0;
};

class LineIndex : public SplitLookup {
  public:
    explicit LineIndex(const ModelStore& store);

    // Room for the entries of `splits` more splits of lines, each held by at
    // most `holders` multilines: the tables then grow once, before the
    // splits, instead of every time they fill up on the way.
    void ExpectSplits(size_t splits, size_t holders);

    int PointAt(const ModelStore& store, const TPoint3D& p) override;
    int LineWithPoints(const ModelStore& store, std::span<const int32_t> points) override;
    void Holders(const ModelStore& store, int line, int last, std::vector<int>& out) override;
    void Changed(const ModelStore& store, int object) override;
    void HolderExtended(const ModelStore& store, int holder, int firstHalf, int secondHalf) override;
    // The lowest surface whose point list holds exactly these points and
    // whose line list exactly these lines; the lowest solid on exactly these
    // points. 0 none.
    int SurfaceWith(const ModelStore& store, std::span<const int32_t> points, std::span<const int32_t> lines);
    int SolidWith(const ModelStore& store, std::span<const int32_t> points);

  private:
    // The most points of a line a split asks for: an arc's half.
    static constexpr size_t SplitPointsAsked = 3;

    void Add(const ModelStore& store, int object);
    // Files the holders waiting in regrown_ under their points.
    void FileRegrown(const ModelStore& store);
    // Files multiline `holder` under `line`, unless it is filed there.
    void FileHolder(int line, int holder);
    uint64_t CellKey(int64_t x, int64_t y, int64_t z) const;
    int64_t Cell(float v) const;
    static uint64_t PointsKey(std::span<const int32_t> points);

    // An object number under a key (a set of points, a line).
    struct KeyedObject {
        uint64_t Key = 0;
        uint32_t Hash = 0;
        int32_t Object = 0;
    };
    // A point object with its position when filed: a position asked for
    // where no point stands is answered from the table alone.
    struct PlacedPoint {
        TPoint3D At;
        uint32_t Hash = 0;
        int32_t Object = 0;
    };
    static uint32_t HashOf(uint64_t key) { return uint32_t((key * 0x9e3779b97f4a7c15ull) >> 32); }
    static void Insert(OpenTable<KeyedObject>& t, uint64_t key, int object) {
        t.Insert(KeyedObject{key, HashOf(key), int32_t(object)});
    }
    // Calls f(object) for every object filed under key.
    template <class F> static void ForKey(const OpenTable<KeyedObject>& t, uint64_t key, F&& f) {
        t.ForEachOnRun(HashOf(key), [&](const KeyedObject& e) {
            if (e.Key == key) f(e.Object);
        });
    }

    float cell_ = 0.001f;
    OpenTable<PlacedPoint> points_;   // grid cell -> point objects
    OpenTable<KeyedObject> lines_;    // sorted points -> lines
    OpenTable<KeyedObject> holders_;  // line -> multilines holding it
    OpenTable<KeyedObject> surfaces_; // sorted points and lines -> surfaces
    OpenTable<KeyedObject> solids_;   // sorted points -> solids
    // Multilines extended by splits to more points than a split asks for,
    // not yet filed under their new points.
    std::vector<int> regrown_;
};

} // namespace kelta
