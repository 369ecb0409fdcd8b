#pragma once
// The start of every test that works on an open results file: the text
// results written as "r.WYN" in a folder, converted into "r.BIT" beside it,
// put into the store and the binary file opened; or the real module run on
// a solver input.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "analysis/binary_results.h"
#include "analysis/module_run.h"
#include "analysis/run_parameters.h"
#include "analysis/wyn_builder.h"
#include "core/model_store.h"

namespace kelta::test {

// Fails with the conversion's or the open's own words; info, when given,
// receives the open file's description.
inline ::testing::AssertionResult ConvertAndOpen(const WynBuilder& b, const QTemporaryDir& dir, ModelStore& store,
                                                 ResultsFile& file, ResultsFileInfo* info = nullptr) {
    const QString wyn = dir.filePath(QStringLiteral("r.WYN"));
    QFile f(wyn);
    if (!f.open(QIODevice::WriteOnly) || f.write(b.Text()) < 0)
        return ::testing::AssertionFailure() << "cannot write " << wyn.toStdString();
    f.close();
    LoadedResults loaded;
    ResultsProblem problem;
    if (!KonwertujWynDoBit(wyn, dir.filePath(QStringLiteral("r.BIT")), store, loaded, problem))
        return ::testing::AssertionFailure() << "conversion refused: " << problem.En.toStdString();
    const ResultsFileInfo opened = loaded.Info;
    ApplyLoadedResults(store, std::move(loaded));
    QString reason;
    if (!file.Open(opened, reason))
        return ::testing::AssertionFailure() << "cannot open the results file: " << reason.toStdString();
    if (info) *info = opened;
    return ::testing::AssertionSuccess();
}

// The computation module built beside the program run as the program
// starts it: a parameter file "AST1.TMP" in folder naming input and output,
// the run's parameters p. Fails with the module's log when it ends with
// another code than 0.
inline ::testing::AssertionResult RunBuiltModule(const QString& folder, const QString& input,
                                                 const QString& output,
                                                 const RunParameters& p = RunParameters()) {
    const QString module = ModuleProgramPath(QStringLiteral(KELTA_BINARY_DIR));
    if (!QFileInfo(module).isExecutable())
        return ::testing::AssertionFailure() << "no computation module at " << module.toStdString();
    const QString ast1 = QDir(folder).filePath(QStringLiteral("AST1.TMP"));
    QString reason;
    if (!WriteParameterFile(ast1, ParameterFileText(input, output, p), reason))
        return ::testing::AssertionFailure()
               << "cannot write " << ast1.toStdString() << ": " << reason.toStdString();
    QProcess run;
    run.setWorkingDirectory(folder);
    run.start(module, {ast1});
    if (!run.waitForFinished(120000)) return ::testing::AssertionFailure() << "the module did not end";
    if (run.exitCode() != 0)
        return ::testing::AssertionFailure()
               << "code " << run.exitCode() << ": " << run.readAllStandardOutput().toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace kelta::test
