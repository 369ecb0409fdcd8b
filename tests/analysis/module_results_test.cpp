#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "analysis/binary_results.h"
#include "analysis/module_run.h"
#include "analysis/text_results.h"
#include "converted_results.h"
#include "core/model_store.h"

namespace kelta {
namespace {

// The computation module built beside the program computes the solver input
// of a small frame; what it writes converts, and the converted values are
// the module's own numbers.
TEST(ModuleResults, TheModulesResultsConvert) {
    const QString module = ModuleProgramPath(QStringLiteral(KELTA_BINARY_DIR));
    if (!QFileInfo(module).isExecutable()) GTEST_SKIP() << "no computation module at " << module.toStdString();
    QTemporaryDir dir;
    const QString input = dir.filePath("rama ziv.ZIV"), output = dir.filePath("rama ziv.WYN");
    ASSERT_TRUE(QFile::copy(QStringLiteral(KELTA_SOURCE_DIR "/tests/analysis/golden/frame.ZIV"), input));
    ASSERT_TRUE(test::RunBuiltModule(dir.path(), input, output));
    QString reason;

    ModelStore model;
    LoadedResults loaded;
    ResultsProblem problem;
    ASSERT_TRUE(KonwertujWynDoBit(output, dir.filePath("rama ziv.BIT"), model, loaded, problem))
        << problem.En.toStdString();
    EXPECT_GE(loaded.Info.Sets, 1);
    EXPECT_GT(loaded.Info.NE, 0);

    // The first set's node values in the ".BIT" are the text's, to float.
    QFile text(output);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QByteArray t = text.readAll();
    TextResultsReader reader(t.constData(), size_t(t.size()));
    const TextResultsHead& h = reader.ReadHead();
    std::vector<float> fromText(size_t(h.NN()) * 6);
    reader.ReadNodeSet(NodeFamily::Displacements, 0, fromText.data());
    ResultsFile file;
    ASSERT_TRUE(file.Open(loaded.Info, reason));
    std::vector<float> fromBit;
    ASSERT_TRUE(file.ReadNodeSet(NodeFamily::Displacements, 1, fromBit));
    for (size_t i = 0; i < fromText.size(); ++i) ASSERT_EQ(fromBit[i], fromText[i]) << i;
}

} // namespace
} // namespace kelta
