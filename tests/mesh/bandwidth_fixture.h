#pragma once
// A small mesh written straight into the store's mesh records, with the
// neighbours that the mesh operations talk to: a monitor log and a model
// window that keep what they are told, and message boxes that are counted.

#include <QStringList>
#include <initializer_list>

#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"

namespace kelta::test {

struct RecordingMonitor : QuietAnalysis {
    QStringList lines;
    void MonitorAppend(const QString& line) override { lines << line; }
};

struct RecordingEditor : QuietModelWindow {
    QStringList status;
    bool mergeEnabled = true;
    bool bandwidthEnabled = true;
    int scheme = 1;
    void SetStatusText(const QString& text) override { status << text; }
    void SetMergeEnabled(bool on) override { mergeEnabled = on; }
    void SetBandwidthReductionEnabled(bool on) override { bandwidthEnabled = on; }
    bool BandwidthReductionEnabled() const override { return bandwidthEnabled; }
    int CurrentScheme() const override { return scheme; }
};

struct CountingMessages : SilentMessagePresenter {
    QStringList texts;
    int32_t ShowMessage(MessageKind, const QString&, const QString& text, MessageButtons, int) override {
        texts << text;
        return mrOk;
    }
};

// Element types by name.
enum : int {
    Truss = 1,    // "TRUS-3D": 2 ends and the orientation node
    Beam = 2,     // "BEAM-3D"
    Triangle = 3, // "TR-PSN"
    Quad = 4,     // "QU-PSN"
    Brick = 10,   // "BOD-8w"
    Spring = 18,  // "SPRING": 2 ends, no orientation node
    Contact = 21  // "CONTACT": one node
};

struct BandwidthMesh {
    ModelStore s;
    RecordingMonitor monitor;
    RecordingEditor editor;
    CountingMessages messages;
    Neighbours nb = Neighbours::Defaults();

    BandwidthMesh() {
        nb.Install(monitor);
        nb.Install(editor);
        nb.Install(messages);
    }
    int Node(float x = 0, float y = 0, float z = 0) {
        const int i = ++s.Counters.NN;
        s.NewMesh(i, true);
        s.Mesh(i).Coordinates = {x, y, z};
        s.Mesh(i).NodeGroups = SetofByte{0};
        return i;
    }
    void Nodes(int count) {
        for (int k = 0; k < count; ++k)
            Node(float(s.Counters.NN + 1));
    }
    int Element(int type, std::initializer_list<int> nodes, int order = 1) {
        const int e = ++s.Counters.NE;
        s.NewMesh(e, false);
        MeshRecord& r = s.Mesh(e);
        r.Type = type;
        r.Order = uint8_t(order);
        int k = 0;
        for (int v : nodes)
            r.Nodes[size_t(k++)] = v;
        return e;
    }
    std::vector<int> ElementNodes(int e) const {
        const MeshRecord& r = s.Mesh(e);
        return std::vector<int>(r.Nodes.begin(), r.Nodes.end());
    }
};

} // namespace kelta::test
