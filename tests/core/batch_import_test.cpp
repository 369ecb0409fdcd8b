#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <set>

#include "core/batch_import.h"
#include "core/model_store.h"

using namespace kelta;

namespace {

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Stands in for the converter: runs a given action at start.
class FakeRunner : public ConverterRunner {
  public:
    std::function<void(const QString& folder)> OnStart;
    QStringList Arguments;
    bool StaysRunning = false;
    bool Stopped = false;
    bool StatusExistedAtStart = false;

    bool Start(const QString&, const QStringList& arguments, const QString& folder,
               const std::vector<std::pair<QString, QString>>&, QString*) override {
        Arguments = arguments;
        StatusExistedAtStart = QFile::exists(QDir(folder).filePath(StatusFileName));
        if (OnStart) OnStart(folder);
        return true;
    }
    bool Running() override { return StaysRunning && !Stopped; }
    void Stop() override { Stopped = true; }
};

struct ImportFixture : ::testing::Test {
    QTemporaryDir programDir, work;
    BatchImportOptions options;
    QString batch;

    void SetUp() override {
        const QString converter = ConverterPath(programDir.path());
        Write(converter, "#!/bin/sh\n");
        QFile::setPermissions(converter, QFile::permissions(converter) | QFile::ExeOwner);
        options.ProgramFolder = programDir.path();
        options.Language = 1;
        options.TimeoutMs = 300;
        batch = QDir(work.path()).filePath("frame.dan");
        Write(batch, "POINT 1 0 0 0\n");
    }
};

} // namespace

TEST(BatchImport, ConverterArgumentsKeepBlanksInOneArgument) {
    EXPECT_EQ(ConverterArguments("/home/eng/my models/frame.dan"),
              QStringList({"-g", "-m", "Noname1.klt", "/home/eng/my models/frame.ZIV"}));
    EXPECT_EQ(ConverterInputName("/d/a.b.dan"), "/d/a.b.ZIV");
    EXPECT_EQ(ConverterInputName("/d/frame"), "/d/frame.ZIV");
}

TEST(BatchImport, PointsMakeTheExtentButCentresDoNot) {
    QString error;
    const auto m = ParseTextModel("3 0\n1 0 1.0 2.0 3.0\n1 0 -1 0 0.5\n1 0 4 -2 1E+0000\n", 1, &error);
    ASSERT_TRUE(m) << error.toStdString();
    ModelStore s;
    s.Settings.SetMergePrecision(0.01f);
    ApplyTextModel(s, *m, 1000);
    EXPECT_EQ(s.Header.N, 3);
    // Each point widens the box with the merge margin beyond it.
    const float t = 0.01f;
    EXPECT_EQ(s.Header.ExtentMin, TPoint3D(-1 - t, -2 - t, 0.5f - t));
    EXPECT_EQ(s.Header.ExtentMax, TPoint3D(4 + t, 2 + t, 3 + t));
    EXPECT_EQ(s.Obj(3).Point, TPoint3D(4, -2, 1));
    EXPECT_EQ(s.Obj(1).Groups, SetofByte{0});
    EXPECT_EQ(s.MeshErrorFlag, -1);
    EXPECT_FLOAT_EQ(s.Header.FittedScale,
                    float(0.8 * 1000 / std::sqrt(5.02 * 5.02 + 4.02 * 4.02 + 2.52 * 2.52)));
    EXPECT_FLOAT_EQ(s.Header.Scale, s.Header.FittedScale);

    const auto withLine = ParseTextModel("1 2\n1 0 0 0 0\n1 0 1 0 0\n2 2 1 2 100 100 100\n", 1, &error);
    ASSERT_TRUE(withLine) << error.toStdString();
    ApplyTextModel(s, *withLine, 1000);
    EXPECT_EQ(s.Header.N, 3);
    EXPECT_EQ(s.Header.SpareCounter, 1);
    EXPECT_EQ(s.Header.SchemeCount, 2);
    EXPECT_EQ(s.Header.ExtentMax, TPoint3D(1 + t, t, t));
    EXPECT_EQ(s.Obj(3).Kind, KindLine);
    EXPECT_EQ(s.Obj(3).Len(1), 2);
    EXPECT_EQ(s.Obj(3).Ref(1, 2), 2);
    // The centre read is replaced by the line's own.
    EXPECT_EQ(s.Obj(3).Point, TPoint3D(0.5f, 0, 0));
}

// The model read is 2D when its points lie in one plane parallel to XY
// (the plane a 2D model computes in), 3D otherwise, whatever it was before.
TEST(BatchImport, TheModelIsTwoOrThreeDimensionalAsItsPointsLie) {
    struct Case {
        const char* name;
        const char* text;
        uint8_t before, model3D;
    };
    const Case cases[] = {
        {"flat at Z = 0", "3 0\n1 0 0 0 0\n1 0 4 0 0\n1 0 4 3 0\n", 1, 0},
        {"flat at Z = 3.5", "2 0\n1 0 0 0 3.5\n1 0 4 3 3.5\n", 1, 0},
        {"within the merge precision", "2 0\n1 0 0 0 0\n1 0 4 3 0.0005\n", 1, 0},
        {"a column", "2 0\n1 0 0 0 0\n1 0 0 0 3.5\n", 0, 1},
        {"a frame in XZ", "3 0\n1 0 0 0 0\n1 0 6 0 3.5\n1 0 6 0 0\n", 0, 1},
        {"no points: as it was", "0 0\n", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const auto m = ParseTextModel(c.text, 1, &error);
        ASSERT_TRUE(m) << error.toStdString();
        ModelStore s;
        s.Units.Model3D = c.before;
        ApplyTextModel(s, *m, 1000);
        EXPECT_EQ(s.Units.Model3D, c.model3D);
    }
}

// A square 1-2-3-4 with an apex 5 above it: lines 6..9 round the square (the
// last drawn backwards), 10..12 up to the apex, and a surface on the square's
// lines given out of order.
const char* const Pyramid = "13 0\n"
                            "1 0 0 0 0\n1 0 2 0 0\n1 0 2 2 0\n1 0 0 2 0\n1 0 1 1 2\n"
                            "2 2 1 2 0 0 0\n2 2 2 3 0 0 0\n2 2 3 4 0 0 0\n2 2 1 4 0 0 0\n"
                            "2 2 1 5 0 0 0\n2 2 2 5 0 0 0\n2 2 3 5 0 0 0\n"
                            "3 4 6 8 9 7 0 0 0\n"; // lines 6, 8, 9, 7: chained 6 7 8 9

TEST(BatchImport, ObjectsAreLaidOutAsTheEntryWindowsMakeThem) {
    QString error;
    const auto m = ParseTextModel(Pyramid, 1, &error);
    ASSERT_TRUE(m) << error.toStdString();
    ModelStore s;
    ApplyTextModel(s, *m, 1000);
    for (int i = 6; i <= 12; ++i) {
        const ModelObject& l = s.Obj(i);
        EXPECT_EQ(l.Len(1), 2) << i;
        EXPECT_EQ(l.Len(2), 1) << i;
        EXPECT_EQ(l.Ref(2, 1), i) << i;
        EXPECT_EQ(l.Divisions, 1) << i; // no model loaded: no automatic division
    }
    EXPECT_EQ(s.Obj(7).Point, TPoint3D(2, 1, 0));
    const ModelObject& f = s.Obj(13);
    ASSERT_EQ(f.Len(1), 4);
    ASSERT_EQ(f.Len(2), 4);
    EXPECT_EQ(std::vector<int32_t>(f.Lists[0].begin(), f.Lists[0].begin() + 4),
              (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<int32_t>(f.Lists[1].begin(), f.Lists[1].begin() + 4),
              (std::vector<int32_t>{6, 7, 8, 9}));
    EXPECT_EQ(f.Len(3), 1);
    EXPECT_EQ(f.Ref(3, 1), 13);
    EXPECT_EQ(f.Len(4), 0);
    EXPECT_EQ(f.Point, TPoint3D(1, 1, 0));

    // With a model loaded the lines get the automatic division.
    ModelStore loaded;
    loaded.Settings.ModelLoaded = 1;
    loaded.Settings.MaxElementSize = 0.5f;
    ApplyTextModel(loaded, *m, 1000);
    EXPECT_EQ(loaded.Obj(6).Divisions, 4);
}

TEST(BatchImport, SolidsAreLaidOutFromTheirFaces) {
    // A tetrahedron 1..4; its faces given in the order F4, F3, F1, F2 of the
    // solid window's numbering.
    const char* text = "15 0\n"
                       "1 0 0 0 0\n1 0 1 0 0\n1 0 0 1 0\n1 0 0 0 1\n"
                       "2 2 1 2 0 0 0\n2 2 2 3 0 0 0\n2 2 3 1 0 0 0\n2 2 1 4 0 0 0\n2 2 2 4 0 0 0\n"
                       "2 2 3 4 0 0 0\n"
                       "3 3 5 6 7 0 0 0\n3 3 5 9 8 0 0 0\n3 3 6 10 9 0 0 0\n3 3 7 8 10 0 0 0\n"
                       "4 4 14 13 11 12 9 9 9\n";
    QString error;
    const auto m = ParseTextModel(text, 1, &error);
    ASSERT_TRUE(m) << error.toStdString();
    ModelStore s;
    ApplyTextModel(s, *m, 1000);
    const ModelObject& b = s.Obj(15);
    ASSERT_EQ(b.Len(1), 4);
    ASSERT_EQ(b.Len(2), 6);
    ASSERT_EQ(b.Len(3), 4);
    EXPECT_EQ(b.Len(4), 1);
    EXPECT_EQ(b.Ref(4, 1), 15);
    // The first face given is the base; the apex lies on its positive side.
    EXPECT_EQ(b.Ref(3, 1), 14);
    std::set<int32_t> points(b.Lists[0].begin(), b.Lists[0].begin() + 4);
    EXPECT_EQ(points, (std::set<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(b.Ref(1, 4), 2); // the point off face 14 (points 3, 1, 4)
    EXPECT_EQ(b.Point, TPoint3D(0.25f, 0.25f, 0.25f));
}

// Arcs (start, end, centre) and multilines (two or more lines in a chain)
// are model lines as much as straight ones; a surface may have them as sides.
TEST(BatchImport, ArcsAndMultilinesAreRead) {
    const char* text = "8 0\n"
                       "1 0 0 0 0\n1 0 1 0 0\n1 0 0 1 0\n" // O, A, B
                       "2 2 1 2 0 0 0\n"                   // 4: O-A
                       "2 3 2 3 1 0 0 0\n"                 // 5: the quarter arc A-B about O
                       "2 2 3 1 0 0 0\n"                   // 6: B-O
                       "3 3 4 5 6 0 0 0\n"                 // 7: the quarter disc
                       "2 2 6 4 0 0 0\n";                  // 8: the multiline B-O-A
    QString error;
    const auto m = ParseTextModel(text, 1, &error);
    ASSERT_TRUE(m) << error.toStdString();
    ModelStore s;
    s.Settings.ModelLoaded = 1;
    s.Settings.MaxElementSize = 0.2f;
    ApplyTextModel(s, *m, 1000);
    auto list = [&](int i, int l) {
        const ModelObject& o = s.Obj(i);
        return std::vector<int32_t>(o.Lists[size_t(l - 1)].begin(),
                                    o.Lists[size_t(l - 1)].begin() + o.Len(l));
    };
    EXPECT_EQ(list(5, 1), (std::vector<int32_t>{2, 3, 1}));
    EXPECT_EQ(list(5, 2), (std::vector<int32_t>{5}));
    EXPECT_EQ(s.Obj(5).Divisions, 7); // Trunc(pi/2 / 0.2)
    // Half way along the seven chords: the middle of the fourth chord, at
    // cos(pi/28) of the radius on the bisector.
    const float h = float(std::sqrt(0.5) * std::cos(3.14159265358979 / 28));
    EXPECT_NEAR(s.Obj(5).Point.X, h, 1e-4);
    EXPECT_NEAR(s.Obj(5).Point.Y, h, 1e-4);
    EXPECT_EQ(list(7, 1), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(list(7, 2), (std::vector<int32_t>{4, 5, 6}));
    EXPECT_EQ(list(8, 1), (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(list(8, 2), (std::vector<int32_t>{6, 4}));
    EXPECT_EQ(s.Obj(8).Point, TPoint3D(0, 0, 0)); // half way along B-O-A
}

TEST(BatchImport, ObjectsThatDoNotFitAreRefused) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"3 0\n1 0 0 0 0\n1 0 1 0 0\n2 2 1 1 0 0 0\n", "object 3: a line must join"},
        {"3 0\n1 0 0 0 0\n2 2 1 3 0 0 0\n2 2 1 2 0 0 0\n", "object 2: a line must join"},
        {"2 0\n1 0 0 0 0\n2 1 1 0 0 0\n", "object 2: a line must join"},
        {"4 0\n1 0 0 0 0\n1 0 1 0 0\n1 0 0 1 0\n2 3 1 2 1 0 0 0\n", "object 4: a line must join"},
        {"5 0\n1 0 0 0 0\n1 0 1 0 0\n1 0 0 1 0\n1 0 1 1 0\n2 4 1 2 3 4 0 0 0\n",
         "object 5: a line must join"},
        // Members that do not chain, a multiline of one line, a multiline as a member.
        {"7 0\n1 0 0 0 0\n1 0 1 0 0\n1 0 0 1 0\n1 0 1 1 0\n2 2 1 2 0 0 0\n2 2 3 4 0 0 0\n"
         "2 2 5 6 0 0 0\n",
         "object 7: a line must join"},
        {"4 0\n1 0 0 0 0\n1 0 1 0 0\n2 2 1 2 0 0 0\n2 1 3 0 0 0\n", "object 4: a line must join"},
        {"7 0\n1 0 0 0 0\n1 0 1 0 0\n1 0 2 0 0\n2 2 1 2 0 0 0\n2 2 2 3 0 0 0\n2 2 4 5 0 0 0\n"
         "2 2 6 4 0 0 0\n",
         "object 7: a line must join"},
        {"3 0\n1 0 0 0 0\n1 0 1 0 0\n2 2 1 3 0 0 0\n", "object 3: a line must join"},
        {"9 0\n1 0 0 0 0\n1 0 1 0 0\n1 0 1 1 0\n1 0 0 1 0\n2 2 1 2 0 0 0\n2 2 2 3 0 0 0\n"
         "2 2 3 4 0 0 0\n3 3 5 6 7 0 0 0\n3 3 5 6 1 0 0 0\n",
         "object 8: the lines of the surface do not form a closed outline"},
        {"9 0\n1 0 0 0 0\n1 0 1 0 0\n1 0 1 1 0\n1 0 0 1 0\n2 2 1 2 0 0 0\n2 2 2 3 0 0 0\n"
         "2 2 3 1 0 0 0\n3 3 5 6 7 0 0 0\n4 4 8 8 8 8 0 0 0\n",
         "object 9: the faces of the solid do not close a body"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(ParseTextModel(c.text, 1, &error)) << c.text;
        EXPECT_TRUE(error.contains(c.message)) << error.toStdString();
    }
    QString error;
    ParseTextModel(cases[0].text, 0, &error);
    EXPECT_TRUE(error.contains(QString::fromUtf8("linia musi łączyć"))) << error.toStdString();
}

TEST(BatchImport, ImportReplacesTheObjectsAndMeshButKeepsRegisterGroupsAndHistory) {
    ModelStore s;
    for (int i = 1; i <= 5; ++i) {
        ModelObject& o = s.Obj(s.AddObject(KindLine));
        o.Section = 7;
        o.Material = 3;
    }
    s.Register.Count = 2;
    s.Register.Entry(1).Cells[0] = "IPE 200";
    s.Counters.GroupCount = 1;
    s.Register.GroupName(1) = "Frame";
    s.Undo.Take(s, 0);
    s.Undo.Take(s, 0);
    s.NewMesh(1, true);
    s.Counters.NN = 1;
    s.Settings.MeshStale = 0;
    s.Settings.MeshView = 1;
    s.Settings.ModelView = 0;
    s.ResultsLoaded = 1;

    QString error;
    const auto m = ParseTextModel("1 0 1 0 5 5 5", 0, &error);
    ASSERT_TRUE(m);
    ApplyTextModel(s, *m, 1000);
    // One point: the box is its merge margin on every side.
    const double t = s.Settings.MergePrecision;
    const double fit = 0.8 * 1000 / (2 * t * std::sqrt(3.0));
    EXPECT_NEAR(s.Header.FittedScale, fit, fit * 1e-3); // the box's corners are floats
    // Without a margin the box has no size, and it is never divided by.
    {
        ModelStore z;
        z.Settings.SetMergePrecision(0);
        ApplyTextModel(z, *m, 1000);
        EXPECT_FLOAT_EQ(z.Header.FittedScale, 1.0f);
    }
    EXPECT_EQ(s.Header.N, 1);
    // A reused record keeps nothing of the old model's object.
    EXPECT_EQ(s.Obj(1).Section, 0);
    EXPECT_EQ(s.Obj(1).Material, 0);
    EXPECT_GE(s.Header.ObjectCapacity, 1);
    // The user's register, groups and history stay; no snapshot is taken.
    EXPECT_EQ(s.Register.Count, 2);
    EXPECT_EQ(s.Register.Entry(1).Cells[0], "IPE 200");
    EXPECT_EQ(s.Counters.GroupCount, 1);
    EXPECT_EQ(s.Register.GroupName(1), "Frame");
    EXPECT_EQ(s.Undo.Position(), 2);
    // The old mesh is gone and the model, not the mesh, is shown.
    EXPECT_EQ(s.Counters.NN, 0);
    EXPECT_FALSE(s.HasMeshRecord(1));
    EXPECT_EQ(s.Settings.MeshStale, 1);
    EXPECT_EQ(s.Settings.MeshView, 0);
    EXPECT_EQ(s.Settings.ModelView, 1);
    EXPECT_EQ(s.ResultsLoaded, 0);
}

TEST(BatchImport, DamagedTextModelsAreRefused) {
    const char* cases[] = {
        "",                              // no counts
        "-1 0",                          // negative count
        "2 0\n1 0 0 0 0\n",              // an object short
        "1 0\n5 0 0 0 0\n",              // unknown kind
        "1 0\n2 26 0 0 0\n",             // list too long
        "2 0\n1 0 0 0 0\n2 1 3 0 0 0\n", // reference outside the model
        "1 0\n1 0 0 0 x\n",              // not a number
        "1 0\n1 0 0 0 1e999\n",          // out of range
        "1 0\n1 0 0 0 0\n7\n",           // data after the last object
        "1 0\n1 0 0,5 0 0\n",            // decimal comma is not the file's form
    };
    for (const char* text : cases) {
        QString error;
        EXPECT_FALSE(ParseTextModel(text, 1, &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
    }
    QString error;
    ParseTextModel("1 0\n9 0 0 0 0\n", 0, &error);
    EXPECT_TRUE(error.contains(QString::fromUtf8("nieznany rodzaj 9")));
    EXPECT_FALSE(LooksLikeText(QByteArray("KLT\0\1\2", 6)));
    EXPECT_TRUE(LooksLikeText("1 0\r\n1 0 0 0 0\n"));
}

TEST_F(ImportFixture, SuccessReadsTheTextModelAndDeletesTheStaleStatus) {
    Write(QDir(work.path()).filePath(StatusFileName), "1\nold run\n");
    FakeRunner runner;
    runner.OnStart = [](const QString& folder) {
        Write(QDir(folder).filePath(TextModelName), "2 0\n1 0 0 0 0\n1 0 2 0 0\n");
        Write(QDir(folder).filePath(StatusFileName), "-1\nOK\n");
    };
    ModelStore s;
    const BatchImportResult r = ImportBatchFile(s, batch, options, runner);
    EXPECT_FALSE(runner.StatusExistedAtStart);
    ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    EXPECT_EQ(runner.Arguments.value(3), QDir(work.path()).filePath("frame.ZIV"));
    EXPECT_EQ(r.InputName, QDir(work.path()).filePath("frame.ZIV"));
    EXPECT_EQ(s.Header.N, 2);
    EXPECT_EQ(s.MeshErrorFlag, -1);
    EXPECT_FALSE(QFile::exists(QDir(work.path()).filePath(StatusFileName)));
}

TEST_F(ImportFixture, ConverterFailureKeepsTheModelAndShowsItsOutput) {
    FakeRunner runner;
    runner.OnStart = [](const QString& folder) {
        Write(QDir(folder).filePath(TextModelName), "listing of the converter\n");
        Write(QDir(folder).filePath(StatusFileName), "1\nframe.dan, line 3: unknown keyword \"PONT\"\n");
    };
    ModelStore s;
    s.AddObject(KindPoint);
    const BatchImportResult r = ImportBatchFile(s, batch, options, runner);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, "frame.dan, line 3: unknown keyword \"PONT\"");
    EXPECT_TRUE(r.ShowOutput);
    EXPECT_EQ(s.Header.N, 1);
    EXPECT_EQ(s.MeshErrorFlag, 1);
}

TEST_F(ImportFixture, ConverterThatNeverAnswersIsStoppedAndReported) {
    FakeRunner runner;
    runner.StaysRunning = true;
    ModelStore s;
    s.AddObject(KindPoint);
    BatchImportResult r = ImportBatchFile(s, batch, options, runner);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(runner.Stopped);
    EXPECT_TRUE(r.Message.contains("no result")) << r.Message.toStdString();
    EXPECT_FALSE(r.ShowOutput); // nothing was written to show
    EXPECT_EQ(s.Header.N, 1);
    EXPECT_EQ(s.MeshErrorFlag, 0);

    // What the converter wrote before it was stopped is shown like any
    // other failure's output.
    FakeRunner stuck;
    stuck.StaysRunning = true;
    stuck.OnStart = [](const QString& folder) {
        Write(QDir(folder).filePath(TextModelName), "converting frame.dan\n");
    };
    r = ImportBatchFile(s, batch, options, stuck);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.ShowOutput);
    EXPECT_EQ(r.TextModelPath, QDir(work.path()).filePath(TextModelName));
    EXPECT_EQ(s.Header.N, 1);

    FakeRunner ended; // ends at once without a status file: no waiting for the limit
    options.TimeoutMs = 60000;
    EXPECT_FALSE(ImportBatchFile(s, batch, options, ended).Ok);
}

TEST_F(ImportFixture, MissingConverterAndDamagedOutputAreReported) {
    FakeRunner runner;
    BatchImportOptions noProgram = options;
    noProgram.ProgramFolder = work.path();
    ModelStore s;
    BatchImportResult r = ImportBatchFile(s, batch, noProgram, runner);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Message.contains("not found"));
    EXPECT_TRUE(runner.Arguments.isEmpty());

    runner.OnStart = [](const QString& folder) {
        Write(QDir(folder).filePath(TextModelName), "2 0\n1 0 0 0 0\n");
        Write(QDir(folder).filePath(StatusFileName), "-1\nOK\n");
    };
    s.AddObject(KindPoint);
    r = ImportBatchFile(s, batch, options, runner);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.ShowOutput);
    EXPECT_EQ(s.Header.N, 1);

    runner.OnStart = [](const QString& folder) { Write(QDir(folder).filePath(StatusFileName), "garbage\n"); };
    EXPECT_FALSE(ImportBatchFile(s, batch, options, runner).Ok);
}

TEST_F(ImportFixture, PathsThatAreNoRegularFilesAreRefusedAtOnce) {
    // The batch file itself: refused before the converter runs.
    const QString pipe = QDir(work.path()).filePath("pipe.dan");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = QDir(work.path()).filePath("zero.dan");
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    ModelStore s;
    s.AddObject(KindPoint);
    for (const QString& path : {pipe, zero, work.path()}) {
        FakeRunner runner;
        const BatchImportResult r = ImportBatchFile(s, path, options, runner);
        EXPECT_FALSE(r.Ok) << path.toStdString();
        EXPECT_TRUE(r.Message.contains("not a regular file")) << r.Message.toStdString();
        EXPECT_TRUE(runner.Arguments.isEmpty());
        EXPECT_EQ(s.Header.N, 1);
    }
    // A status file or text model that is a pipe never holds the window.
    FakeRunner runner;
    runner.OnStart = [](const QString& folder) {
        ::mkfifo(QFile::encodeName(QDir(folder).filePath(StatusFileName)).constData(), 0600);
    };
    options.TimeoutMs = 60000;
    BatchImportResult r = ImportBatchFile(s, batch, options, runner);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Message.contains(StatusFileName)) << r.Message.toStdString();
    QFile::remove(QDir(work.path()).filePath(StatusFileName));
    runner.OnStart = [](const QString& folder) {
        ::mkfifo(QFile::encodeName(QDir(folder).filePath(TextModelName)).constData(), 0600);
        Write(QDir(folder).filePath(StatusFileName), "-1\nOK\n");
    };
    r = ImportBatchFile(s, batch, options, runner);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Message.contains(TextModelName)) << r.Message.toStdString();
    EXPECT_FALSE(r.ShowOutput);
    EXPECT_EQ(s.Header.N, 1);
}

// The real converter, built beside the program.
struct ConverterFixture : ::testing::Test {
    QTemporaryDir work;
    QString folder;
    BatchImportOptions options;

    void SetUp() override {
        ASSERT_TRUE(QFile::exists(ConverterPath(KELTA_BINARY_DIR)))
            << "converter not built: the tests that run it depend on it";
        folder = QDir(work.path()).filePath("my models");
        QDir().mkpath(folder);
        options.ProgramFolder = KELTA_BINARY_DIR;
        options.Language = 1;
    }
};

TEST_F(ConverterFixture, SampleBatchFileBecomesAModel) {
    const QString batch = QDir(folder).filePath("frame.dan");
    QFile::copy(QStringLiteral(KELTA_SOURCE_DIR) + "/data/frame.dan", batch);
    ModelStore s;
    auto runner = MakeProgramRunner();
    const BatchImportResult r = ImportBatchFile(s, batch, options, *runner);
    ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    EXPECT_EQ(s.Header.N, 13);
    EXPECT_EQ(s.Obj(2).Point, TPoint3D(0, 0, 3.5f)); // written with a decimal comma
    EXPECT_EQ(s.Obj(8).Kind, KindLine);
    EXPECT_EQ(s.Obj(8).Ref(1, 1), 2);
    EXPECT_EQ(s.Obj(8).Ref(1, 2), 3);
    for (int i = 7; i <= 12; ++i) {
        EXPECT_EQ(s.Obj(i).Len(2), 1) << i;
        EXPECT_EQ(s.Obj(i).Ref(2, 1), i) << i;
    }
    // SURFACE 1 on LINE 2 (2-3), 6 (6-3), 5 (5-6), 4 (2-5).
    const ModelObject& slab = s.Obj(13);
    EXPECT_EQ(slab.Kind, KindSurface);
    ASSERT_EQ(slab.Len(1), 4);
    ASSERT_EQ(slab.Len(2), 4);
    EXPECT_EQ(std::vector<int32_t>(slab.Lists[0].begin(), slab.Lists[0].begin() + 4),
              (std::vector<int32_t>{2, 3, 6, 5}));
    EXPECT_EQ(std::vector<int32_t>(slab.Lists[1].begin(), slab.Lists[1].begin() + 4),
              (std::vector<int32_t>{8, 12, 11, 10}));
    EXPECT_EQ(slab.Len(3), 1);
    EXPECT_EQ(slab.Ref(3, 1), 13);
    EXPECT_EQ(slab.Point, TPoint3D(3, 2, 3.5f));
    const float t = s.Settings.MergePrecision;
    EXPECT_EQ(s.Header.ExtentMax, TPoint3D(6 + t, 4 + t, 3.5f + t));
}

TEST_F(ConverterFixture, BadLinesAreReportedByNumber) {
    const struct {
        const char* batch;
        const char* message;
    } cases[] = {
        {"POINT 1 0 0 0\n\nPONT 2 1 0 0\n", "line 3: unknown keyword \"PONT\""},
        {"POINT 1 0 0 x\n", "line 1: \"x\" is not a number"},
        {"# c\nPOINT 1 0 0 0\nLINE 1 1 2\n", "line 3: POINT 2 is not defined"},
        {"POINT 1 0 0 0\nPOINT 1 1 0 0\n", "line 2: POINT 1 is already defined"},
        {"POINT 1 0 0 0\nLINE 1 1 1\n", "line 2: a line needs two different points"},
        {"POINT 1 0 0 0\nLINE 1 1\n", "line 2: LINE takes 3 values"},
        {"POINT 1 0 0 0\nPOINT 2 1 0 0\nPOINT 3 1 1 0\nPOINT 4 2 2 0\nLINE 1 1 2\nLINE 2 2 3\nLINE 3 3 1\n"
         "LINE 4 3 4\nSURFACE 1 1 2 4\n",
         "line 9: the lines of the surface do not form a closed outline"},
        {"POINT 1 0 0 0\nPOINT 2 1 0 0\nPOINT 3 0 1 0\nPOINT 4 0 0 1\nPOINT 5 1 1 1\n"
         "LINE 1 1 2\nLINE 2 2 3\nLINE 3 3 1\nLINE 4 1 4\nLINE 5 2 4\nLINE 6 3 4\nLINE 7 1 5\nLINE 8 3 5\n"
         "SURFACE 1 1 2 3\nSURFACE 2 1 5 4\nSURFACE 3 2 6 5\nSURFACE 4 3 7 8\nSOLID 1 1 2 3 4\n",
         "line 18: the surfaces of the solid do not close a body"},
        {"# nothing\n", "defines no objects"},
        // Outside the range a model keeps, and objects with no size.
        {"POINT 1 0 0 0\nPOINT 2 3e38 0 0\n", "line 2: coordinate 3e38 outside the model's range"},
        {"POINT 1 0 0 0\nPOINT 2 0 -1e19 0\n", "line 2: coordinate -1e19 outside"},
        {"POINT 1 1 2 3\nPOINT 2 1 2 3\nLINE 1 1 2\n", "line 3: the line has zero length"},
        {"POINT 1 0 0 0\nPOINT 2 1 0 0\nPOINT 3 2 0 0\nLINE 1 1 2\nLINE 2 2 3\nLINE 3 3 1\nSURFACE 1 1 2 3\n",
         "line 7: the corners of the surface lie on one straight line"},
        {"POINT 1 0 0 0\nPOINT 2 1 1 0\nPOINT 3 1 0 0\nPOINT 4 0 1 0\n"
         "LINE 1 1 2\nLINE 2 2 3\nLINE 3 3 4\nLINE 4 4 1\nSURFACE 1 1 2 3 4\n",
         "line 9: the sides of the surface cross each other"},
        {"POINT 1 0 0 0\nPOINT 2 1 0 0\nPOINT 3 0 1 0\nPOINT 4 1 1 0\n"
         "LINE 1 1 2\nLINE 2 2 3\nLINE 3 3 1\nLINE 4 1 4\nLINE 5 2 4\nLINE 6 3 4\n"
         "SURFACE 1 1 2 3\nSURFACE 2 1 5 4\nSURFACE 3 2 6 5\nSURFACE 4 3 4 6\nSOLID 1 1 2 3 4\n",
         "line 15: the solid is flat"},
    };
    for (const auto& c : cases) {
        const QString batch = QDir(folder).filePath("bad.DAN");
        Write(batch, c.batch);
        Write(QDir(folder).filePath(TextModelName), "1 0\n1 0 0 0 0\n"); // a stale text model
        ModelStore s;
        auto runner = MakeProgramRunner();
        const BatchImportResult r = ImportBatchFile(s, batch, options, *runner);
        EXPECT_FALSE(r.Ok) << c.batch;
        EXPECT_TRUE(r.Message.contains(c.message)) << r.Message.toStdString();
        EXPECT_FALSE(QFile::exists(QDir(folder).filePath(TextModelName))) << c.batch;
        EXPECT_EQ(s.Header.N, 0);
    }
}

// The converter's status file is a code and one message line: a batch file
// named with a line break (planted in a shared folder), or a word of it
// holding a control character, keeps to that line and shows what it held.
TEST_F(ConverterFixture, ABatchFileNamedWithALineBreakKeepsTheMessageOnItsLine) {
    const struct {
        const char* name;
        QByteArray batch;
        const char* message;
    } cases[] = {
        {"x\n-1\nOK.dan", "PONT 1 0 0 0\n", "x␊-1␊OK.dan, line 1: unknown keyword \"PONT\""},
        {"rama.dan", "POINT\x1b[2J 1 0 0 0\n", "rama.dan, line 1: unknown keyword \"POINT␛[2J\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString batch = QDir(folder).filePath(QString::fromUtf8(c.name));
        Write(batch, c.batch);
        ModelStore s;
        auto runner = MakeProgramRunner();
        const BatchImportResult r = ImportBatchFile(s, batch, options, *runner);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Message, QString::fromUtf8(c.message));
        EXPECT_EQ(s.MeshErrorFlag, 1);
        EXPECT_EQ(s.Header.N, 0);
        QFile::remove(batch);
    }
}

TEST_F(ConverterFixture, ObjectsAtTheEdgeOfTheRangeImportWithFiniteCentres) {
    const QString batch = QDir(folder).filePath("far.dan");
    Write(batch, "POINT 1 -1e18 -1e18 -1e18\nPOINT 2 1e18 1e18 1e18\nPOINT 3 1e18 -1e18 0\n"
                 "LINE 1 1 2\nLINE 2 2 3\nLINE 3 3 1\nSURFACE 1 1 2 3\n");
    ModelStore s;
    auto runner = MakeProgramRunner();
    const BatchImportResult r = ImportBatchFile(s, batch, options, *runner);
    ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    for (int i = 1; i <= s.Header.N; ++i) {
        const TPoint3D p = s.Obj(i).Point;
        EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z)) << i;
    }
}

TEST_F(ConverterFixture, TheConverterReadsOnlyARegularBatchFile) {
    // The converter run by hand on a pipe and on a link to a device: refused
    // at once with the path, no text model written.
    const QString pipe = QDir(folder).filePath("pipe.dan");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", QDir(folder).filePath("zero.dan")));
    for (const char* name : {"pipe.ZIV", "zero.ZIV"}) {
        QProcess converter;
        converter.setWorkingDirectory(folder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KELTA_LANGUAGE", "1");
        converter.setProcessEnvironment(env);
        converter.start(ConverterPath(KELTA_BINARY_DIR),
                        {"-g", "-m", TextModelName, QDir(folder).filePath(QString::fromLatin1(name))});
        ASSERT_TRUE(converter.waitForFinished(20000)) << name;
        const QByteArray status = Read(QDir(folder).filePath(StatusFileName));
        EXPECT_TRUE(status.startsWith("2\n")) << status.constData();
        EXPECT_TRUE(status.contains("not a regular file")) << status.constData();
        EXPECT_FALSE(QFile::exists(QDir(folder).filePath(TextModelName)));
    }
}

TEST_F(ConverterFixture, BinaryModelOfTheSameNameIsNeverOverwritten) {
    const QString batch = QDir(folder).filePath("frame.dan");
    Write(batch, "POINT 1 0 0 0\n");
    const QByteArray binary("\x01\x00\x00\x00model", 9);
    Write(QDir(folder).filePath(TextModelName), binary);
    ModelStore s;
    auto runner = MakeProgramRunner();
    const BatchImportResult r = ImportBatchFile(s, batch, options, *runner);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Message.contains("binary model")) << r.Message.toStdString();
    EXPECT_FALSE(r.ShowOutput);
    EXPECT_EQ(Read(QDir(folder).filePath(TextModelName)), binary);
}

// The batch file's folder may be shared: links planted there under the
// converter's names, "error.tmp" and the text model, were followed and the
// files they named replaced (any file the user may write). The converter
// now replaces a link to its status itself and refuses a text model's name
// that is no file of its own; the program reads neither through a link.
TEST_F(ConverterFixture, LinksPlantedUnderTheConvertersNamesAreNotFollowed) {
    const QString batch = QDir(folder).filePath("frame.dan");
    Write(batch, "POINT 1 0 0 0\nPOINT 2 1 0 0\nLINE 1 1 2\n");
    const QString victim = QDir(work.path()).filePath("victim.txt");
    const QByteArray own = "1 0\nthe user's own text\n";
    Write(victim, own);
    ASSERT_TRUE(QFile::link(victim, QDir(folder).filePath(StatusFileName)));
    ASSERT_TRUE(QFile::link(victim, QDir(folder).filePath(TextModelName)));
    ModelStore s;
    auto runner = MakeProgramRunner();
    BatchImportResult r = ImportBatchFile(s, batch, options, *runner);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Message.contains("is not a regular file; it is not overwritten"))
        << r.Message.toStdString();
    EXPECT_EQ(Read(victim), own);
    EXPECT_EQ(s.Header.N, 0);
    // The program removes a status file before the converter starts; one
    // planted after that, the converter replaces itself.
    ASSERT_TRUE(QFile::remove(QDir(folder).filePath(TextModelName)));
    ASSERT_TRUE(QFile::link(victim, QDir(folder).filePath(StatusFileName)));
    QProcess converter;
    converter.setWorkingDirectory(folder);
    converter.start(ConverterPath(KELTA_BINARY_DIR),
                    {"-g", "-m", TextModelName, QDir(folder).filePath("frame.ZIV")});
    ASSERT_TRUE(converter.waitForFinished(20000));
    EXPECT_EQ(converter.exitCode(), 0);
    EXPECT_FALSE(QFileInfo(QDir(folder).filePath(StatusFileName)).isSymLink());
    EXPECT_TRUE(Read(QDir(folder).filePath(StatusFileName)).startsWith("-1\n"));
    EXPECT_EQ(Read(victim), own);
}

// The converter under a file-size limit (ulimit -f) smaller than the text
// model: SIGXFSZ ended it without an answer, leaving its temporary. The
// write now fails and the converter answers as for any file it cannot
// write, naming the file and the limit; nothing else is left.
TEST_F(ConverterFixture, ATextModelPastTheFileSizeLimitIsReported) {
    QByteArray batch;
    for (int i = 1; i <= 2000; ++i)
        batch += "POINT " + QByteArray::number(i) + " " + QByteArray::number(i) + " 0 0\n";
    Write(QDir(folder).filePath("frame.dan"), batch);
    QProcess converter;
    converter.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KELTA_LANGUAGE", "1");
    converter.setProcessEnvironment(env);
    converter.setChildProcessModifier([] {
        const rlimit small{8192, 8192};
        setrlimit(RLIMIT_FSIZE, &small);
    });
    converter.start(ConverterPath(KELTA_BINARY_DIR),
                    {"-g", "-m", TextModelName, QDir(folder).filePath("frame.ZIV")});
    ASSERT_TRUE(converter.waitForFinished(20000));
    ASSERT_EQ(converter.exitStatus(), QProcess::NormalExit) << "ended by a signal";
    EXPECT_EQ(converter.exitCode(), 1);
    const QByteArray status = Read(QDir(folder).filePath(StatusFileName));
    EXPECT_TRUE(status.startsWith("3\n")) << status.constData();
    EXPECT_TRUE(status.contains(QFile::encodeName(QDir(folder).filePath(TextModelName))))
        << status.constData();
    EXPECT_TRUE(status.contains("the file-size limit, ulimit -f")) << status.constData();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"error.tmp", "frame.dan"}));
}
