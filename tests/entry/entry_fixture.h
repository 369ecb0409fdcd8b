#pragma once
// A model store with the neighbours the entry logic calls: message boxes
// answered from a script (their texts and buttons recorded), a mesh service
// that counts its runs, and an editor whose screen-direction rule can be set.

#include <deque>
#include <vector>

#include "core/messages.h"
#include "core/model_builder.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"

namespace kelta::test {

struct ScriptedMessages : SilentMessagePresenter {
    std::deque<int32_t> answers; // taken in turn
    int32_t otherwise = mrNo;    // once the script is used up
    QStringList texts;
    std::vector<MessageButtons> buttons;
    int32_t ShowMessage(MessageKind, const QString&, const QString& text, MessageButtons b, int) override {
        texts << text;
        buttons.push_back(b);
        if (answers.empty()) return otherwise;
        const int32_t a = answers.front();
        answers.pop_front();
        return a;
    }
};

struct CountingMesh : QuietMesh {
    int runs = 0;
    void GenerujSiatke(ModelStore&) override { ++runs; }
};

struct ScreenEditor : QuietModelWindow {
    bool rightToLeft = false; // every new straight line runs right to left on the screen
    int repaints = 0;
    bool OrientacjaPretaModel(const ModelStore&, int) override { return rightToLeft; }
    void Repaint() override { ++repaints; }
    void FitAndRepaint() override { ++repaints; }
};

// What an entry command may change: the objects, the header's count, the
// register and the groups.
struct StoreState {
    int N = 0;
    std::vector<ModelObject> objects;
    int registerCount = 0;
    std::vector<std::array<QString, RegisterCells>> cells;
    int groupCount = 0;
    std::vector<QString> groupNames;
    bool operator==(const StoreState&) const = default;
};

inline StoreState StateOf(const ModelStore& s) {
    StoreState st;
    st.N = s.Header.N;
    st.objects = s.CopyObjects();
    st.registerCount = s.Register.Count;
    for (int n = 1; n <= s.Register.Count; ++n)
        st.cells.push_back(s.Register.Entry(n).Cells);
    st.groupCount = s.Counters.GroupCount;
    for (int g = 0; g <= s.Counters.GroupCount; ++g)
        st.groupNames.push_back(s.Register.GroupName(g));
    return st;
}

struct EntryFixture {
    ModelStore store;
    ScriptedMessages messages;
    CountingMesh mesh;
    ScreenEditor editor;
    Neighbours nb = Neighbours::Defaults();
    ModelBuilder b{store};

    EntryFixture() {
        nb.Install(messages);
        nb.Install(mesh);
        nb.Install(editor);
        store.Register.GroupName(0) = QStringLiteral("ALL");
    }
    // Answers for the next questions, in turn.
    void Answer(std::initializer_list<int32_t> a) { messages.answers.assign(a.begin(), a.end()); }
    const ModelObject& Obj(int i) const { return store.Obj(i); }
    TPoint3D At(int i) const { return store.Obj(i).Point; }
};

} // namespace kelta::test
