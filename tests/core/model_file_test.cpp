#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/model_cleaning.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"
#include "model_builder.h"
#include "model_file_fixture.h"

using namespace kelta;
using kelta::testing::GoldenModelFile;
using kelta::testing::GoldenOptions;

namespace {

// Tells an open that regenerates the mesh from one that leaves it alone. The count runs on over
// all opens of one test, so a test that opens twice compares with an earlier count.
struct CountingMesh : QuietMesh {
    int runs = 0;
    void GenerujSiatkeSilent(ModelStore&) override { ++runs; }
};
// Counts only the calls that let the button up. Calls that press it down are ignored, so a count
// of 0 means that no release was asked for.
struct RecordingEditor : QuietModelWindow {
    int released = 0;
    void SetSaveButtonDown(bool down) override {
        if (!down) ++released;
    }
};

// GoogleTest builds a new fixture for each test, so files, counts and store never carry over.
// Members are destroyed in reverse order: mesh and editor are declared before nb because nb refers
// to them and must go first.
struct FileTest : ::testing::Test {
    QTemporaryDir dir;
    CountingMesh mesh;
    RecordingEditor editor;
    // A copy of the shared defaults, so installing the two recorders below does not change the
    // neighbours that other tests see.
    Neighbours nb = Neighbours::Defaults();
    ModelStore store;

    FileTest() {
        nb.Install(mesh);
        nb.Install(editor);
    }
    // Writes over a file of the same name. The QFile closes when the function returns, so the
    // bytes are on disk before a caller opens the path. A failed open is only recorded with
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    QString Put(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // A file that cannot be opened gives empty bytes, so comparing the result with non-empty
    // contents also proves that the file exists.
    static QByteArray Get(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// The offset of the description block of a file with n objects.
constexpr int DescriptionOffset(int n) {
    // The register takes its full 256 records whatever its count says; only the objects vary in
    // number. DescriptionOffset(k - 1) is therefore also the start of object k, and the tests
    // below use it so to patch single objects.
    return ModelFileHeaderSize + 256 * RegisterRecordSize + n * ObjectRecordSize;
}

} // namespace

TEST_F(FileTest, ReaderTakesEveryFieldOfTheGoldenFile) {
    // The golden file carries language 0. Starting from 1 shows that the read replaces the
    // session's value.
    store.Language = 1;
    const OpenResult r = OtworzZbiorKelta(store, Put("golden.klt", GoldenModelFile()), nb);
    ASSERT_EQ(r.Status, OpenStatus::Read) << r.Message.toStdString();
    EXPECT_EQ(r.Version, -20);

    EXPECT_EQ(store.Header.SpareCounter, 7);
    EXPECT_EQ(store.Header.N, 4);
    EXPECT_EQ(store.Register.Count, 2);
    EXPECT_EQ(store.Counters.GroupCount, 1);
    EXPECT_EQ(store.Language, 0);
    EXPECT_EQ(store.Units.ForceUnit, 2);
    EXPECT_EQ(store.Units.LengthUnit, 1);
    EXPECT_EQ(store.Units.TimeUnit, 0);
    EXPECT_EQ(store.Units.Model3D, 1);
    EXPECT_EQ(store.Units.GeneralUnits, 0);
    EXPECT_EQ(store.Header.ExtentMin, TPoint3D(-1, -2, -3));
    EXPECT_EQ(store.Header.ExtentMax, TPoint3D(10, 20, 30));
    EXPECT_FLOAT_EQ(store.Header.FittedScale, 2.5f);
    EXPECT_FLOAT_EQ(store.Header.Scale, 2.5f);
    EXPECT_FLOAT_EQ(store.Settings.MergePrecision, 0.01f);
    // The second precision is the square of the first: 0.01 * 0.01 = 0.0001. A reader that set
    // only the first would leave the pair out of step.
    EXPECT_FLOAT_EQ(store.Settings.MergePrecision2, 0.0001f);
    EXPECT_FLOAT_EQ(store.Settings.MaxElementSize, 0.5f);
    EXPECT_FLOAT_EQ(store.Settings.EyeOffset.Z, 1000.f);
    EXPECT_FLOAT_EQ(store.Results.SymbolScale, 1.0f);

    // Register entries are numbered from 1, while group names start at 0 with the name ALL. The
    // Polish letters in the cells and names also check that text is decoded and not just copied as
    // bytes.
    const RegisterEntry& e1 = store.Register.Entry(1);
    EXPECT_EQ(e1.Group, 1);
    EXPECT_EQ(e1.Kind, 1);
    EXPECT_EQ(e1.Cells[0], QStringLiteral("Żelbet"));
    EXPECT_EQ(e1.Cells[1], QStringLiteral("3,0E7"));
    EXPECT_EQ(store.Register.GroupName(0), QStringLiteral("ALL"));
    EXPECT_EQ(store.Register.Entry(2).Cells[0], QStringLiteral("Ciężar"));
    EXPECT_EQ(store.Register.GroupName(1), QStringLiteral("Słupy"));

    const ModelObject& line = store.Obj(2);
    EXPECT_EQ(line.Kind, KindLine);
    // Len takes a list number, Ref a list number and a position, both from 1. This line's list 1
    // holds objects 1 and 4; the surface below refers back to this line, object 2, through its
    // list 2.
    EXPECT_EQ(line.Len(1), 2);
    EXPECT_EQ(line.Ref(1, 1), 1);
    EXPECT_EQ(line.Ref(1, 2), 4);
    EXPECT_EQ(line.Point, TPoint3D(0.5f, 1, 1.5f));
    EXPECT_TRUE(line.Groups.Contains(0) && line.Groups.Contains(1) && !line.Groups.Contains(2));
    EXPECT_TRUE(line.Registers.Contains(1) && !line.Registers.Contains(0));
    EXPECT_EQ(line.ElementType, 2);
    EXPECT_EQ(line.SpareWord, 101);
    EXPECT_EQ(line.ElementCount, 10);
    EXPECT_EQ(line.Divisions, 4);
    EXPECT_EQ(line.Section, 1);
    EXPECT_EQ(line.Material, 1);
    const ModelObject& surface = store.Obj(3);
    EXPECT_EQ(surface.Kind, KindSurface);
    EXPECT_EQ(surface.Len(2), 1);
    EXPECT_EQ(surface.Ref(2, 1), 2);
    EXPECT_EQ(surface.ElementType, 6);
    EXPECT_EQ(store.Obj(1).Point, TPoint3D(1, 2, 3));

    EXPECT_EQ(store.Description, QStringLiteral("abc"));

    // A then B in the file: they come back in that order, A at the head.
    ASSERT_EQ(store.Annotations.size(), 2u);
    const ViewAnnotation& b = store.Annotations[1];
    EXPECT_EQ(b.Item1, -3);
    EXPECT_EQ(b.Item2, 5);
    EXPECT_EQ(b.Text, QStringLiteral("$1 = 12,5 MPa"));
    EXPECT_EQ(b.Kind, 5);
    EXPECT_EQ(b.Colour, 0x00FF00);
    const ViewAnnotation& a = store.Annotations[0];
    EXPECT_EQ(a.Item1, 1);
    EXPECT_EQ(a.LabelX, 40);
    EXPECT_EQ(a.LabelY, 50);
    EXPECT_EQ(a.A, TPoint3D(0, 0.5f, 1));
    EXPECT_EQ(a.D, TPoint3D(4.5f, 5, 5.5f));
    EXPECT_EQ(a.Follow, 0);
    EXPECT_EQ(a.ModelView, 1);
    EXPECT_EQ(a.Text, QStringLiteral(" Lx = 2,5"));
    EXPECT_EQ(a.FontStyle, 3);
    EXPECT_EQ(a.FontHeight, -13);
    EXPECT_EQ(a.FontCharset, 238);

    // What follows a read: scheme tables, lists, the silent mesh.
    EXPECT_EQ(store.Header.SchemeCount, 1);
    // Scheme tables have their own numbering. Scheme 1 is register entry 2 here, because entry 1
    // is no scheme, so a register number must not be used as an index into these tables.
    EXPECT_EQ(store.Settings.SchemeNameTable[1], QStringLiteral("Ciężar"));
    EXPECT_EQ(store.Settings.SchemeCategory[1], 1); // "Stałe" in Polish
    EXPECT_TRUE(r.ListsFilled);
    // Both lists begin with a fixed head, NONE or ALL, so position 0 means no scheme or all groups
    // and the real names start at 1.
    EXPECT_EQ(r.Controls.SchemeList, QStringList({"NONE", "Ciężar"}));
    EXPECT_EQ(r.Controls.GroupList, QStringList({"ALL", "Słupy"}));
    EXPECT_EQ(r.Controls.SpinMax, 1);
    EXPECT_EQ(r.Controls.SpinValue, 1);
    EXPECT_EQ(r.Controls.SchemeIndex, 1);
    EXPECT_EQ(r.Controls.CategoryIndex, 1);
    EXPECT_EQ(mesh.runs, 1);
    EXPECT_EQ(store.Settings.ModelLoaded, 1);
    EXPECT_EQ(store.Header.ModelReadMark, 1);
    // At least one release is enough: how often the button is let up during a read is left open,
    // while the mesh above must run exactly once.
    EXPECT_GE(editor.released, 1);
}

// Any field the reader drops or the writer puts elsewhere shows up as a byte difference, including
// fields that no other test names.
TEST_F(FileTest, WritingBackGivesTheSameBytes) {
    const QByteArray golden = GoldenModelFile();
    ASSERT_TRUE(OtworzZbiorKelta(store, Put("golden.klt", golden), nb).Ok());
    const QString once = dir.filePath("once.klt");
    ASSERT_TRUE(ZapiszDane(store, once, nb).Ok);
    const QByteArray written = Get(once);
    // The annotations keep their order, so one pass gives the golden file
    // byte for byte, and so does a second.
    EXPECT_EQ(written, golden);
    // A second, new store, so that nothing left in the first one can make up for something missing
    // from the saved file.
    ModelStore again;
    ASSERT_TRUE(OtworzZbiorKelta(again, once, nb).Ok());
    const QString twice = dir.filePath("twice.klt");
    ASSERT_TRUE(ZapiszDane(again, twice, nb).Ok);
    EXPECT_EQ(Get(twice), golden);
}

TEST_F(FileTest, EmptyModelEndsWithZeroDescriptionSize) {
    const QString path = dir.filePath("empty.klt");
    ASSERT_TRUE(ZapiszDane(store, path, nb).Ok);
    const QByteArray bytes = Get(path);
    // With no objects, all that follows the register is the 4 byte description size. An empty
    // description is written as size 0, without even a terminator.
    ASSERT_EQ(bytes.size(), DescriptionOffset(0) + 4);
    EXPECT_EQ(bytes.right(4), QByteArray(4, '\0'));
    // The version is a little-endian 32 bit number: EC FF FF FF is 0xFFFFFFEC, which is -20 when
    // signed.
    EXPECT_EQ(bytes.left(4), QByteArray("\xEC\xFF\xFF\xFF", 4)); // -20
}

TEST_F(FileTest, DescriptionBlock) {
    store.Description = QStringLiteral("abc");
    const QString path = dir.filePath("abc.klt");
    ASSERT_TRUE(ZapiszDane(store, path, nb).Ok);
    const QByteArray bytes = Get(path);
    // Three characters and a terminating 0 make four 16 bit units, so the size is 8 and the block
    // 4 + 8 = 12 bytes. The explicit length is needed because the literal contains zero bytes.
    EXPECT_EQ(bytes.mid(DescriptionOffset(0)), QByteArray("\x08\0\0\0a\0b\0c\0\0\0", 12));

    // A block without a 0 character is read to its end.
    QByteArray open = GoldenModelFile({.annotations = false, .description = false});
    // Without description and annotations the file ends with the zero size field. It is cut off
    // and replaced by a size of 4 and two characters, leaving no room for a terminator.
    open.chop(4);
    open.append(QByteArray("\x04\0\0\0x\0y\0", 8));
    ASSERT_TRUE(OtworzZbiorKelta(store, Put("open.klt", open), nb).Ok());
    EXPECT_EQ(store.Description, QStringLiteral("xy"));
}

// A merge precision of 0 in the file becomes 0.001, the value a new store starts with. The symbol
// scale is not taken from the file at all: 3 goes in and 1.0 comes out.
TEST_F(FileTest, MergePrecisionZeroReadsAsDefault) {
    ASSERT_TRUE(OtworzZbiorKelta(store, Put("p0.klt", GoldenModelFile({.mergePrecision = 0})), nb).Ok());
    EXPECT_FLOAT_EQ(store.Settings.MergePrecision, 0.001f);
    ASSERT_TRUE(OtworzZbiorKelta(store, Put("p1.klt", GoldenModelFile({.symbolScale = 3})), nb).Ok());
    EXPECT_FLOAT_EQ(store.Results.SymbolScale, 1.0f);
}

TEST_F(FileTest, OpeningReplacesAnnotationsAndObjectsOfThePreviousModel) {
    // Five objects against the four in the file, so record 5 would remain if the read only wrote
    // over the records it needs.
    for (int i = 0; i < 5; ++i)
        store.AddObject(KindPoint);
    // Selection belongs to the session. Object 1 exists in both models, so a reused record that
    // was not cleared would show up here.
    store.Obj(1).Selected = 1;
    store.Annotations.emplace_back();
    store.Annotations.back().Item1 = 9;
    store.Description = QStringLiteral("old");
    ASSERT_TRUE(
        OtworzZbiorKelta(
            store,
            Put("v16.klt", GoldenModelFile({.version = 16, .annotations = false, .description = false})), nb)
            .Ok());
    EXPECT_EQ(store.Header.N, 4);
    EXPECT_FALSE(store.HasObjectRecord(5));
    EXPECT_TRUE(store.Annotations.empty()); // version 16 carries none
    EXPECT_TRUE(store.Description.isEmpty());
    EXPECT_EQ(store.Obj(1).Selected, 0);
}

// An old layout counts as a successful read, Ok() being true, but it stops short of what follows a
// normal one: no mesh is made and no lists are filled. Callers that need the lists must look at
// ListsFilled and not only at Ok().
TEST_F(FileTest, OldVersionIsReadWithItsMessageAndWithoutMesh) {
    store.Language = 1;
    const OpenResult r =
        OtworzZbiorKelta(store, Put("old.klt", GoldenModelFile({.version = 99, .annotations = false})), nb);
    EXPECT_EQ(r.Status, OpenStatus::ReadOldVersion);
    EXPECT_EQ(r.Message, QStringLiteral("Data file for old version - changing to new version!!!"));
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(mesh.runs, 0);
    EXPECT_FALSE(r.ListsFilled);
    EXPECT_EQ(store.Header.N, 4);
    EXPECT_TRUE(store.Annotations.empty()); // the old layout carries none
    EXPECT_EQ(OldVersionMessage(0),
              QStringLiteral("Plik dla sterszej wersji - nastapi zmiana formatu po zapisie!!!"));

    // Saving converts: the file written from the old model starts with version -20 again.
    const QString saved = dir.filePath("saved.klt");
    ASSERT_TRUE(ZapiszDane(store, saved, nb).Ok);
    EXPECT_EQ(Get(saved).left(4), QByteArray("\xEC\xFF\xFF\xFF", 4));
}

TEST_F(FileTest, SecondReadKeepsTheFirstBackup) {
    const QString path = Put("model.KLT", GoldenModelFile({.description = false}));
    // Qt reports the owner's rights and the current user's rights as separate flags. Both sets are
    // needed for the exact comparison below, since the test's user owns the file.
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    ASSERT_TRUE(QFile::setPermissions(path, ownerOnly));
    ASSERT_TRUE(OtworzZbiorKelta(store, path, nb).Ok());
    const QString bak = dir.filePath("model.bak");
    EXPECT_EQ(Get(bak), Get(path));
    EXPECT_EQ(QFile::permissions(bak), ownerOnly); // as private as the model it keeps
    // The second open finds model.bak already there and must leave it. Otherwise the backup would
    // now hold the changed model, and the state before the first edit would be lost.
    store.Description = QStringLiteral("changed");
    ASSERT_TRUE(ZapiszDane(store, path, nb).Ok);
    ASSERT_TRUE(OtworzZbiorKelta(store, path, nb).Ok());
    EXPECT_EQ(store.Description, QStringLiteral("changed"));
    EXPECT_EQ(Get(bak), GoldenModelFile({.description = false}));
}

// The dot in the folder name a.b must not be taken for an extension, so BakPath may look only at
// the last part of the path. Extensions compare without regard to case, and only the final one
// counts.
TEST(ModelFilePaths, BackupNameAndExtension) {
    EXPECT_EQ(BakPath("/a.b/model.KLT"), "/a.b/model.bak");
    EXPECT_EQ(BakPath("/a.b/model"), "/a.b/model.bak");
    EXPECT_EQ(BakPath("Noname1.klt"), "Noname1.bak");
    EXPECT_TRUE(HasModelExtension("/x/Most.KlT"));
    EXPECT_FALSE(HasModelExtension("/x/Most.klt.bak"));
    // Names of fewer than two characters count as no name: lengths 0 and 1 need one, length 2 does
    // not.
    EXPECT_TRUE(SaveNeedsName(""));
    EXPECT_TRUE(SaveNeedsName("a"));
    EXPECT_FALSE(SaveNeedsName("ab"));
    EXPECT_EQ(EditionCaption("m.klt", 0), "OKNO EDYCJI    m.klt");
    EXPECT_EQ(EditionCaption("m.klt", 1), "EDITION WINDOW    m.klt");
}

// The one-character path "x" is too short to be a file name, so nothing is read. The model in
// memory keeps its object and only its mesh is made again. Ok() is false although nothing failed,
// so callers must tell NoPath from Refused.
TEST_F(FileTest, NoPathRegeneratesTheModelInMemory) {
    store.AddObject(KindPoint);
    const OpenResult r = OtworzZbiorKelta(store, "x", nb);
    EXPECT_EQ(r.Status, OpenStatus::NoPath);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(mesh.runs, 1);
    EXPECT_EQ(store.Header.N, 1);
}

TEST_F(FileTest, RefusedFilesLeaveTheModelAsItWas) {
    ASSERT_TRUE(OtworzZbiorKelta(store, Put("golden.klt", GoldenModelFile()), nb).Ok());
    // Taken after the open, so it holds the model as the read left it. Each refusal below is
    // compared with these bytes, which covers the whole saved state and not just chosen fields.
    const QByteArray before = SerializeModel(store);
    const int runs = mesh.runs;

    QByteArray version17 = GoldenModelFile();
    version17[0] = 17;
    QByteArray longCell = GoldenModelFile();
    longCell[ModelFileHeaderSize + 3] = char(81);
    QByteArray longList = GoldenModelFile();
    // One record past the first object, so this patches object 2, the line, whose first list is in
    // use. Byte 477 comes right after the kind at 476.
    longList[DescriptionOffset(0) + ObjectRecordSize + 477] = char(26);
    QByteArray badType = GoldenModelFile();
    badType[DescriptionOffset(0) + 481] = char(23);
    QByteArray badKind = GoldenModelFile();
    badKind[DescriptionOffset(0) + 476] = char(5);
    QByteArray manyEntries = GoldenModelFile();
    // Bytes 16 and 17 are the low end of the register count: 1 + 1 * 256 = 257, one more than the
    // 256 records the file has room for.
    manyEntries[16] = char(0x01), manyEntries[17] = char(0x01); // 257
    QByteArray manyGroups = GoldenModelFile();
    // 0 + 1 * 256 = 256. Group numbers are kept in sets of bytes and 0 is taken by ALL, so 255 is
    // the highest number a group can have.
    manyGroups[20] = char(0x00), manyGroups[21] = char(0x01); // 256 groups
    QByteArray longDescription = GoldenModelFile();
    // The third byte of the size counts in steps of 65536. The size grows from 8 to 127 * 65536 +
    // 8 = 8323080, far past the end of the file.
    longDescription[DescriptionOffset(4) + 2] = char(0x7F);
    QByteArray longLabel = GoldenModelFile();
    // The 12 bytes skipped are the description of the golden file, its size field and the 8 bytes
    // of "abc", so this falls at byte 66 of the first annotation.
    longLabel[DescriptionOffset(4) + 12 + 66] = char(81);
    const struct {
        const char* name;
        QByteArray bytes;
        ModelFileFault fault;
    } cases[] = {
        {"v17", version17, ModelFileFault::UnknownVersion},
        {"cut", GoldenModelFile().left(DescriptionOffset(2) + 10), ModelFileFault::Truncated},
        {"short", QByteArray("\xEC\xFF", 2), ModelFileFault::Truncated},
        {"cell", longCell, ModelFileFault::BadRegister},
        {"list", longList, ModelFileFault::BadObject},
        {"type", badType, ModelFileFault::BadObject},
        {"kind", badKind, ModelFileFault::BadObject},
        {"entries", manyEntries, ModelFileFault::BadHeader},
        {"groups", manyGroups, ModelFileFault::BadHeader},
        {"descr", longDescription, ModelFileFault::BadDescription},
        {"label", longLabel, ModelFileFault::BadAnnotation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFileContents contents;
        // Parsed directly as well, because the open result checked below shows only a status and a
        // message, and two different faults would look alike there.
        EXPECT_EQ(ParseModelFile(c.bytes, contents).Fault, c.fault);
        // Each case needs its own file name. An existing backup is kept, so with a shared name the
        // backup check would find the first case's bytes.
        const QString path = Put(QString::fromLatin1(c.name) + ".klt", c.bytes);
        const OpenResult r = OtworzZbiorKelta(store, path, nb);
        EXPECT_EQ(r.Status, OpenStatus::Refused);
        EXPECT_TRUE(r.Message.contains(path));
        EXPECT_TRUE(r.Message.contains(QStringLiteral("Model nie został zmieniony"))); // store.Language is 0
        EXPECT_EQ(SerializeModel(store), before);
        // Every refused file gets its backup, also one refused by its
        // header before it was read whole, as every file is copied before
        // it is read.
        EXPECT_EQ(Get(BakPath(path)), c.bytes);
    }
    // A file that does not exist is refused in the same way as a damaged one. The run count after
    // it shows that no refusal, from the loop or from here, started the mesh.
    const OpenResult missing = OtworzZbiorKelta(store, dir.filePath("none.klt"), nb);
    EXPECT_EQ(missing.Status, OpenStatus::Refused);
    EXPECT_EQ(mesh.runs, runs);
    EXPECT_EQ(store.Annotations.size(), 2u);
    store.Language = 1;
    EXPECT_EQ(
        ModelFileMessage({ModelFileFault::BadObject, 4}, "m.klt", 1),
        QStringLiteral("The file \"m.klt\" cannot be read: object 4 is damaged. The model was not changed."));
}

TEST_F(FileTest, AnnotationBlockEndsAtARecordWithoutReferences) {
    QByteArray bytes = GoldenModelFile();
    // Start of the first annotation: 4 bytes of description size and 8 bytes of text follow the
    // objects.
    const int first = DescriptionOffset(4) + 12;
    // A zero record at the end ends the list ...
    const QByteArray zero(AnnotationRecordSize, '\0');
    ASSERT_TRUE(OtworzZbiorKelta(store, Put("stop.klt", bytes + zero), nb).Ok());
    ASSERT_EQ(store.Annotations.size(), 2u);
    // ... and nothing may follow it: those bytes would be lost by the next save.
    const QByteArray stopped =
        bytes.left(first + AnnotationRecordSize) + zero + bytes.mid(first + AnnotationRecordSize);
    // The zero record now stands between A and B. Stopping there would silently drop B, so the
    // parser reports the bytes left over and does not return a shorter list.
    ModelFileContents c;
    EXPECT_EQ(ParseModelFile(stopped, c).Fault, ModelFileFault::Unaccounted);
}

TEST_F(FileTest, AFileCutInsideItsLastAnnotationDropsItAndSaysSo) {
    const QByteArray bytes = GoldenModelFile();
    const int first = DescriptionOffset(4) + 12;
    // From one byte of the second annotation to all but one. Only this last block may be
    // incomplete: a cut among the objects is refused as Truncated, while here the model and
    // annotation A are whole, so the file is opened with a notice.
    for (int tail : {1, 6, AnnotationRecordSize - 1}) {
        SCOPED_TRACE(tail);
        const QString path = Put("cut.klt", bytes.left(first + AnnotationRecordSize + tail));
        // Set again in each round, because the read before it left the store with the file's
        // language, 0.
        store.Language = 1;
        const OpenResult r = OtworzZbiorKelta(store, path, nb);
        ASSERT_EQ(r.Status, OpenStatus::Read);
        EXPECT_EQ(r.Notice, CutAnnotationMessage(path, 1));
        EXPECT_TRUE(r.Notice.contains(path) && r.Notice.contains("cut short"));
        ASSERT_EQ(store.Annotations.size(), 1u);
        EXPECT_EQ(store.Annotations[0].Item1, 1);
    }
    EXPECT_TRUE(OtworzZbiorKelta(store, Put("whole.klt", bytes), nb).Notice.isEmpty());
}

TEST_F(FileTest, AfterReadingCleaningRunsAndTheFirstSnapshotIsTaken) {
    QStringList calls;
    OpenServices services;
    services.FullCleaning = [&](ModelStore& s, std::vector<int32_t>*) {
        calls << QString("clean %1 %2").arg(s.Header.N).arg(s.Undo.Position());
    };
    services.UnitsChanged = [&](ModelStore& s) { calls << QString("units %1").arg(s.Undo.Position()); };
    ASSERT_TRUE(OtworzZbiorKelta(store, Put("g.klt", GoldenModelFile()), nb, services).Ok());
    // The numbers fix the order. Cleaning sees 4 objects at undo position 0, before any snapshot;
    // UnitsChanged sees position 1, after it. A snapshot taken before cleaning would let undo
    // bring back the uncleaned model.
    EXPECT_EQ(calls, QStringList({"clean 4 0", "units 1"}));
    // The first snapshot is only the state to return to. There is nothing before it, so undo
    // becomes possible only after a further step.
    EXPECT_FALSE(store.Undo.CanUndo());
    EXPECT_EQ(store.Undo.Slot(1).Header.N, 4);
    // Opening another model drops the history of this one.
    ASSERT_TRUE(OtworzZbiorKelta(store, Put("h.klt", GoldenModelFile()), nb, services).Ok());
    // Still 1 and not 2: the snapshot of the second model takes the first place again, so undo
    // cannot lead back into the model that was closed.
    EXPECT_EQ(store.Undo.Position(), 1);
}

// One flipped byte takes a point out of every group: the cleaning after the
// read removes it and everything built on it, and the read says so, by
// kind, while the file on disk stays as it was.
TEST_F(FileTest, ARepairingReadSaysWhatItRemovedAndChangedAndLeavesTheFile) {
    ModelStore model;
    test::ModelBuilder b(model);
    // A slab on four lines, a fifth line from its corner 1 and two loose
    // points: 13 objects, 5 of them point 1 and those built on it.
    const int p1 = b.Point(0, 0), p2 = b.Point(4, 0), p3 = b.Point(4, 3), p4 = b.Point(0, 3);
    const int p5 = b.Point(-2, -2);
    const int l1 = b.Line({p1, p2}), l2 = b.Line({p2, p3}), l3 = b.Line({p3, p4}), l4 = b.Line({p4, p1});
    b.Line({p1, p5});
    b.Surface({p1, p2, p3, p4}, {l1, l2, l3, l4});
    const int p6 = b.Point(9, 9), p7 = b.Point(9, 12);
    ASSERT_EQ(model.Header.N, 13);
    QByteArray bytes = SerializeModel(model);
    OpenServices services;
    services.FullCleaning = [this](ModelStore& s, std::vector<int32_t>* map) { FullCleaning(s, nb, map); };
    const QString whole = Put("whole.klt", bytes);
    // The undamaged model opens without a notice, which shows that the notices below come from the
    // changed byte and not from how the model was built.
    EXPECT_TRUE(OtworzZbiorKelta(store, whole, nb, services).Notice.isEmpty());
    EXPECT_EQ(store.Header.N, 13);

    bytes[DescriptionOffset(p1 - 1) + 412] = 0; // point 1 in no group
    const QString path = Put("flipped.klt", bytes);
    for (int language : {0, 1}) {
        ModelStore read;
        read.Language = uint8_t(language);
        // The notice is worded in the language the file carries, so the field at offset 24 is
        // changed along with the session's value. Setting read.Language alone would not be enough,
        // as the read replaces it.
        bytes.replace(24, 4, QByteArray(language == 1 ? "\1\0\0\0" : "\0\0\0\0", 4));
        Put("flipped.klt", bytes);
        const OpenResult r = OtworzZbiorKelta(read, path, nb, services);
        ASSERT_EQ(r.Status, OpenStatus::Read);
        // Point 1, the three lines ending in it and the surface go: 13 - 5 = 8. The lines l2 and
        // l3 touch only the other corners and stay.
        EXPECT_EQ(read.Header.N, 8);
        EXPECT_EQ(r.Notice,
                  language == 1
                      ? QString("The model read from \"%1\" was repaired. Objects removed: 5 (points: 1, "
                                "lines: 3, surfaces: 1). The file stays as it is until the model is saved.")
                            .arg(path)
                      : QString("Model odczytany z pliku \"%1\" został poprawiony. Usunięto obiekty: 5 "
                                "(punkty: 1, linie: 3, powierzchnie: 1). Plik pozostaje bez zmian, dopóki "
                                "model nie zostanie zapisany.")
                            .arg(path));
        // The repair happens in memory only. The damaged file stays available until the user
        // decides to save.
        EXPECT_EQ(Get(path), bytes);
    }

    // A line without its section entry takes the one attached to it, as
    // after any edit, and is not told; empty records are.
    RegisterEntry& section = model.Register.Entry(++model.Register.Count);
    section.Group = 2;
    section.Kind = 2;
    // The set counts from 0 and Section from 1, so element 0 here comes back as section 1.
    model.Obj(l2).Registers.Include(0);
    // Nothing is built on these two points, so exactly two objects go. They were also added last,
    // so l2 keeps its number when the empty records are closed up.
    model.Obj(p6).Kind = KindDeleted;
    model.Obj(p7).Kind = KindDeleted;
    model.Language = 1;
    const OpenResult r = OtworzZbiorKelta(store, Put("repaired.klt", SerializeModel(model)), nb, services);
    EXPECT_EQ(store.Obj(l2).Section, 1);
    EXPECT_TRUE(r.Notice.contains("Objects removed: 2 (empty records: 2). The file stays"))
        << r.Notice.toStdString();
}

TEST(SchemeTables, CountNamesCategoriesAndGravity) {
    ModelStore s;
    s.Language = 1;
    // Adds an entry to group 3, the one the scheme tables are made from. The count is raised first
    // because entries are numbered from 1, so the new count is also the new entry's number.
    auto add = [&](int kind, const QString& name, const QString& c1, const QString& c2 = {}) {
        RegisterEntry& e = s.Register.Entry(++s.Register.Count);
        e.Group = 3;
        e.Kind = uint8_t(kind);
        e.Cells[0] = name;
        e.Cells[1] = c1;
        e.Cells[2] = c2;
    };
    add(9, "Wind A", "3", "Wind");
    add(1, "P1", "5");
    add(9, "Dead", "1", "Stałe"); // a Polish category in an English session is read as what it names
    add(4, "G", "1");
    add(9, "Odd", "x");
    const SchemeControls c = RefreshSchemeTables(s);
    EXPECT_EQ(s.Header.SchemeCount, 5);
    // The index is the number in the entry's second cell, 3, and not its place in the register,
    // where Wind A comes first.
    EXPECT_EQ(s.Settings.SchemeNameTable[3], "Wind A");
    EXPECT_EQ(s.Settings.SchemeCategory[3], 2);
    EXPECT_EQ(s.Settings.SchemeCategory[1], 1);
    EXPECT_EQ(s.Register.Entry(3).Cells[2], "Stałe"); // the register keeps its word
    // Only the entries of kind 9 are listed, in register order and not by scheme number. Odd is
    // listed too, although its number cell "x" is not a number.
    EXPECT_EQ(c.SchemeList, QStringList({"NONE", "Wind A", "Dead", "Odd"}));
    EXPECT_EQ(c.SpinMax, 5);
    EXPECT_EQ(c.SpinValue, 1);
    EXPECT_TRUE(c.GravityDown);
    // A position in the list above, where 1 is Wind A, and not a scheme number. The category below
    // belongs to that same item: Wind A is scheme 3 and has category 2.
    EXPECT_EQ(c.SchemeIndex, 1);
    EXPECT_EQ(c.CategoryIndex, 2);

    // Without entries the controls rest at 0, the place of NONE, whereas the store above starts at
    // the first scheme.
    ModelStore none;
    const SchemeControls n = RefreshSchemeTables(none);
    EXPECT_EQ(n.SpinValue, 0);
    EXPECT_EQ(n.SchemeIndex, 0);
    EXPECT_FALSE(n.GravityDown);
}

// The model is saved under the name it is known by (the caption's, beside
// its backup and its results). A link planted at that name or the backup's
// while the model was open (the folder may be shared) is replaced, or left,
// and never written through: the file it names stays as it was. A model the
// user opened through a link of their own is saved under the link's name
// too; the file the link named keeps the model as it was read.
TEST_F(FileTest, ALinkAtTheModelsNameIsReplacedByTheSaveNeverWrittenThrough) {
    const QString victim = Put("precious.txt", "the user's own file");
    const QString path = Put("m.klt", GoldenModelFile({.description = false}));
    // The first argument is the file pointed to, the second the link. Copying the model to m.bak
    // would otherwise write into precious.txt.
    ASSERT_TRUE(QFile::link(victim, dir.filePath("m.bak")));
    ASSERT_TRUE(OtworzZbiorKelta(store, path, nb).Ok());
    EXPECT_TRUE(QFileInfo(dir.filePath("m.bak")).isSymLink()); // no backup through it
    // The model is now open and its file gone, with a link in its place, so the save meets a link
    // that was not there at the time of the read.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(victim, path));
    store.Description = QStringLiteral("changed");
    ASSERT_TRUE(ZapiszDane(store, path, nb).Ok);
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(Get(path), SerializeModel(store));
    EXPECT_EQ(Get(victim), "the user's own file");

    const QString real = Put("real.klt", GoldenModelFile({.description = false}));
    const QString own = dir.filePath("own.klt");
    ASSERT_TRUE(QFile::link(real, own));
    ModelStore opened;
    ASSERT_TRUE(OtworzZbiorKelta(opened, own, nb).Ok());
    // Reading through a link is allowed. The backup goes beside the link, under the link's name,
    // and holds what the linked file held.
    EXPECT_EQ(Get(dir.filePath("own.bak")), Get(real));
    opened.Description = QStringLiteral("edited");
    ASSERT_TRUE(ZapiszDane(opened, own, nb).Ok);
    EXPECT_FALSE(QFileInfo(own).isSymLink());
    EXPECT_EQ(Get(own), SerializeModel(opened));
    EXPECT_EQ(Get(real), GoldenModelFile({.description = false}));
}

// The folder does not exist, so the file cannot be created. The save button must then stay as it
// is, since the changes are still unsaved; a release would tell the user otherwise.
TEST_F(FileTest, FailedSaveSaysWhyAndKeepsTheFile) {
    const SaveResult r = ZapiszDane(store, dir.filePath("missing/folder/m.klt"), nb);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Message.contains("missing/folder/m.klt"));
    EXPECT_EQ(editor.released, 0);
    // A successful save replaces the old file whole.
    const QString path = Put("keep.klt", QByteArray(500000, 'x'));
    ASSERT_TRUE(ZapiszDane(store, path, nb).Ok);
    EXPECT_EQ(Get(path), SerializeModel(store));
    EXPECT_EQ(editor.released, 1);
}

TEST_F(FileTest, ReadingWidensTheExtentToEveryPoint) {
    store.Header.ExtentMin = TPoint3D(0, 0, 0);
    store.Header.ExtentMax = TPoint3D(1, 1, 1);
    // X lies above the extent, Z below it and Y inside, so one point covers all three cases. The
    // extent moves 0.001 beyond the point, to 100.001 and -4.001, and the limit that already holds
    // Y stays exactly 1.
    store.Obj(store.AddObject(KindPoint)).Point = TPoint3D(100, 0.5f, -4);
    const QString path = dir.filePath("wide.klt");
    ASSERT_TRUE(ZapiszDane(store, path, nb).Ok);
    ModelStore opened;
    ASSERT_TRUE(OtworzZbiorKelta(opened, path, nb).Ok());
    EXPECT_FLOAT_EQ(opened.Header.ExtentMax.X, 100.001f);
    EXPECT_FLOAT_EQ(opened.Header.ExtentMin.Z, -4.001f);
    EXPECT_EQ(opened.Header.ExtentMax.Y, 1);
    EXPECT_EQ(opened.Header.ObjectCapacity, ObjectCapacityStep);
}

TEST_F(FileTest, LargeModelSurvivesSaveAndOpenWhole) {
    // Enough objects that a save lays them out in several parts, the last
    // one partly filled.
    constexpr int Objects = 5000;
    for (int i = 1; i <= Objects; ++i) {
        ModelObject& o = store.Obj(store.AddObject(i % 2 ? KindPoint : KindLine));
        o.Point = TPoint3D(float(i), 0, 0);
        o.Ref(4, ObjectListSize) = i; // an entry beyond the list's length, kept all the same
        if (o.Kind == KindLine) {
            // Between the points before and after it.
            o.Ref(1, 1) = i - 1;
            // Odd numbers are points, so both neighbours of an even number are. The last line,
            // 5000, has no object after it and takes 4997, also a point; a reference past the end
            // would make the model invalid.
            o.Ref(1, 2) = i + 1 <= Objects ? i + 1 : i - 3;
            o.Len(1) = 2;
        }
        o.Divisions = int16_t(i % 300);
    }
    store.Description = QStringLiteral("duży model");
    const QString path = dir.filePath("large.klt");
    ASSERT_TRUE(ZapiszDane(store, path, nb).Ok);
    const QByteArray saved = Get(path);
    EXPECT_EQ(saved, SerializeModel(store));
    // The description has 10 characters and a terminator of 2 bytes each, after its 4 byte size:
    // 26 bytes behind the last object.
    EXPECT_EQ(saved.size(), DescriptionOffset(Objects) + 4 + 2 * (10 + 1));

    ModelStore opened;
    ASSERT_TRUE(OtworzZbiorKelta(opened, path, nb).Ok());
    ASSERT_EQ(opened.Header.N, Objects);
    // Both ends of the model and both sides of 2048 and 4096, where an error in joining parts
    // would shift or lose records.
    for (int i : {1, 2048, 2049, 4096, 4097, Objects}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(opened.Obj(i).Ref(4, ObjectListSize), i);
        EXPECT_EQ(opened.Obj(i).Point.X, float(i));
        EXPECT_EQ(opened.Obj(i).Divisions, i % 300);
    }
    EXPECT_EQ(opened.Description, store.Description);
    EXPECT_EQ(Get(dir.filePath("large.bak")), saved);
}

// Opening reads into the byte buffer and the object records of the models
// opened before. Whatever they held, each model opened equals a fresh read of
// its file, and a file refused half way through its objects leaves the open
// model as it was.
TEST_F(FileTest, ModelsOpenedOneAfterAnotherEqualFreshReads) {
    ModelStore big; // larger than the golden model, every record filled
    for (int i = 1; i <= 300; ++i) {
        ModelObject& o = big.Obj(big.AddObject(i % 3 ? KindPoint : KindLine));
        o.Point = TPoint3D(float(i), float(-i), 0.5f);
        o.Groups.Include(uint8_t(i % 7));
        o.Registers.Include(uint8_t(i % 5));
        o.SpareWord = i;
        o.ElementCount = 2 * i;
        // Objects 1 and 2 are points, as only multiples of 3 are lines, so each of the lines has
        // valid ends.
        if (o.Kind == KindLine) {
            o.Len(1) = 2;
            o.Ref(1, 1) = 1;
            o.Ref(1, 2) = 2;
            o.Divisions = int16_t(i % 9 + 1);
        }
    }
    big.Register.Count = 1;
    big.Register.Entry(1).Cells[0] = QStringLiteral("Stal");
    big.Description = QStringLiteral("model B");
    const QString a = Put("a.klt", GoldenModelFile());
    const QString b = dir.filePath("b.klt");
    ASSERT_TRUE(ZapiszDane(big, b, nb).Ok);
    QByteArray damagedBytes = Get(b);
    // 199 records are skipped, so this is the kind of object 200 of 300. The objects before it are
    // sound and have been read by the time the fault is met.
    damagedBytes[ModelFileHeaderSize + 256 * RegisterRecordSize + 199 * ObjectRecordSize + 476] =
        char(99); // kind
    const QString damaged = Put("damaged.klt", damagedBytes);

    // The loop compares with fresh reads and not with the file bytes, because a read itself may
    // change the store, for example by widening the extent.
    auto freshRead = [&](const QString& path) {
        ModelStore fresh;
        EXPECT_TRUE(OtworzZbiorKelta(fresh, path, nb).Ok());
        return SerializeModel(fresh);
    };
    const QByteArray readA = freshRead(a), readB = freshRead(b);
    // If the two models gave equal bytes, the loop below could not tell which of them was open.
    ASSERT_NE(readA, readB);

    // The order covers the step from the small model to the large one and back, and a refusal
    // while each of them is open, followed by an open of the other. Records left over from the
    // larger model or from the refused file would show in the next comparison.
    for (const QString& path : {a, b, damaged, a, damaged, b, a, b}) {
        const QByteArray before = SerializeModel(store);
        const OpenResult r = OtworzZbiorKelta(store, path, nb);
        if (path == damaged) {
            EXPECT_EQ(r.Status, OpenStatus::Refused);
            EXPECT_EQ(SerializeModel(store), before);
        } else {
            ASSERT_TRUE(r.Ok()) << r.Message.toStdString();
            EXPECT_EQ(SerializeModel(store), path == a ? readA : readB) << path.toStdString();
            EXPECT_EQ(store.Undo.Position(), 1);
        }
    }
}
