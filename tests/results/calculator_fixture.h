#pragma once
// A results file for the scheme calculator's tests: bars (BEAM-3D) and
// quadrilateral shells (QU-SHELL) with the schemes asked for, converted from
// small text results, whose node values, loads and element records the test
// then writes itself at the file's offsets. The store holds the results as a
// load leaves them, and the file is open.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "analysis/binary_results.h"
#include "analysis/wyn_builder.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "results/scheme_calculator.h"
#include "register/material_catalogue.h"
#include "results/scheme_switch.h"

namespace kelta::test {

struct CalculatorFixture {
    QTemporaryDir Dir;
    ModelStore Store;
    ResultsFile File;
    ResultViewState View;
    Neighbours Links = Neighbours::Defaults();
    int Bars = 0, Shells = 0;

    QString Bit() const { return Dir.filePath(QStringLiteral("calc.BIT")); }
    int NE() const { return Bars + Shells; }
    int NN() const { return File.Info().NN; }
    // Elements 1..bars are bars, the rest shells.
    int Shell(int i) const { return Bars + i; }

    // schemes: (category, name) of each, in order; the bars of barType
    // (BEAM-3D unless asked otherwise).
    bool Build(int bars, int shells, const std::vector<std::pair<int, std::string>>& schemes, int barType = 2) {
        Bars = bars;
        Shells = shells;
        WynBuilder b;
        // Bars along x on nodes 1.., shells on a strip of nodes above them.
        const int barNodes = bars + 1;
        for (int i = 0; i < barNodes; ++i) b.Nodes.push_back({double(i), 0, 0});
        const int shellBase = int(b.Nodes.size());
        for (int i = 0; i <= shells; ++i) {
            b.Nodes.push_back({double(i), 2, 0});
            b.Nodes.push_back({double(i), 3, 0});
        }
        b.Nodes.push_back({0, 0, 5}); // the bars' reference node
        const int reference = int(b.Nodes.size());
        int number = 0;
        for (int i = 0; i < bars; ++i)
            b.Elements.push_back({++number, barType, 0, 0x01000201, 0, {i + 1, i + 2, reference}, 0.1, {0}});
        for (int i = 0; i < shells; ++i) {
            const int a = shellBase + 2 * i + 1;
            b.Elements.push_back({++number, 6, 0, 0x01000201, 0, {a, a + 2, a + 3, a + 1}, 0.1, {0}});
        }
        for (const auto& [category, name] : schemes) b.Schemes.push_back({category, name});
        b.Sets = int(schemes.size());
        const QString wyn = Dir.filePath(QStringLiteral("calc.WYN"));
        {
            QFile f(wyn);
            if (!f.open(QIODevice::WriteOnly)) return false;
            f.write(b.Text());
        }
        ModelStore model;
        LoadedResults loaded;
        ResultsProblem problem;
        if (!KonwertujWynDoBit(wyn, Bit(), model, loaded, problem)) return false;
        return Load();
    }

    // Reads the file again into the store and opens it (as a load does).
    bool Load() {
        File.Close();
        LoadedResults loaded;
        ResultsProblem problem;
        if (!ReadBinaryResults(Bit(), loaded, problem)) return false;
        ResultsFileInfo info = loaded.Info;
        ApplyLoadedResults(Store, std::move(loaded));
        QString reason;
        if (!File.Open(info, reason)) return false;
        View.Scheme = 1;
        View.SchemeMax = info.Sets;
        return ZmianaSchematuSilent(Store, File, View, 1, Links, true);
    }

    CalculatorRun Run() { return CalculatorRun{Store, File, View, Links, {}}; }

    // --- writing the file's values ----------------------------------------------
    bool WriteFloats(int64_t pos, const float* v, size_t n) {
        QFile f(Bit());
        if (!f.open(QIODevice::ReadWrite) || !f.seek(pos)) return false;
        return f.write(reinterpret_cast<const char*>(v), qint64(n * 4)) == qint64(n * 4);
    }
    int64_t RecordAt(int scheme, int e) const {
        const ResultsFileInfo& i = File.Info();
        return i.Offsets.Element + i.ElementSetBytes() * (scheme - 1) + 1344 * int64_t(e - 1);
    }
    // The 144 stress (block 0), strain (1) values or 48 displacements (2) of
    // element e in a scheme.
    bool SetBlock(int scheme, int e, int block, const std::vector<float>& v) {
        const int64_t at = block == 0 ? 192 : block == 1 ? 768 : 0;
        return WriteFloats(RecordAt(scheme, e) + at, v.data(), v.size());
    }
    // Node values (6 a node, nodes 1..NN) and loads of a scheme.
    bool SetNodeValues(int scheme, const std::vector<float>& v) {
        const ResultsFileInfo& i = File.Info();
        return WriteFloats(i.Offsets.Displacement + i.NodeSetBytes() * (scheme - 1), v.data(), v.size());
    }
    bool SetLoads(int scheme, const std::vector<float>& v) {
        const ResultsFileInfo& i = File.Info();
        return WriteFloats(i.Offsets.Load + i.LoadSetBytes() * (scheme - 1), v.data(), v.size());
    }

    // --- reading the result back -----------------------------------------------
    QByteArray Bytes() const {
        QFile f(Bit());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// The record of element e of set k of a file read whole.
inline std::vector<float> RecordOf(const QString& bit, int k, int e) {
    LoadedResults r;
    ResultsProblem problem;
    if (!ReadBinaryResults(bit, r, problem)) return {};
    ResultsFile f;
    QString reason;
    if (!f.Open(r.Info, reason)) return {};
    std::vector<ElementResultRecord> out;
    if (!f.ReadElementRecords(k, e, 1, out)) return {};
    std::vector<float> v(out[0].Displacements.begin(), out[0].Displacements.end());
    v.insert(v.end(), out[0].Stresses.begin(), out[0].Stresses.end());
    v.insert(v.end(), out[0].Strains.begin(), out[0].Strains.end());
    return v;
}

inline QString Data(const char* name) {
    return QStringLiteral(KELTA_SOURCE_DIR "/data/") + QString::fromLatin1(name);
}

// A truss bar (TRUS-3D) of one scheme with a material entry naming a steel
// class and a section entry.
struct TrussFixture {
    CalculatorFixture f;
    MaterialCatalogue catalogue;
    explicit TrussFixture(std::vector<std::pair<int, std::string>> schemes = {{1, "G"}, {4, "Q"}}) {
        EXPECT_TRUE(catalogue.Load(Data("material-catalogue.txt")));
        EXPECT_TRUE(f.Build(1, 0, schemes, 1));
        Setup();
    }
    // The results file read again (as after new values were written), with
    // the model's part set up once more.
    bool Reload() {
        const bool ok = f.Load();
        Setup();
        return ok;
    }
    // kN and m, the bar's object with its material and section entries.
    void Setup() {
        ModelStore& s = f.Store;
        s.Units.ForceUnit = 1; // kN
        s.Units.LengthUnit = 2; // m
        RegisterEntry& m = s.Register.Entry(3);
        m.Group = 1;
        m.Kind = 1;
        m.Cells[1] = "210000000";
        m.Cells[7] = "S355";
        m.Cells[9] = " 8x 4"; // S355 of the structural steels
        RegisterEntry& sec = s.Register.Entry(5);
        sec.Group = 2;
        sec.Kind = 2;
        sec.Cells = {"HE200B", "0,00781", "", "", "", "5,7E-05", "2E-05"};
        const int o = s.AddObject(KindLine);
        s.Obj(o).Registers.Include(2);
        s.Obj(o).Registers.Include(4);
        s.Mesh(1).SourceObject = o;
    }
    void Nx(int scheme, float point1) {
        std::vector<float> v(144, 0.0f);
        v[0] = point1;
        v[18] = -point1;
        EXPECT_TRUE(f.SetBlock(scheme, 1, 0, v));
    }
};

} // namespace kelta::test
