#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "analysis/binary_results.h"
#include "analysis/results_loading.h"
#include "converted_results.h"
#include "core/model_store.h"
#include "wyn_builder.h"

namespace kelta {
namespace {

void Write(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The hooks of a road, recording what the windows were asked.
struct Recorder {
    QString chosen;
    QStringList errors, infos, monitor;
    QStringList modelsRead;
    int back = 0, shown = 0;
    bool continueWithout = true;
    ResultsRoadHooks Hooks() {
        ResultsRoadHooks h;
        h.AskForFile = [this] { return chosen; };
        h.ReadModel = [this](const QString& p) {
            modelsRead << p;
            return true;
        };
        h.ContinueWithoutModel = [this](const QString&) { return continueWithout; };
        h.Error = [this](const QString& s) { errors << s; };
        h.Information = [this](const QString& s) { infos << s; };
        h.Monitor = [this](const QString& s) { monitor << s; };
        h.BackToModel = [this] { ++back; };
        h.ShowResultsView = [this] { ++shown; };
        return h;
    }
};

class ResultsRoad : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    ModelStore store;
    ResultsFile file;
    ResultsRoadNames names;
    Recorder rec;
};

TEST_F(ResultsRoad, ADialogCancelledLoadsNothing) {
    rec.chosen.clear();
    EXPECT_EQ(GrafikaWynikowPobierz(store, file, names, 0, "ignored.WYN", rec.Hooks()), ResultsRoadOutcome::Cancelled);
    EXPECT_EQ(store.ResultsLoaded, 0);
    EXPECT_EQ(rec.shown + rec.back + int(rec.errors.size()), 0);
    EXPECT_EQ(GrafikaWynikowPobierz(store, file, names, 1, dir.filePath("model.txt"), rec.Hooks()),
              ResultsRoadOutcome::NotResults);
    EXPECT_TRUE(rec.infos.value(0).startsWith("To nie jest zbiór wyników: "));
}

TEST_F(ResultsRoad, TextThenBinaryRoadWithTheModelFoundInAnyCase) {
    const QString wyn = dir.filePath("rama.wyn");
    Write(wyn, test::SmallFrame().Text());
    Write(dir.filePath("rama.klt"), "model");
    // A 2D model with three support entries: they all stay.
    store.Units.Model3D = 0;
    for (int n = 1; n <= 3; ++n) {
        store.Register.Entry(n).Group = 4;
        store.Register.Entry(n).Kind = 1;
    }
    store.Register.Count = 3;
    ASSERT_EQ(GrafikaWynikowPobierz(store, file, names, 1, wyn, rec.Hooks()), ResultsRoadOutcome::Loaded)
        << rec.errors.join("|").toStdString() << rec.monitor.join("|").toStdString();
    EXPECT_EQ(rec.modelsRead, QStringList{dir.filePath("rama.klt")});
    EXPECT_EQ(names.BinaryName, dir.filePath("rama.BIT"));
    EXPECT_EQ(store.ResultsLoaded, 1);
    EXPECT_EQ(store.Counters.NN, 4);
    EXPECT_EQ(store.Register.Count, 3);
    EXPECT_EQ(store.Register.Entry(3).Group, 4);
    EXPECT_EQ(store.SupportEntriesHidden, 1);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(rec.shown, 1);

    // The ".bit" name in lower case takes the binary road.
    const QString bit = dir.filePath("copy.bit");
    ASSERT_TRUE(QFile::copy(names.BinaryName, bit));
    ModelStore other;
    ResultsFile otherFile;
    ResultsRoadNames otherNames;
    Recorder r2;
    r2.continueWithout = true; // no model beside the copy
    ASSERT_EQ(GrafikaWynikowPobierz(other, otherFile, otherNames, 1, bit, r2.Hooks()), ResultsRoadOutcome::Loaded);
    EXPECT_TRUE(r2.modelsRead.isEmpty());
    EXPECT_EQ(otherNames.TextPath, dir.filePath("copy.WYN"));
    EXPECT_EQ(other.Counters.NE, 3);
    EXPECT_EQ(otherFile.Info().Path, bit);
}

TEST_F(ResultsRoad, ARefusedFileLeavesTheModelAndTheOpenResults) {
    const QString wyn = dir.filePath("r.WYN");
    Write(wyn, test::SmallFrame().Text());
    ASSERT_EQ(GrafikaWynikowPobierz(store, file, names, 1, wyn, rec.Hooks()), ResultsRoadOutcome::Loaded);
    const QByteArray oldBit = Read(names.BinaryName);
    std::vector<float> before;
    ASSERT_TRUE(file.ReadNodeSet(NodeFamily::Displacements, 1, before));

    // A damaged text: message 12, the line in the monitor, back to the model.
    QByteArray bad = test::SmallFrame().Text();
    bad.replace(" 4.0000000E+00", "          xxxx");
    Write(wyn, bad);
    ModelStore fresh;
    ResultsFile freshFile;
    EXPECT_EQ(GrafikaWynikowPobierz(fresh, freshFile, names, 1, wyn, rec.Hooks()), ResultsRoadOutcome::Refused);
    EXPECT_EQ(rec.errors.last(), "Błędy w zbiorze wyników - nieprawidłowe obliczenia !!!");
    EXPECT_TRUE(rec.monitor.last().contains("wiersz "));
    EXPECT_EQ(rec.back, 1);
    EXPECT_EQ(fresh.ResultsLoaded, 0);
    EXPECT_EQ(fresh.Counters.NN, 0);
    EXPECT_EQ(Read(names.BinaryName), oldBit);

    // The first road's file stays open and readable.
    std::vector<float> after;
    ASSERT_TRUE(file.ReadNodeSet(NodeFamily::Displacements, 1, after));
    EXPECT_EQ(after, before);

    // A damaged binary file: its message, nothing changes.
    const QString bit = dir.filePath("bad.BIT");
    Write(bit, oldBit.left(30000));
    EXPECT_EQ(GrafikaWynikowPobierz(fresh, freshFile, names, 1, bit, rec.Hooks()), ResultsRoadOutcome::Refused);
    EXPECT_EQ(rec.errors.last(), "Zbiór binarny jest nieczytelny - wczytaj zbiór .WYN");
    EXPECT_EQ(fresh.ResultsLoaded, 0);

    // Answering No to the missing model ends the road.
    Recorder no;
    no.continueWithout = false;
    EXPECT_EQ(GrafikaWynikowPobierz(fresh, freshFile, names, 1, dir.filePath("nomodel.WYN"), no.Hooks()),
              ResultsRoadOutcome::Cancelled);
}

TEST(Spectrum, ColumnsAndRowCount) {
    QTemporaryDir dir;
    QByteArray text = "1 header\r\nLp OKRES  ...\r\n\r\n\r\n\r\n";
    for (int row = 1; row <= 25; ++row) {
        text += QByteArray::number(row) + " " + QByteArray::number(0.1 * row);
        for (int v = 1; v <= 11; ++v) text += " " + QByteArray::number(row * 100 + v);
        text += "\r\n";
    }
    const QString path = dir.filePath("s.WYN");
    Write(path, text);
    const std::array<float, 7> r{0.1f, 2.0f, 0.1f, 0, 0, 0, 0};
    const auto col6 = SpektrumPokazGrafike(path, r, 6);
    ASSERT_EQ(col6.size(), 20u);
    EXPECT_DOUBLE_EQ(col6[2].x(), 0.3);
    EXPECT_DOUBLE_EQ(col6[2].y(), 310); // the 10th value after the period
    EXPECT_DOUBLE_EQ(SpektrumPokazGrafike(path, r, 1)[0].y(), 101);
    // A step not above 0 takes the rows there are.
    EXPECT_EQ(SpektrumPokazGrafike(path, {0.1f, 2.0f, 0, 0, 0, 0, 0}, 2).size(), 25u);
    EXPECT_TRUE(SpektrumPokazGrafike(dir.filePath("none.WYN"), r, 1).empty());
}

// The spectrum is read from the text results beside the results shown,
// which a later run may have written anew: another run's (another kind, or
// other periods) is told, naming the file; the shown run's own, converted
// or not, and a file that cannot be read are not.
TEST(Spectrum, TheTextResultsOfAnotherRunAreNamed) {
    QTemporaryDir dir;
    test::WynBuilder b = test::SmallFrame();
    b.RunKind = 2;
    ModelStore store;
    ResultsFile file;
    ASSERT_TRUE(test::ConvertAndOpen(b, dir, store, file));
    const QString text = dir.filePath("r.WYN"), binary = dir.filePath("r.BIT");
    const auto fromText = ReadResultsRunHead(text), fromBinary = ReadResultsRunHead(binary);
    ASSERT_TRUE(fromText && fromBinary);
    EXPECT_EQ(fromBinary->Integers, fromText->Integers);
    EXPECT_EQ(fromBinary->Reals, fromText->Reals);
    EXPECT_EQ(fromText->Integers[0], 2);
    EXPECT_EQ(fromText->Reals,
              (std::array<float, 7>{0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f})); // the builder's r1..r7

    const ResultsFileInfo& shown = file.Info();
    EXPECT_TRUE(OtherRunText(text, shown.RunIntegers, shown.RunReals, 0).isEmpty());
    std::array<float, 7> periods = shown.RunReals;
    periods[0] = 0.25f;
    EXPECT_EQ(OtherRunText(text, shown.RunIntegers, periods, 1),
              QStringLiteral("The file %1 holds the results of another run than the one shown: the spectrum "
                             "cannot be read from it.")
                  .arg(text));
    std::array<int32_t, 16> kind = shown.RunIntegers;
    kind[0] = 1;
    EXPECT_TRUE(OtherRunText(text, kind, shown.RunReals, 0).contains(text));
    EXPECT_TRUE(OtherRunText(dir.filePath("none.WYN"), kind, periods, 0).isEmpty());
}

} // namespace
} // namespace kelta
