#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <random>
#include <sys/stat.h>

#include "analysis/binary_results.h"
#include "core/model_store.h"
#include "wyn_builder.h"

namespace kelta {
namespace {

// Little-endian fields of the file, read here by the file's table alone.
struct Bytes {
    QByteArray d;
    int32_t I32(int64_t at) const {
        int32_t v;
        std::memcpy(&v, d.constData() + at, 4);
        return v;
    }
    int64_t I64(int64_t at) const {
        int64_t v;
        std::memcpy(&v, d.constData() + at, 8);
        return v;
    }
    float F32(int64_t at) const {
        float v;
        std::memcpy(&v, d.constData() + at, 4);
        return v;
    }
    uint8_t U8(int64_t at) const { return uint8_t(d[qsizetype(at)]); }
};

QByteArray ReadAllBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteText(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// A model whose objects 1 and 2 carry section and material entries.
void ModelWithTwoLines(ModelStore& m) {
    m.Settings.ModelLoaded = 1;
    for (int i = 1; i <= 2; ++i) {
        const int o = m.AddObject(KindLine);
        m.Obj(o).Section = uint8_t(10 + i);
        m.Obj(o).Material = uint8_t(20 + i);
    }
}

class BinaryResults : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString wyn() const { return dir.filePath("frame.WYN"); }
    QString bit() const { return dir.filePath("frame.BIT"); }
};

TEST_F(BinaryResults, ConversionWritesEveryBlockWhereTheLayoutSays) {
    test::WynBuilder b = test::SmallFrame();
    WriteText(wyn(), b.Text());
    ModelStore model;
    ModelWithTwoLines(model);
    LoadedResults loaded;
    ResultsProblem problem;
    ASSERT_TRUE(KonwertujWynDoBit(wyn(), bit(), model, loaded, problem)) << problem.En.toStdString();
    const Bytes f{ReadAllBytes(bit())};
    const int NN = 4, NE = 3, S = 2, NLS = 2, records = 6; // max(3, 4 + 2)
    // Header: run integers and reals, then the six offsets.
    EXPECT_FLOAT_EQ(f.F32(64 + 2 * 4), 1.5f);
    const int64_t head = 140 + 21341 + 196 + 1074 * records + 84 + 495 * 2 + 4 + 12 + 256 * 915 + 72;
    const int64_t nodeSet = 24 * (NN + 2);
    EXPECT_EQ(f.I64(92), head);              // accelerations
    EXPECT_EQ(f.I64(100), head);             // velocities
    EXPECT_EQ(f.I64(108), head);             // displacements
    EXPECT_EQ(f.I64(116), head + nodeSet * S);
    EXPECT_EQ(f.I64(124), f.I64(116) + 24 * NN * NLS);
    EXPECT_EQ(f.I64(132), f.I64(124) + 82 * S);
    EXPECT_EQ(f.d.size(), f.I64(132) + 1344 * NE * S);
    // Counters.
    const int64_t counters = 140 + 21341;
    EXPECT_EQ(f.I32(counters), NN);
    EXPECT_EQ(f.I32(counters + 16), NE);
    EXPECT_EQ(f.I32(counters + 24), NLS);
    EXPECT_EQ(f.I32(counters + 64), S);
    EXPECT_EQ(f.I32(counters + 68), 2); // groups
    // Mesh records: node 1 fixed in all six directions, node 2 free.
    auto rec = [&](int i) { return counters + 196 + int64_t(1074) * (i - 1); };
    const int64_t nodeRegisters = 24 + 4 + 4 + 4 + 4 + 5;
    EXPECT_EQ(f.U8(rec(1) + nodeRegisters), 0x7F); // {0, 1..6}
    EXPECT_EQ(f.U8(rec(2) + nodeRegisters), 0x01); // {0}
    const int64_t coordinates = nodeRegisters + 128 + 576 + 24;
    EXPECT_FLOAT_EQ(f.F32(rec(3) + coordinates), 4.0f);
    EXPECT_FLOAT_EQ(f.F32(rec(3) + coordinates + 8), 3.0f);
    // Node 2 carries the groups of both bars: 0, 1 and 2.
    const int64_t nodeGroups = nodeRegisters + 96;
    EXPECT_EQ(f.U8(rec(2) + nodeGroups), 0x07);
    // Element 2: type, words, nodes, source object and its entries.
    const int64_t type = coordinates + 12 + 24 + 192 + 24;
    EXPECT_EQ(f.I32(rec(2) + type), 2);
    EXPECT_EQ(f.I32(rec(2) + type + 8), 0x01000201);
    EXPECT_EQ(f.I32(rec(2) + type + 16), 2);
    EXPECT_EQ(f.I32(rec(2) + type + 20), 3);
    EXPECT_EQ(f.I32(rec(2) + 36), 2);              // source object
    EXPECT_EQ(f.U8(rec(2) + 40), 12);              // section of object 2
    EXPECT_EQ(f.U8(rec(2) + 41), 22);              // material of object 2
    EXPECT_EQ(f.U8(rec(2) + 42), 1);               // order: byte 3 of the word
    EXPECT_EQ(f.U8(rec(2) + 43), 0);               // byte 2 of the word
    const int64_t elementGroups = nodeRegisters + 64;
    EXPECT_EQ(f.U8(rec(2) + elementGroups), 0x05); // {0, 2}
    // The boundary spring with byte 1 = 3 leaves group 0.
    EXPECT_EQ(f.U8(rec(3) + elementGroups), 0x00);
    // Node sets with their minimum and maximum.
    const int64_t disp = f.I64(108);
    for (int k = 0; k < S; ++k)
        for (int n = 1; n <= NN; ++n)
            for (int d = 0; d < 6; ++d)
                ASSERT_FLOAT_EQ(f.F32(disp + nodeSet * k + 24 * (n - 1) + 4 * d), float(b.NodeValue(k, n, d)));
    EXPECT_FLOAT_EQ(f.F32(disp + nodeSet + 24 * NN + 4 * 2), float(b.NodeValue(1, 1, 2)));      // minimum
    EXPECT_FLOAT_EQ(f.F32(disp + nodeSet + 24 * (NN + 1) + 4 * 2), float(b.NodeValue(1, 4, 2))); // maximum
    // Loads and the scheme table.
    EXPECT_FLOAT_EQ(f.F32(f.I64(116) + 24 * NN + 24 * 2 + 4), -3.1f);
    const int64_t table = f.I64(124);
    EXPECT_EQ(f.U8(table), 1);
    EXPECT_EQ(QByteArray(f.d.constData() + table + 2, f.U8(table + 1)), QByteArray(" Ciezar wlasny"));
    EXPECT_EQ(f.U8(table + 82), 2);
    // Element records of set k at element offset + 1344 (k NE + e - 1).
    const int64_t el = f.I64(132);
    for (int k = 0; k < S; ++k) {
        const int64_t r = el + 1344 * (k * NE + 2 - 1);
        EXPECT_FLOAT_EQ(f.F32(r + 192 + 4 * (18 + 5)), float(b.PointValue(k, 2, 2, 5))); // Mz at point 2
        EXPECT_FLOAT_EQ(f.F32(r + 4 * 6), float(b.PointValue(k, 2, 2, 6)));             // Ux at point 2
    }
    // Component flags follow the types present.
    const int64_t flags = head - 72;
    EXPECT_EQ(f.I32(flags), 1);          // Nx
    EXPECT_EQ(f.I32(flags + 4 * 6), 0);  // sigma x
}

TEST_F(BinaryResults, MeshRecordCountIsTheLargerOfElementsAndNodesPlusTwo) {
    for (auto [nodes, elements, records] : {std::tuple{3, 5, 5}, std::tuple{10, 5, 12}}) {
        test::WynBuilder b;
        for (int i = 0; i < nodes; ++i) b.Nodes.push_back({double(i), 0, 0});
        for (int e = 1; e <= elements; ++e) b.Elements.push_back({e, 18, 0, 1, 0, {1, 2}});
        WriteText(wyn(), b.Text());
        ModelStore model;
        LoadedResults loaded;
        ResultsProblem problem;
        ASSERT_TRUE(KonwertujWynDoBit(wyn(), bit(), model, loaded, problem)) << problem.En.toStdString();
        const Bytes f{ReadAllBytes(bit())};
        EXPECT_EQ(f.I64(92), 140 + 21341 + 196 + 1074 * records + 84 + 4 + 12 + 256 * 915 + 72);
        EXPECT_EQ(loaded.Mesh.size(), size_t(records));
    }
}

TEST_F(BinaryResults, Type22SubElementsReadBackWithConsistentCounts) {
    test::WynBuilder b;
    b.Nodes = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    b.Elements = {{1, 22, 0, 1, 0, {1, 2, 3, 4}}};
    b.Sets = 2;
    b.Schemes = {{}};
    WriteText(wyn(), b.Text());
    ModelStore model;
    LoadedResults loaded, read;
    ResultsProblem problem;
    ASSERT_TRUE(KonwertujWynDoBit(wyn(), bit(), model, loaded, problem)) << problem.En.toStdString();
    EXPECT_EQ(loaded.Counters.NN, 40);
    EXPECT_EQ(loaded.Counters.NE, 9);
    ASSERT_TRUE(ReadBinaryResults(bit(), read, problem)) << problem.En.toStdString();
    EXPECT_EQ(read.Info.NN, 40);
    EXPECT_EQ(read.Info.NE, 9);
    EXPECT_EQ(read.Mesh.size(), 42u);
    // Sub-element 8 (element 9) takes the last four sub-nodes, placed where
    // the first set says.
    EXPECT_EQ(read.Mesh[8]->Type, 22);
    EXPECT_EQ(read.Mesh[8]->Nodes[0], 37);
    EXPECT_EQ(read.Mesh[8]->Nodes[3], 40);
    EXPECT_FLOAT_EQ(read.Mesh[39]->Coordinates.X, float(b.PointValue(0, 1, 36, 4)));
    // The element itself takes the four sub-nodes of its first block.
    EXPECT_EQ(read.Mesh[0]->Nodes[0], 5);
    // The sub-node values of each set sit in that set's displacements.
    ResultsFile file;
    QString reason;
    ASSERT_TRUE(file.Open(read.Info, reason));
    std::vector<float> v;
    ASSERT_TRUE(file.ReadNodeSet(NodeFamily::Displacements, 2, v));
    EXPECT_FLOAT_EQ(v[size_t(39) * 6 + 2], float(b.PointValue(1, 1, 36, 9)));
}

TEST_F(BinaryResults, ReadsBackWhatTheConversionWrote) {
    WriteText(wyn(), test::SmallFrame().Text());
    ModelStore model;
    ModelWithTwoLines(model);
    LoadedResults converted, read;
    ResultsProblem problem;
    ASSERT_TRUE(KonwertujWynDoBit(wyn(), bit(), model, converted, problem));
    ASSERT_TRUE(ReadBinaryResults(bit(), read, problem)) << problem.En.toStdString();
    const ResultsFileInfo &a = converted.Info, &r = read.Info;
    EXPECT_EQ(r.NN, a.NN);
    EXPECT_EQ(r.NE, a.NE);
    EXPECT_EQ(r.Sets, a.Sets);
    EXPECT_EQ(r.LoadSets, a.LoadSets);
    EXPECT_EQ(r.SetNames, a.SetNames);
    EXPECT_EQ(r.SetCategories, a.SetCategories);
    EXPECT_EQ(r.ComponentFlags, a.ComponentFlags);
    EXPECT_EQ(r.Offsets.Element, a.Offsets.Element);
    ASSERT_EQ(read.Objects.size(), 2u);
    EXPECT_EQ(read.Objects[1]->Material, 22);
    EXPECT_EQ(read.Mesh[1]->Nodes[1], 3);
    EXPECT_EQ(read.Mesh[0]->NodeRegisters, converted.Mesh[0]->NodeRegisters);
    EXPECT_EQ(read.GroupNames, (std::vector<QString>{"Slupy", "Rygle"}));

    // The open file reads node sets, loads and element records at their places.
    ResultsFile open;
    QString reason;
    ASSERT_TRUE(open.Open(read.Info, reason));
    std::vector<float> v;
    EXPECT_TRUE(open.ReadNodeSet(NodeFamily::Displacements, 2, v));
    EXPECT_FLOAT_EQ(v[6 * 2 + 1], float(test::SmallFrame().NodeValue(1, 3, 1)));
    EXPECT_FALSE(open.ReadNodeSet(NodeFamily::Accelerations, 1, v));
    EXPECT_EQ(v, std::vector<float>(6 * 6, 0.0f));
    EXPECT_FALSE(open.ReadLoadSet(3, v));
    std::vector<ElementResultRecord> recs;
    ASSERT_TRUE(open.ReadElementRecords(2, 1, 3, recs));
    EXPECT_FLOAT_EQ(recs[0].Stress(1, 1), float(test::SmallFrame().PointValue(1, 1, 1, 0)));

    // A link planted at the results name in place of the file, naming a file
    // that is not there: opening it creates nothing where the link points.
    ASSERT_TRUE(QFile::remove(bit()));
    const QString elsewhere = dir.filePath("elsewhere/victim.txt");
    ASSERT_TRUE(QDir(dir.path()).mkdir("elsewhere"));
    ASSERT_TRUE(QFile::link(elsewhere, bit()));
    ResultsFile planted;
    EXPECT_FALSE(planted.Open(read.Info, reason));
    EXPECT_FALSE(QFile::exists(elsewhere));
}

TEST_F(BinaryResults, ARefusedConversionLeavesTheOldFileAsItWas) {
    WriteText(wyn(), test::SmallFrame().Text());
    ModelStore model;
    LoadedResults loaded;
    ResultsProblem problem;
    ASSERT_TRUE(KonwertujWynDoBit(wyn(), bit(), model, loaded, problem));
    const QByteArray before = ReadAllBytes(bit());
    QByteArray bad = test::SmallFrame().Text();
    bad.replace(" 4.0000000E+00", "          xxxx");
    WriteText(wyn(), bad);
    EXPECT_FALSE(KonwertujWynDoBit(wyn(), bit(), model, loaded, problem));
    EXPECT_EQ(problem.What, ResultsProblem::DamagedText);
    EXPECT_TRUE(problem.Pl.startsWith("wiersz "));
    EXPECT_EQ(ReadAllBytes(bit()), before);
    EXPECT_TRUE(loaded.Mesh.empty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary file left
    // Another format number is named.
    test::WynBuilder two = test::SmallFrame();
    two.Format = 2;
    WriteText(wyn(), two.Text());
    EXPECT_FALSE(KonwertujWynDoBit(wyn(), bit(), model, loaded, problem));
    EXPECT_EQ(problem.What, ResultsProblem::UnsupportedFormat);
    EXPECT_EQ(problem.En, "Unsupported results file format: 2");
    EXPECT_EQ(ReadAllBytes(bit()), before);
}

TEST_F(BinaryResults, DamagedBinaryFilesAreReadOrRefusedNeverMisread) {
    WriteText(wyn(), test::SmallFrame().Text());
    ModelStore model;
    LoadedResults loaded;
    ResultsProblem problem;
    ASSERT_TRUE(KonwertujWynDoBit(wyn(), bit(), model, loaded, problem));
    const QByteArray good = ReadAllBytes(bit());
    const QString damaged = dir.filePath("damaged.BIT");
    std::mt19937 rng(7);
    int refused = 0;
    for (int i = 0; i < 1500; ++i) {
        QByteArray t = good;
        if (i % 3 == 0) {
            t.truncate(qsizetype(rng() % size_t(good.size())));
        } else {
            // Flips in the head, where the counts and offsets are.
            const size_t span = i % 2 ? 21677 + 1074 * 6 : size_t(good.size());
            for (int k = 0; k <= i % 5; ++k) t[qsizetype(rng() % span)] = char(rng() % 256);
        }
        WriteText(damaged, t);
        LoadedResults r;
        if (!ReadBinaryResults(damaged, r, problem)) {
            ++refused;
            EXPECT_EQ(problem.What, ResultsProblem::DamagedBinary);
            EXPECT_TRUE(r.Mesh.empty());
        } else {
            // What is accepted fits the file.
            EXPECT_EQ(QFileInfo(damaged).size(), r.Info.Offsets.Element + int64_t(1344) * r.Info.NE * r.Info.Sets);
        }
    }
    EXPECT_GT(refused, 500);
}

// Every section offset of the head set far outside the file (the most
// negative and positive values, one before the head, one past the end): the
// file is refused, and no difference of two offsets is taken before they are
// known to lie within it.
TEST_F(BinaryResults, SectionOffsetsOutsideTheFileAreRefused) {
    WriteText(wyn(), test::SmallFrame().Text());
    ModelStore model;
    LoadedResults loaded;
    ResultsProblem problem;
    ASSERT_TRUE(KonwertujWynDoBit(wyn(), bit(), model, loaded, problem));
    const QByteArray good = ReadAllBytes(bit());
    const QString damaged = dir.filePath("damaged.BIT");
    const int64_t head = loaded.Info.Offsets.Acceleration;
    for (int k = 0; k < 6; ++k)
        for (const int64_t v : {INT64_MIN, INT64_MAX, head - 1, int64_t(good.size()) + 1}) {
            SCOPED_TRACE(testing::Message() << "offset " << k << " = " << v);
            QByteArray t = good;
            std::memcpy(t.data() + 92 + 8 * k, &v, 8);
            WriteText(damaged, t);
            LoadedResults r;
            EXPECT_FALSE(ReadBinaryResults(damaged, r, problem));
            EXPECT_EQ(problem.What, ResultsProblem::DamagedBinary);
        }
}

// A path that is no regular file (a pipe, a device, a folder) is refused at
// once by the conversion and by the reader, with the path named; nothing
// waits on a pipe.
TEST_F(BinaryResults, ResultsThatAreNoRegularFileAreRefusedAtOnce) {
    const QString pipe = dir.filePath("pipe.WYN"), pipeBit = dir.filePath("pipe.BIT");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipeBit).constData(), 0600), 0);
    ModelStore model;
    for (const QString& path : {pipe, QStringLiteral("/dev/zero"), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        LoadedResults loaded;
        ResultsProblem problem;
        EXPECT_FALSE(KonwertujWynDoBit(path, bit(), model, loaded, problem));
        EXPECT_EQ(problem.What, ResultsProblem::File);
        EXPECT_TRUE(problem.En.contains(path)) << problem.En.toStdString();
        EXPECT_FALSE(QFile::exists(bit()));
    }
    for (const QString& path : {pipeBit, QStringLiteral("/dev/zero"), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        LoadedResults loaded;
        ResultsProblem problem;
        EXPECT_FALSE(ReadBinaryResults(path, loaded, problem));
        EXPECT_EQ(problem.What, ResultsProblem::DamagedBinary);
        EXPECT_TRUE(problem.En.contains(path)) << problem.En.toStdString();
    }
}

// The peak of the process's resident memory, in kilobytes.
long long PeakResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// A large text is gone through in windows: converting a results file with
// 192 MB of blank lines before its end raises the peak resident memory by a
// bounded amount, far below the file's size; and a sparse file of 8 GB whose
// second line never ends is refused after a bounded read.
TEST_F(BinaryResults, LargeResultsTextIsReadInBoundedMemory) {
    QByteArray text = test::SmallFrame().Text();
    const qsizetype end = text.lastIndexOf("%%%%");
    ASSERT_GT(end, 0);
    {
        QFile f(wyn());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.left(end));
        const QByteArray line = QByteArray(1023, ' ') + '\n';
        const QByteArray blanks = line.repeated(64 << 10); // 64 MB
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(f.write(blanks), blanks.size());
        f.write(text.mid(end));
    }
    ModelStore model;
    LoadedResults loaded;
    ResultsProblem problem;
    const long long before = PeakResidentKb();
    ASSERT_GT(before, 0);
    EXPECT_TRUE(KonwertujWynDoBit(wyn(), bit(), model, loaded, problem)) << problem.En.toStdString();
    EXPECT_LT(PeakResidentKb() - before, 96 * 1024);

    const QString sparse = dir.filePath("sparse.WYN");
    {
        QFile f(sparse);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1\n");
        ASSERT_TRUE(f.resize(int64_t(8) << 30));
    }
    EXPECT_FALSE(KonwertujWynDoBit(sparse, dir.filePath("sparse.BIT"), model, loaded, problem));
    EXPECT_EQ(problem.What, ResultsProblem::DamagedText);
    EXPECT_TRUE(problem.En.contains("line 2")) << problem.En.toStdString();
    EXPECT_LT(PeakResidentKb() - before, 96 * 1024);
}

TEST_F(BinaryResults, AStoredSetCountOfZeroReadsAsTheLoadSchemes) {
    WriteText(wyn(), test::SmallFrame().Text());
    ModelStore model;
    LoadedResults loaded;
    ResultsProblem problem;
    ASSERT_TRUE(KonwertujWynDoBit(wyn(), bit(), model, loaded, problem));
    QFile f(bit());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(140 + 21341 + 64));
    const int32_t zero = 0;
    f.write(reinterpret_cast<const char*>(&zero), 4);
    f.close();
    LoadedResults read;
    ASSERT_TRUE(ReadBinaryResults(bit(), read, problem)) << problem.En.toStdString();
    EXPECT_EQ(read.Info.Sets, 2);
}

TEST_F(BinaryResults, RewriteAppendsExactlyOneSchemeAndKeepsTheFileOnFailure) {
    WriteText(wyn(), test::SmallFrame().Text());
    ModelStore store;
    LoadedResults loaded;
    ResultsProblem problem;
    ASSERT_TRUE(KonwertujWynDoBit(wyn(), bit(), store, loaded, problem));
    ApplyLoadedResults(store, std::move(loaded));
    ResultsFile file;
    QString reason;
    LoadedResults again;
    ASSERT_TRUE(ReadBinaryResults(bit(), again, problem));
    ASSERT_TRUE(file.Open(again.Info, reason));
    const qint64 size0 = QFileInfo(bit()).size();

    // Without append: the same size.
    ASSERT_TRUE(DopiszSchematDoBin(store, file, false, problem)) << problem.En.toStdString();
    EXPECT_EQ(QFileInfo(bit()).size(), size0);
    const BitOffsets o0 = file.Info().Offsets;

    // Append: the new scheme's element records are at the end already.
    {
        QFile f(bit());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray(1344 * 3, '\0'));
    }
    store.Mesh(2).ShownResults = {1, 2, 3, 4, 5, 6};
    file.Info().SetNames.push_back("Kombinacja");
    file.Info().SetCategories.push_back(0);
    ASSERT_TRUE(DopiszSchematDoBin(store, file, true, problem)) << problem.En.toStdString();
    const ResultsFileInfo& i = file.Info();
    EXPECT_EQ(i.Sets, 3);
    EXPECT_EQ(i.LoadSets, 3);
    EXPECT_EQ(i.Offsets.Load - i.Offsets.Displacement, (o0.Load - o0.Displacement) + 24 * (4 + 2));
    EXPECT_EQ(i.Offsets.Scheme - i.Offsets.Load, (o0.Scheme - o0.Load) + 24 * 4);
    EXPECT_EQ(i.Offsets.Element - i.Offsets.Scheme, (o0.Element - o0.Scheme) + 82);
    EXPECT_EQ(i.Offsets.Velocity - i.Offsets.Acceleration, o0.Velocity - o0.Acceleration);
    EXPECT_EQ(QFileInfo(bit()).size(), size0 + 1344 * 3 + 24 * 6 + 24 * 4 + 82);
    std::vector<float> v;
    ASSERT_TRUE(file.ReadNodeSet(NodeFamily::Displacements, 3, v));
    EXPECT_FLOAT_EQ(v[6 + 5], 6.0f);
    LoadedResults reread;
    ASSERT_TRUE(ReadBinaryResults(bit(), reread, problem)) << problem.En.toStdString();
    EXPECT_EQ(reread.Info.SetNames.back(), "Kombinacja");

    // A folder that cannot be written: the old file stays open and whole.
    const QByteArray before = ReadAllBytes(bit());
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool writable = QFile(dir.filePath("probe")).open(QIODevice::WriteOnly);
    if (!writable) {
        EXPECT_FALSE(DopiszSchematDoBin(store, file, false, problem));
        EXPECT_EQ(problem.What, ResultsProblem::File);
        EXPECT_TRUE(problem.En.contains(bit()));
        EXPECT_TRUE(file.IsOpen());
        EXPECT_TRUE(file.ReadNodeSet(NodeFamily::Displacements, 3, v));
    }
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(ReadAllBytes(bit()), before);
}

} // namespace
} // namespace kelta
