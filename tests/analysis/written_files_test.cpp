// The files the analysis bridge writes into a model's or results' folder,
// which others may write too: the module's input, the spectral input, the
// SAP IV export, the run's parameter file and the binary results, converted
// and with a scheme appended. A link planted at any of their names was
// followed (QSaveFile) and the file it named replaced: "Oblicz" left the
// module's input in a file of the user's elsewhere. Now the link itself is
// replaced and the file it names stays as it was. The binary results took
// mode 0600 whatever the umask, and a results name of 249 bytes or more
// could not be converted (its temporary name passed 255 bytes).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <sys/stat.h>

#include "analysis/binary_results.h"
#include "analysis/module_run.h"
#include "analysis/run_parameters.h"
#include "analysis/sap4_export.h"
#include "analysis/solver_input.h"
#include "analysis_fixture.h"
#include "wyn_builder.h"

namespace kelta {
namespace {

using test::AnalysisModel;

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

bool IsLink(const QString& path) {
    return QFileInfo(path).isSymLink();
}

mode_t Mode(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A column of two BEAM-3D bars, clamped at its foot, loaded at its top in
// one scheme: enough for the module's input and the SAP IV export.
void Column(AnalysisModel& m) {
    const int steel = m.Material();
    const int ipe = m.Entry(2, 2, "IPE200", {"0,00285", "0", "", "6,98E-08", "1,943E-05", "1,42E-06"});
    const int support = m.Entry(4, 1, "S1", {"Yes", "Yes", "Yes", "Yes", "Yes", "Yes"});
    m.Entry(3, 1, "F1", {"1", "10", "x"});
    m.Schemes(1);
    m.Node(0, 0, 0, {support});
    m.Node(0, 0, 1.5f);
    m.Node(0, 0, 3);
    m.Node(1, 0, 0);
    m.Load(3, 1, 0, 10.0f);
    for (auto [a, b] : {std::pair{1, 2}, std::pair{2, 3}}) {
        const int e = m.Element(test::Beam, {a, b, 4});
        m.s.Mesh(e).MaterialWord |= 2 << 8; // section entry 2
        m.s.Mesh(e).SpringStiffness = {0.00285f, 6.98e-8f, 1.943e-5f, 1.42e-6f, 0, 0};
        for (int entry : {steel, ipe})
            m.s.Mesh(e).ElementRegisters.Include(entry - 1);
    }
}

// The binary results of the small frame converted beside its text results,
// and opened for the scheme calculator; false with the problem.
testing::AssertionResult ConvertAndOpen(const QString& wyn, const QString& bit, ModelStore& store,
                                        ResultsFile& file) {
    Write(wyn, test::SmallFrame().Text());
    LoadedResults loaded;
    ResultsProblem problem;
    if (!KonwertujWynDoBit(wyn, bit, store, loaded, problem))
        return testing::AssertionFailure() << "conversion: " << problem.En.toStdString();
    ApplyLoadedResults(store, std::move(loaded));
    LoadedResults again;
    if (!ReadBinaryResults(bit, again, problem))
        return testing::AssertionFailure() << "reading: " << problem.En.toStdString();
    QString reason;
    if (!file.Open(again.Info, reason))
        return testing::AssertionFailure() << "opening: " << reason.toStdString();
    return testing::AssertionSuccess();
}

} // namespace

TEST(WrittenFiles, ALinkPlantedAtAnyNameTheBridgeWritesIsReplacedNotFollowed) {
    AnalysisModel m;
    Column(m);
    const QString elsewhere = m.dir.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString victim = QDir(elsewhere).filePath("precious.txt");
    const QByteArray own = "the user's own file\n";
    ModelStore results;
    ResultsFile open;
    QString refusal;
    struct Writer {
        const char* What;
        QString Name;                // where the link is planted
        std::function<bool()> Write; // true when it reports success
        bool Written = true;         // false: refused, naming the file
    };
    const QString accelerogram = m.dir.filePath("acc.txt");
    Write(accelerogram, "0.0 1.0\n0.1 2.0\n0.2 3.0\n");
    const Writer writers[] = {
        {"the module's input", m.ZivPath(), [&] { return EksportToKelta(m.s, m.nb).Ok; }},
        {"the SAP IV export", m.ZivPath(), [&] { return EksportToSAP4(m.s, m.nb).Ok; }},
        {"the spectral input", m.dir.filePath("acc.ZIV"),
         [&] {
             AnalysisDialogValues v;
             v.Kind = Spectral;
             v.Input = accelerogram;
             v.Output = m.dir.filePath("acc.WYN");
             v.Multiplier = "1";
             return PrepareRun(v, {}, 1, 1).Ready;
         }},
        {"the run's parameter file", m.dir.filePath("AST1.TMP"),
         [&] {
             QString reason;
             return WriteParameterFile(m.dir.filePath("AST1.TMP"), "in\r\nout\r\n1 2 3\r\n", reason);
         }},
        {"the binary results", m.dir.filePath("frame.BIT"),
         [&] {
             return ConvertAndOpen(m.dir.filePath("frame.WYN"), m.dir.filePath("frame.BIT"), results, open);
         }},
        // Planted while the results are open, before the calculator rewrites
        // them: the file under the name is no longer the one open, and is
        // neither read into the results nor replaced.
        {"the binary results rewritten", m.dir.filePath("frame.BIT"),
         [&] {
             ResultsProblem problem;
             const bool done = DopiszSchematDoBin(results, open, false, problem);
             refusal = problem.En;
             return done;
         },
         false},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.What);
        Write(victim, own);
        QFile::remove(w.Name);
        ASSERT_TRUE(QFile::link(victim, w.Name));
        EXPECT_EQ(w.Write(), w.Written)
            << m.monitor.lines.join('\n').toStdString() << m.messages.texts.join('\n').toStdString();
        EXPECT_EQ(Read(victim), own);
        if (w.Written) {
            EXPECT_FALSE(IsLink(w.Name));
            EXPECT_FALSE(Read(w.Name).isEmpty());
        } else {
            EXPECT_TRUE(refusal.contains(w.Name)) << refusal.toStdString();
        }
        EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden), QStringList({"precious.txt"}));
    }
    // Nothing of the writers' own is left behind in the folder.
    EXPECT_EQ(QDir(m.dir.path()).entryList({".kelta-*"}, QDir::Files | QDir::Hidden), QStringList());
}

// The binary results get the permissions a new file gets under the user's
// umask, as the model beside them does, so a user shares results as they
// share models; a rewrite keeps them.
TEST(WrittenFiles, BinaryResultsFollowTheUmask) {
    QTemporaryDir dir;
    const mode_t before = ::umask(022);
    for (mode_t mask : {mode_t(022), mode_t(027)}) {
        SCOPED_TRACE(mask);
        ::umask(mask);
        const QString bit = dir.filePath(QStringLiteral("frame%1.BIT").arg(mask));
        ModelStore store;
        ResultsFile file;
        ASSERT_TRUE(ConvertAndOpen(dir.filePath("frame.WYN"), bit, store, file));
        EXPECT_EQ(Mode(bit), 0666 & ~mask);
        ResultsProblem problem;
        ASSERT_TRUE(DopiszSchematDoBin(store, file, false, problem)) << problem.En.toStdString();
        EXPECT_EQ(Mode(bit), 0666 & ~mask);
    }
    ::umask(before);
}

// A results name of 250 bytes, 5 below the system's limit of a name: its
// temporary named ".BIT" + ".XXXXXX" passed the limit, and the conversion
// failed. Converted, then a scheme appended (its records wait in a scratch
// file beside it), and nothing but the run's own files left.
TEST(WrittenFiles, AResultsNameOf250BytesIsConvertedAndRewritten) {
    QTemporaryDir dir;
    const QString base = QString(246, QLatin1Char('r'));
    const QString wyn = dir.filePath(base + ".WYN"), bit = dir.filePath(base + ".BIT");
    ASSERT_EQ(QFile::encodeName(QFileInfo(bit).fileName()).size(), 250);
    ModelStore store;
    ResultsFile file;
    ASSERT_TRUE(ConvertAndOpen(wyn, bit, store, file));
    const qint64 size = QFileInfo(bit).size();
    // The new scheme's element records wait in a scratch file beside it.
    const std::vector<uint8_t> records(1344 * 3, 0);
    ASSERT_TRUE(file.WriteAt(file.Size(), records.data(), int64_t(records.size())));
    file.Info().SetNames.push_back("Kombinacja");
    file.Info().SetCategories.push_back(0);
    ResultsProblem problem;
    ASSERT_TRUE(DopiszSchematDoBin(store, file, true, problem)) << problem.En.toStdString();
    EXPECT_EQ(file.Info().Sets, 3);
    EXPECT_GT(QFileInfo(bit).size(), size);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QFileInfo(bit).fileName(), QFileInfo(wyn).fileName()}));
}

} // namespace kelta
