/*
 * Builds small models record by record and captures what the code under test tells its neighbours.
 * AnalysisModel installs the three fakes in nb, and a test passes s and nb on, then looks at the
 * fakes' counters and texts or reads the .ZIV file back. The builder methods return the number of
 * what they added, counted from 1, and those numbers are the arguments of later calls. Register
 * entries and points therefore come before the nodes, elements and lines that refer to them.
 */
#pragma once
// A meshed model written straight into the store for the solver input and
// compute command tests, with the neighbours they talk to: a monitor and a
// model window that keep what they are told, and message boxes that answer
// from a script.

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <initializer_list>

#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"

namespace kelta::test {

struct FakeMonitor : QuietAnalysis {
    QStringList lines;
    bool visible = false;
    int shown = 0;
    void MonitorAppend(const QString& line) override { lines << line; }
    bool MonitorVisible() const override { return visible; }
    // Toggles, as a second call hides the monitor again, but shown counts every call: after two
    // calls visible is false and shown is 2.
    void Monitor() override {
        visible = !visible;
        ++shown;
    }
};

struct Editor : QuietModelWindow {
    QStringList status;
    bool bandwidthEnabled = false;
    bool saveDown = false;
    bool saveSucceeds = true;
    int saves = 0;
    int closes = 0;
    void SetStatusText(const QString& text) override { status << text; }
    void SetBandwidthReductionEnabled(bool on) override { bandwidthEnabled = on; }
    bool BandwidthReductionEnabled() const override { return bandwidthEnabled; }
    bool SaveButtonDown() const override { return saveDown; }
    // saves counts attempts, failed ones included. The button is released only on success, so a
    // test can set saveSucceeds to false and check that the model still counts as unsaved.
    bool SaveModel() override {
        ++saves;
        if (saveSucceeds) saveDown = false;
        return saveSucceeds;
    }
    bool CloseModel() override {
        ++closes;
        return true;
    }
};

// Answers each dialog with the next scripted answer (Yes when none is left)
// and keeps its text.
struct ScriptedMessages : SilentMessagePresenter {
    QStringList texts;
    std::deque<int32_t> answers;
    // Scripted answers go out first in, first out, and are not checked against the buttons
    // offered. With none left the answer is Yes if the dialog has that button, otherwise OK.
    int32_t ShowMessage(MessageKind, const QString&, const QString& text, MessageButtons buttons, int) override {
        texts << text;
        if (!answers.empty()) {
            const int32_t a = answers.front();
            answers.pop_front();
            return a;
        }
        return (buttons & mbYes) ? mrYes : mrOk;
    }
};

// Unscoped on an int base, so the names pass directly as the type argument of Element.
enum : int { Truss = 1, Beam = 2, Quad = 4, Brick = 10, Spring = 18, Boundary = 19, Contact = 21 };

// Members are destroyed in reverse order: the temporary folder goes first, with its files, then
// nb, and only then the fakes installed in it.
struct AnalysisModel {
    ModelStore s;
    FakeMonitor monitor;
    Editor editor;
    ScriptedMessages messages;
    Neighbours nb = Neighbours::Defaults();
    QTemporaryDir dir;

    AnalysisModel() {
        nb.Install(monitor);
        nb.Install(editor);
        nb.Install(messages);
        s.Units.Model3D = 1;
        s.ModelFileName = dir.filePath(QStringLiteral("Rama.klt"));
        s.WorkingFolder = dir.path() + QLatin1Char('/');
        s.Settings.ModelView = 0;
        s.Settings.MeshView = 1;
    }
    QString ZivPath() const { return dir.filePath(QStringLiteral("Rama.ZIV")); }
    // A file that does not exist reads as empty, so a test that must tell the two apart has to
    // check ZivPath itself.
    QByteArray Ziv() const {
        QFile f(ZivPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList ZivLines() const {
        QString text = QString::fromLatin1(Ziv());
        QStringList lines = text.split(QStringLiteral("\r\n"));
        // The line end after the last line leaves one empty piece, which is dropped: "a\r\nb\r\n"
        // gives two lines. A further blank line at the end stays visible, and an empty file gives
        // an empty list.
        if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
        return lines;
    }

    // The name takes cell 0 and the others follow from cell 1, without a bounds check. The
    // returned number is what Node takes in entries and Element as material.
    int Entry(int group, int kind, const QString& name, std::initializer_list<QString> cells = {}) {
        const int n = ++s.Register.Count;
        RegisterEntry& e = s.Register.Entry(n);
        e.Group = uint8_t(group);
        e.Kind = uint8_t(kind);
        e.Cells[0] = name;
        int c = 1;
        for (const QString& v : cells)
            e.Cells[size_t(c++)] = v;
        return n;
    }
    // A material entry (1.1) as the register window fills it.
    int Material(const QString& name = QStringLiteral("Stal")) {
        return Entry(1, 1, name, {"205000000", "0,3", "78,5", "7,85", "0,000012", "auto", "", "", "", ""});
    }
    void Group(int g, const QString& name) {
        s.Register.GroupName(g) = name;
        // Holds the highest group number, not how many were named: naming 5 and then 2 leaves 5.
        s.Counters.GroupCount = std::max(s.Counters.GroupCount, g);
    }
    // Call it before Node, which sizes a node's loads by the scheme count: 3 schemes give 18
    // zeros.
    void Schemes(int count) {
        s.Counters.NLS = count;
        s.Header.SchemeCount = count;
    }
    int Node(float x, float y, float z, std::initializer_list<int> entries = {}) {
        const int i = ++s.Counters.NN;
        s.NewMesh(i, true);
        MeshRecord& r = s.Mesh(i);
        r.Coordinates = {x, y, z};
        r.NodeGroups = SetofByte{0};
        // Entry numbers start at 1 but the set's members at 0, so entry 1 is stored as 0.
        for (int n : entries)
            r.NodeRegisters.Include(n - 1);
        r.SchemeLoads.assign(size_t(6 * std::max(1, s.Counters.NLS)), 0.0f);
        return i;
    }
    // Schemes count from 1 and components from 0 to 5. Component 1 of scheme 2 is index 6 * 1 + 1
    // = 7, and the list is first grown to 12 values if it is shorter.
    void Load(int node, int scheme, int component, float value) {
        auto& loads = *s.Mesh(node).SchemeLoads;
        if (loads.size() < size_t(6 * scheme)) loads.resize(size_t(6 * scheme), 0.0f);
        loads[size_t(6 * (scheme - 1) + component)] = value;
    }
    // An element; material is the material entry's number (0: none, the
    // word is -1), written as the mesh generator writes it.
    int Element(int type, std::initializer_list<int> nodes, int material = 1, int order = 1) {
        // Elements have their own counter but share the records with the nodes: element 3 and node
        // 3 both live in s.Mesh(3), in different fields.
        const int e = ++s.Counters.NE;
        s.NewMesh(e, false);
        MeshRecord& r = s.Mesh(e);
        r.Type = type;
        r.Order = uint8_t(order);
        // The low 16 bits hold the material number less one, and the order starts at bit 24.
        // Material 3 with order 2 gives 0x02020002.
        r.MaterialWord = material ? int32_t(uint32_t(material - 1) | (2u << 16) | (uint32_t(order) << 24)) : -1;
        r.ElementGroups = SetofByte{0};
        int k = 0;
        for (int v : nodes)
            r.Nodes[size_t(k++)] = v;
        return e;
    }
    int Point(float x, float y, float z, std::initializer_list<int> groups = {0}) {
        const int i = s.AddObject(KindPoint);
        s.Obj(i).Point = TPoint3D(x, y, z);
        for (int g : groups)
            s.Obj(i).Groups.Include(g);
        return i;
    }
    // The ends a and b are object numbers returned by Point. With a list length of 2 the line is a
    // straight one to the view's fit, which treats only longer lists as arcs.
    int Line(int a, int b, std::initializer_list<int> groups = {0}) {
        const int i = s.AddObject(KindLine);
        ModelObject& o = s.Obj(i);
        o.Ref(1, 1) = a;
        o.Ref(1, 2) = b;
        o.Len(1) = 2;
        for (int g : groups)
            o.Groups.Include(g);
        return i;
    }
};

} // namespace kelta::test
