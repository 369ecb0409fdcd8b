// Times the purge behind closing the register and "CLEAR" on a large model:
// 1,000,000 line objects and 256 register entries, 128 of them unused. The
// anchor is one pass that ORs every object's register set.

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "command_line.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "register/register_ops.h"

using namespace kelta;

namespace {

// Fills the store with a full register and the line objects. It runs again before each later
// clear, so it starts from Inicjuj rather than adding to what the store holds.
void Build(ModelStore& s, int objects) {
    s.Inicjuj();
    PropertyRegister& reg = s.Register;
    // Register positions count from 1 to RegisterSize, not from 0.
    for (int n = 1; n <= RegisterSize; ++n) {
        RegisterEntry& e = reg.Entry(n);
        e.ClearEntry();
        // Materials, sections and loads, alternating; the odd positions are
        // carried by objects, the even ones are not.
        const int g = 1 + (n - 1) / 2 % 3;
        // Division comes before the remainder, so positions go in pairs: 1 and 2 get group 1, 3
        // and 4 group 2, 5 and 6 group 3, 7 and 8 group 1 again. Each group thus has both odd and
        // even positions.
        e.Group = uint8_t(g == 3 ? 3 : g);
        e.Kind = uint8_t(g == 2 ? 2 : 1);
        e.Cells[0] = QStringLiteral("E") + QString::number(n);
        e.Cells[1] = g == 3 ? QStringLiteral("1") : QStringLiteral("0,0");
    }
    reg.Count = RegisterSize;
    for (int o = 0; o < objects; ++o) {
        const int k = s.AddObject(KindLine);
        ModelObject& obj = s.Obj(k);
        // Doubling and adding 1 gives odd positions from 1 to 255 only: object 0 takes 1, 75 and
        // 149. As 7 and 128 share no factor, any 128 objects in a row reach all the odd positions.
        for (int j = 0; j < 3; ++j)
            obj.Registers.Include(((o * 7 + j * 37) % 128) * 2 + 1);
        // Even numbers only, 2 to 254, and 0 when o % 128 is 127, since 256 is masked to fit the
        // byte.
        obj.Material = uint8_t(((o % 128) * 2 + 2) & 0xff);
        obj.ElementType = 5;
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = benchcli::Read(
        argc, argv,
        {"The purge behind closing the register and \"CLEAR\" on a large model, against one pass over "
         "every object's register set.",
         {{"OBJECTS", "the line objects (1000000 unless given)"}},
         {}});

    using Clock = std::chrono::steady_clock;
    using Ms = std::chrono::duration<double, std::milli>;
    const int objects = args.empty() ? 1000000 : static_cast<int>(benchcli::Integer(args[0], "OBJECTS"));
    ModelStore store;
    Build(store, objects);
    Neighbours& nb = Neighbours::Defaults();
    const SetofByte all{1, 2, 3, 4, 5};

    double anchor = 1e9, check = 1e9;
    int unused = 0;
    for (int run = 0; run < 5; ++run) {
        auto t0 = Clock::now();
        SetofByte carried;
        for (int o = 1; o <= store.Header.N; ++o)
            carried = carried + store.Obj(o).Registers;
        auto t1 = Clock::now();
        const PurgeFinding f = FindUnusedEntries(store, all, false);
        auto t2 = Clock::now();
        anchor = std::min(anchor, Ms(t1 - t0).count());
        check = std::min(check, Ms(t2 - t1).count());
        // Using the union here keeps the compiler from dropping the anchor pass. It adds 0 once
        // any object carries an entry.
        unused = f.Unused.Count() + (carried.Count() == 0);
    }
    double clear = 1e9;
    for (int run = 0; run < 3; ++run) {
        // The clear before this one deleted entries, so the model is made anew, ahead of the
        // clock's start.
        if (run > 0) Build(store, objects);
        // "CLEAR" without its undo snapshot, which every change takes alike.
        auto t0 = Clock::now();
        const PurgeFinding f = FindUnusedEntries(store, all, true);
        DeleteEntries(store, nb.Get<RegisterWindowLink>(), f.Deleted);
        clear = std::min(clear, Ms(Clock::now() - t0).count());
    }
    std::printf("register_objects: %d objects\n", objects);
    std::printf("register_unused_entries: %d entries\n", unused);
    std::printf("register_or_pass: %.3f ms\n", anchor);
    std::printf("register_purge_check: %.3f ms\n", check);
    std::printf("register_clear: %.3f ms\n", clear);
    std::printf("register_entries_after_clear: %d entries\n", store.Register.Count);
    return 0;
}
