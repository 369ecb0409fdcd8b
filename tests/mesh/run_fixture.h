#pragma once
// What the mesh tests share: a store with a model builder, register entries
// by kind, and windows that record what the generator asks of them.

#include <gtest/gtest.h>

#include <QStringList>
#include <initializer_list>
#include <vector>

#include "core/element_types.h"
#include "core/geometry_vectors.h"
#include "core/messages.h"
#include "core/model_builder.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"
#include "mesh/mesh_generator.h"
#include "mesh/mesh_run.h"

namespace kelta::test {

struct RecordingLog : QuietAnalysis {
    QStringList lines;
    int maxMin = 0;
    void MonitorAppend(const QString& line) override { lines << line; }
    void UstawMaxMinForce(ModelStore&) override { ++maxMin; }
    bool Has(const QString& line) const { return lines.contains(line); }
};

struct FakeEditor : QuietModelWindow {
    bool meshDown = false, saveDown = false, saveSucceeds = true, enabled = true;
    bool canUndo = false, canRedo = false, entryButtons = false, computeShown = false;
    int saves = 0, repaints = 0, meshDisplay = -1, spinMin = 0, spinMax = 1;
    QString countLabel, nameLabel, status;
    bool MeshButtonDown() const override { return meshDown; }
    void SetMeshButtonDown(bool down) override { meshDown = down; }
    bool SaveButtonDown() const override { return saveDown; }
    void SetSaveButtonDown(bool down) override { saveDown = down; }
    bool SaveModel() override {
        ++saves;
        if (saveSucceeds) saveDown = false;
        return saveSucceeds;
    }
    void Repaint() override { ++repaints; }
    void SetModelWindowEnabled(bool e) override { enabled = e; }
    void SetUndoButtons(bool u, bool r) override {
        canUndo = u;
        canRedo = r;
    }
    void ShowEntryButtons() override { entryButtons = true; }
    void ShowComputeButton(bool shown) override { computeShown = shown; }
    void ShowMeshDisplay(bool mesh) override { meshDisplay = mesh ? 1 : 0; }
    int SchemeSpinMaximum() const override { return spinMax; }
    void SetSchemeSpinRange(int lo, int hi) override {
        spinMin = lo;
        spinMax = hi;
    }
    void SetSchemeCountLabel(const QString& t) override { countLabel = t; }
    void SetSchemeNameLabel(const QString& t) override { nameLabel = t; }
    void SetStatusText(const QString& t) override { status = t; }
};

struct FakeTray : QuietTray {
    QStringList titles;
    QString closeCaption, runCaption;
    bool stop = false, shown = false;
    int stopAfterEvents = -1; // a press on "Przerwij" seen at the n-th event pass
    int eventPasses = 0, progress = -1;
    std::vector<int> progressAtOpen; // where the bar stood at each opening
    // A press on "Przerwij" seen at the n-th reading of the request.
    int stopAtCheck = -1;
    mutable int checks = 0;
    void Open(const QString& title, const QString& run, const QString&, const QString& close) override {
        titles << title;
        runCaption = run;
        closeCaption = close;
        shown = true;
        progressAtOpen.push_back(progress);
    }
    void SetProgress(int p) override { progress = p; }
    bool StopRequested() const override { return stop || ++checks == stopAtCheck; }
    void ClearStop() override { stop = false; }
    void ProcessEvents() override {
        if (++eventPasses == stopAfterEvents) stop = true;
    }
    void Wait(int) override { ProcessEvents(); }
    void Hide() override { shown = false; }
};

// Answers the message dialogs with a fixed button and counts them.
struct FakeMessages : SilentMessagePresenter {
    int32_t answer = mrCancel;
    std::vector<QString> texts;
    int32_t ShowMessage(MessageKind, const QString&, const QString& text, MessageButtons, int) override {
        texts.push_back(text);
        return answer;
    }
};

// The model, its register and the recording windows, with a generator.
struct RunFixture : ::testing::Test {
    ModelStore store;
    RecordingLog log;
    FakeEditor editor;
    FakeTray tray;
    FakeMessages messages;
    Neighbours nb = Neighbours::Defaults();
    MeshGenerator gen{nb};
    ModelBuilder build{store};

    RunFixture() {
        nb.Install(log);
        nb.Install(editor);
        nb.Install(tray);
        nb.Install(messages);
        store.Units.Model3D = 1;
        store.Units.LengthUnit = 2; // "m "
        store.Settings.MeshStale = 1;
    }

    // A register entry of group.kind with the given cells 0.., returning its number.
    int Entry(int group, int kind, std::initializer_list<const char*> cells) {
        const int n = ++store.Register.Count;
        RegisterEntry& e = store.Register.Entry(n);
        e.Group = uint8_t(group);
        e.Kind = uint8_t(kind);
        int c = 0;
        for (const char* t : cells)
            e.Cells[size_t(c++)] = QString::fromUtf8(t);
        return n;
    }
    void Attach(int object, int entry) { store.Obj(object).Registers.Include(entry - 1); }

    // The extent box around every object point, as reading a model leaves it.
    void FitExtent() {
        ResetExtent(store.Header);
        for (int i = 1; i <= store.Header.N; ++i)
            if (store.Obj(i).Kind == KindPoint) IfMinMaxData(store, store.Obj(i).Point);
    }

    // The full run as "Gen. MES" pressed starts it, and the silent run.
    void RunFull() {
        FitExtent();
        editor.meshDown = true;
        gen.GenerujSiatke(store);
    }
    void RunSilent() {
        FitExtent();
        editor.meshDown = false;
        store.Settings.MeshStale = 1;
        gen.GenerujSiatke(store);
    }

    const MeshRecord& Node(int n) const { return store.Mesh(n); }
    const MeshRecord& Element(int e) const { return store.Mesh(e); }
    TPoint3D At(int e, int k) const { return store.Mesh(store.Mesh(e).Nodes[size_t(k)]).Coordinates; }
};

// The model objects and the register as the user made them.
inline void ExpectSameModel(const ModelStore& s, const std::vector<ModelObject>& objects,
                            const PropertyRegister& reg) {
    ASSERT_EQ(s.Header.N, int(objects.size()));
    for (int i = 1; i <= s.Header.N; ++i) {
        SCOPED_TRACE(i);
        const ModelObject& a = s.Obj(i);
        const ModelObject& b = objects[size_t(i - 1)];
        EXPECT_EQ(a.Kind, b.Kind);
        EXPECT_EQ(a.Registers, b.Registers);
        EXPECT_EQ(a.Groups, b.Groups);
        EXPECT_EQ(a.Point, b.Point);
        EXPECT_EQ(a.Lists, b.Lists);
        EXPECT_EQ(a.Divisions, b.Divisions);
    }
    ASSERT_EQ(s.Register.Count, reg.Count);
    for (int n = 1; n <= reg.Count; ++n)
        EXPECT_EQ(s.Register.Entry(n).Cells, reg.Entry(n).Cells);
}

inline void ExpectNear(const TPoint3D& a, const TPoint3D& b, float tol = 1e-5f) {
    EXPECT_NEAR(a.X, b.X, tol);
    EXPECT_NEAR(a.Y, b.Y, tol);
    EXPECT_NEAR(a.Z, b.Z, tol);
}

} // namespace kelta::test
