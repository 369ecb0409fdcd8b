#pragma once
// The start of every test that works on an open results file: the text
// results written as "r.WYN" in a folder, converted into "r.BIT" beside it,
// put into the store and the binary file opened.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "analysis/binary_results.h"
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

} // namespace kelta::test
