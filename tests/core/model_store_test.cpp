#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "core/model_store.h"
#include "core/neighbours.h"

using namespace kelta;

TEST(ModelStore, ResetLeavesEmptyStoreWithGroupAll) {
    ModelStore s;
    s.AddObject(KindPoint);
    s.Counters.NN = 1;
    s.NewMesh(1, true);
    s.Register.Count = 3;
    s.Register.Entry(2).Cells[0] = "S235";
    s.Header.PanX = 12;
    s.Settings.MeshStale = 0;
    s.Annotations.push_back(ViewAnnotation{});
    s.ResultsLoaded = 1;
    int hooks = 0;
    s.ResetHooks.push_back([&](ModelStore&) { ++hooks; });
    s.Inicjuj();
    EXPECT_EQ(s.Header.N, 0);
    EXPECT_EQ(s.Header.ObjectCapacity, 0);
    EXPECT_EQ(s.Counters.NN, 0);
    EXPECT_EQ(s.Counters.NE, 0);
    EXPECT_EQ(s.Counters.MeshCapacity, 0);
    EXPECT_FALSE(s.HasMeshRecord(1));
    EXPECT_FALSE(s.HasObjectRecord(1));
    EXPECT_EQ(s.Register.Count, 0);
    EXPECT_TRUE(s.Register.Entry(2).Cells[0].isEmpty());
    EXPECT_EQ(s.Register.GroupName(0), "ALL");
    EXPECT_EQ(s.Settings.MeshStale, 1);
    EXPECT_EQ(s.Header.PanX, 0);
    EXPECT_TRUE(s.Annotations.empty());
    EXPECT_EQ(s.ResultsLoaded, 0);
    EXPECT_EQ(s.Counters.LoadFilter, SetofByte{0});
    EXPECT_EQ(s.Counters.ResultFamily, 1);
    EXPECT_FLOAT_EQ(s.Results.SymbolScale, 1.0f);
    EXPECT_EQ(hooks, 1);
}

TEST(ModelStore, DefaultsAtStart) {
    ModelStore s;
    EXPECT_FLOAT_EQ(s.Settings.MergePrecision, 0.001f);
    EXPECT_FLOAT_EQ(s.Settings.MergePrecision2, 1e-6f);
    EXPECT_FLOAT_EQ(s.Settings.MaxElementSize, 0.2f);
    EXPECT_EQ(s.Settings.EyeOffset, TPoint3D(0, 0, 1000));
    EXPECT_EQ(s.Settings.ViewAxis3, TPoint3D(0, 0, 1));
    EXPECT_EQ(s.Settings.SolverFormatFlag, 1);
    EXPECT_EQ(s.Settings.ModelView, 1);
    EXPECT_EQ(s.Settings.VisibleGroups, SetofByte{0});
    EXPECT_EQ(s.Counters.DofPerNode, 6);
    s.Settings.SetMergePrecision(0.01f);
    EXPECT_FLOAT_EQ(s.Settings.MergePrecision2, 0.0001f);
}

TEST(ModelStore, NewDataGrowsByStepsButMakesOnlyTheRecordsUsed) {
    ModelStore s;
    s.NewData(1);
    EXPECT_EQ(s.Header.ObjectCapacity, 50000);
    EXPECT_EQ(s.Obj(1).Kind, 0);
    EXPECT_EQ(s.Obj(1).Point, TPoint3D());
    // The first object must not cost the memory of the whole step.
    EXPECT_FALSE(s.HasObjectRecord(2));

    s.Obj(1).Section = 4;
    s.Obj(1).Material = 2;
    s.Obj(1).Kind = KindLine;
    s.Obj(1).Len(1) = 2;
    s.Obj(1).Ref(1, 1) = 7;
    s.Obj(1).Groups.Include(3);
    s.Obj(1).Divisions = 5;
    s.NewData(1); // reuse: cleared, section and material kept
    EXPECT_EQ(s.Obj(1).Section, 4);
    EXPECT_EQ(s.Obj(1).Material, 2);
    EXPECT_EQ(s.Obj(1).Kind, 0);
    EXPECT_EQ(s.Obj(1).Len(1), 0);
    EXPECT_EQ(s.Obj(1).Ref(1, 1), 0);
    EXPECT_TRUE(s.Obj(1).Groups.Empty());
    EXPECT_EQ(s.Obj(1).Divisions, 0);

    for (int i = 2; i <= 50000; ++i)
        s.NewData(i);
    EXPECT_EQ(s.Header.ObjectCapacity, 50000);
    s.NewData(50001);
    EXPECT_EQ(s.Header.ObjectCapacity, 100000);
    EXPECT_EQ(s.Obj(50001).Kind, 0);
}

// Object records come from shared blocks and are reused once freed: a record
// made again is empty, and no two live records share memory, while several
// threads make and free them at once.
TEST(ModelStore, ObjectRecordsReusedEmptyAndDistinctAcrossThreads) {
    auto churn = [](int seed, std::vector<std::unique_ptr<ModelObject>>& live) {
        for (int round = 0; round < 40; ++round) {
            for (int k = 0; k < 300; ++k) {
                auto o = std::make_unique<ModelObject>();
                // A reused record must not show what its last owner wrote.
                if (!(*o == ModelObject{})) throw std::logic_error("reused record not empty");
                o->Kind = uint8_t(1 + (seed + k) % 4);
                o->Ref(1, 1) = seed * 100000 + k;
                o->Point = TPoint3D(float(seed), float(k), 1.0f);
                live.push_back(std::move(o));
            }
            // Free every other one, so that the next round reuses them.
            for (size_t k = 0; k < live.size(); k += 2)
                live[k].reset();
            std::erase(live, nullptr);
        }
        for (const auto& o : live)
            if (o->Point.X != float(seed) || o->Ref(1, 1) / 100000 != seed)
                throw std::logic_error("record written by another owner");
    };
    // Kept live until all threads are done: only then must no two share.
    std::vector<std::vector<std::unique_ptr<ModelObject>>> kept(4);
    std::vector<std::thread> threads;
    std::vector<std::exception_ptr> errors(4);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            try {
                churn(t + 1, kept[size_t(t)]);
            } catch (...) {
                errors[size_t(t)] = std::current_exception();
            }
        });
    for (auto& th : threads)
        th.join();
    for (const auto& e : errors)
        EXPECT_FALSE(e) << "a thread saw a record shared or not emptied";
    std::set<const void*> all;
    size_t count = 0;
    for (const auto& v : kept) {
        for (const auto& o : v)
            all.insert(o.get());
        count += v.size();
    }
    EXPECT_EQ(all.size(), count);
    EXPECT_GT(count, 0u);
}

TEST(ModelStore, NewMeshNodeAndElementParts) {
    ModelStore s;
    s.Counters.NLS = 2;
    s.NewMesh(1, false);
    EXPECT_EQ(s.Counters.MeshCapacity, 100000);
    ASSERT_TRUE(s.Mesh(1).SchemeLoads);
    EXPECT_EQ(s.Mesh(1).SchemeLoads->size(), 12u);
    EXPECT_FALSE(s.HasMeshRecord(2));
    EXPECT_THROW(s.Mesh(2), std::out_of_range);
    EXPECT_FALSE(s.Mesh(1).HasResults()); // meshing leaves the result block out

    MeshRecord& r = s.Mesh(1);
    r.Type = 2;
    r.Nodes[0] = 5;
    r.ElementResults()[10] = 3.5f;
    r.Coordinates = {1, 2, 3};
    r.NodeRegisters.Include(4);
    (*r.SchemeLoads)[3] = 9;
    s.Counters.NLS = 3; // sized for the current scheme count when cleared
    s.NewMesh(1, true);
    EXPECT_EQ(r.Type, 2); // element fields kept
    EXPECT_EQ(r.Nodes[0], 5);
    EXPECT_FLOAT_EQ(r.ElementResults()[10], 3.5f);
    EXPECT_EQ(r.Coordinates, TPoint3D()); // node fields cleared
    EXPECT_TRUE(r.NodeRegisters.Empty());
    ASSERT_EQ(r.SchemeLoads->size(), 18u);
    EXPECT_FLOAT_EQ((*r.SchemeLoads)[3], 0.0f);

    r.Coordinates = {1, 2, 3};
    s.NewMesh(1, false);
    EXPECT_EQ(r.Type, 0);
    EXPECT_EQ(r.Nodes[0], 0);
    EXPECT_FALSE(r.HasResults());
    EXPECT_FLOAT_EQ(std::as_const(r).ElementResults()[10], 0.0f);
    EXPECT_EQ(r.Coordinates, TPoint3D(1, 2, 3));
}

TEST(ModelStore, NoSchemeLoadsWhileResultsAreLoaded) {
    ModelStore s;
    s.Counters.NLS = 2;
    s.ResultsLoaded = 1;
    s.NewMesh(3, true);
    EXPECT_FALSE(s.Mesh(3).SchemeLoads);
    s.NewMesh(3, true);
    EXPECT_FALSE(s.Mesh(3).SchemeLoads);
    s.NewMesh(250000, true); // beyond one step: the capacity still covers it
    EXPECT_EQ(s.Counters.MeshCapacity, 300000);
}

TEST(ModelStore, AnimationFrameBuffer) {
    ModelStore s;
    s.NewMemAnimBuffor(4);
    EXPECT_EQ(s.AnimationFrames.size(), 4u);
    s.AnimationFrames[0] = "frame";
    s.NewMemAnimBuffor(2); // an existing buffer is freed first
    EXPECT_EQ(s.AnimationFrames.size(), 2u);
    EXPECT_TRUE(s.AnimationFrames[0].isEmpty());
    s.FreeMemAnimBuffor();
    s.FreeMemAnimBuffor();
    EXPECT_TRUE(s.AnimationFrames.empty());
    s.NewMemAnimBuffor(40000); // a dynamics run holds more sets than 32,767
    EXPECT_EQ(s.AnimationFrames.size(), 40000u);
    EXPECT_TRUE(s.AnimationFrames.back().isEmpty());
}

TEST(Point3D, DivisionByZeroLeavesThePoint) {
    const TPoint3D p(1, -2, 3);
    EXPECT_EQ(p / 0.0, p);
    EXPECT_EQ(p / 2.0, TPoint3D(0.5f, -1, 1.5f));
    EXPECT_EQ(p * TPoint3D(2, 2, 0), TPoint3D(2, -4, 0));
    EXPECT_EQ(-p, TPoint3D(-1, 2, -3));
}

TEST(Neighbours, DefaultsDoNothing) {
    ModelStore s;
    Neighbours& n = Neighbours::Defaults();
    n.Get<MonitorLog>().MonitorAppend("line");
    n.Get<ResultScene>().GrafikaWynikow();
    EXPECT_TRUE(n.Get<ModelFileControls>().CloseModel());
    s.DepthOrderRefresh = 1;
    n.Get<SolidViewServices>().ReleaseSolidView(s);
    EXPECT_EQ(s.DepthOrderRefresh, 0);
}

// A node's scheme loads live in its record: one scheme in place, more on the
// heap. Growing and shrinking across that limit keeps the values that stay,
// copies and moves are independent, and swapping node parts carries them.
TEST(ModelStore, SchemeLoadsInTheRecord) {
    SchemeLoadStore a;
    EXPECT_FALSE(a);
    a.Emplace(0);
    EXPECT_TRUE(a);
    EXPECT_TRUE(a->empty());

    struct Step {
        size_t size;
        float fill; // written at every position after resizing
    };
    std::vector<float> model; // what a plain vector holds after the same steps
    for (const Step st : {Step{6, 1}, Step{18, 2}, Step{3, 3}, Step{12, 4}, Step{6, 5}, Step{7, 6}}) {
        model.resize(st.size, 0.0f);
        a.resize(st.size);
        ASSERT_EQ(a, model) << "resized to " << st.size;
        for (size_t k = 0; k < st.size; k += 2) {
            a[k] = st.fill + float(k);
            model[k] = st.fill + float(k);
        }
    }
    SchemeLoadStore copy = a;
    a[0] = 99;
    EXPECT_EQ(copy[0], 6);
    SchemeLoadStore moved = std::move(copy);
    EXPECT_FALSE(copy);
    EXPECT_EQ(moved, model);
    moved = std::make_unique<std::vector<float>>(model);
    EXPECT_EQ(moved, model);
    moved = nullptr;
    EXPECT_FALSE(moved);

    ModelStore s;
    s.Counters.NLS = 1;
    s.NewMesh(1, true);
    s.Counters.NLS = 3;
    s.NewMesh(16385, true); // the first record of the second block
    (*s.Mesh(1).SchemeLoads)[5] = 1.5f;
    (*s.Mesh(16385).SchemeLoads)[17] = 2.5f;
    s.Mesh(1).SwapNodePart(s.Mesh(16385));
    ASSERT_EQ(s.Mesh(1).SchemeLoads->size(), 18u);
    EXPECT_EQ((*s.Mesh(1).SchemeLoads)[17], 2.5f);
    ASSERT_EQ(s.Mesh(16385).SchemeLoads->size(), 6u);
    EXPECT_EQ((*s.Mesh(16385).SchemeLoads)[5], 1.5f);
    EXPECT_FALSE(s.HasMeshRecord(2));
    EXPECT_FALSE(s.HasMeshRecord(16384));
}

// Blocks made ahead on other threads: every record of a large mesh is its
// own, fresh (zero, with its scheme loads), and a reset or a release in the
// middle of a run loses nothing and hands out no block twice.
TEST(ModelStoreMeshBlocks, BlocksMadeAheadAreFreshAndDistinct) {
    ModelStore s;
    s.Counters.NLS = 2;
    const int records = 5 * 16384 + 7;
    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i <= records; ++i) {
            s.NewMesh(i, i % 2 == 0);
            if (round == 1 && i == 2 * 16384 + 3) s.ReleaseMeshBlocksAhead();
            MeshRecord& r = s.Mesh(i);
            ASSERT_EQ(r.Type, 0) << i;
            ASSERT_EQ(r.Coordinates.X, 0.0f) << i;
            ASSERT_TRUE(r.SchemeLoads) << i;
            ASSERT_EQ(r.SchemeLoads->size(), 12u) << i;
            r.Coordinates.X = float(i);
            r.Nodes[7] = i;
            (*r.SchemeLoads)[11] = float(i);
        }
        for (int i = 1; i <= records; ++i) {
            const MeshRecord& r = s.Mesh(i);
            ASSERT_EQ(r.Coordinates.X, float(i)) << i;
            ASSERT_EQ(r.Nodes[7], i) << i;
            ASSERT_EQ((*r.SchemeLoads)[11], float(i)) << i;
        }
        s.ClearMesh();
        EXPECT_FALSE(s.HasMeshRecord(1));
    }
}

namespace {
// The resident memory of this process in MiB, from the kernel's figure.
double ResidentMiB() {
    std::ifstream f("/proc/self/statm");
    long pages = 0, resident = 0;
    f >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
} // namespace

// Closing a large model gives its object records back to the system, while
// records still held (the spare ones, another store's) keep their contents
// and the next model's records are sound and distinct.
TEST(ModelStore, ClosingALargeModelGivesItsRecordsBack) {
    ModelStore other;
    for (int i = 1; i <= 1000; ++i)
        other.Obj(other.AddObject(KindPoint)).Point = {float(i), 2, 3};
    const double before = ResidentMiB();
    {
        ModelStore store;
        for (int i = 1; i <= 300000; ++i) {
            ModelObject& o = store.Obj(store.AddObject(KindLine));
            o.Ref(1, 1) = i;
            o.Point = {float(i), 0, 0};
        }
        const double open = ResidentMiB();
        ASSERT_GT(open - before, 60.0) << "the model is too small to show its memory";
        store.Inicjuj();
        // Whatever stays: the spare records (8 MiB at most) and pages the
        // heap keeps; the record blocks themselves are gone.
        EXPECT_LT(ResidentMiB() - before, (open - before) / 2);

        std::set<const ModelObject*> seen;
        for (int i = 1; i <= 200000; ++i) {
            ModelObject& o = store.Obj(store.AddObject(KindPoint));
            // A reused record shows nothing of its last owner.
            ASSERT_EQ(o.Kind, KindPoint);
            ASSERT_EQ(o.Ref(1, 1), 0);
            o.Point = {float(i), 1, 0};
            seen.insert(&o);
        }
        EXPECT_EQ(seen.size(), 200000u);
        for (int i = 1; i <= 200000; ++i)
            ASSERT_EQ(store.Obj(i).Point.X, float(i));
    }
    for (int i = 1; i <= 1000; ++i)
        ASSERT_EQ(other.Obj(i).Point.X, float(i));
}
