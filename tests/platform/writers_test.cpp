// Every way the program, its converter and its other tools write a file,
// found in their sources. A file written into a model's or results' folder
// must go through the one writer (platform/file_access.h), which never
// follows a link planted at the final name and never leaves half a file;
// the table below lists, with the reason, each place that writes otherwise
// (into memory, a scratch file that never takes a name, the module's own
// writer with the same rule). A new way of writing anywhere else fails here,
// named by file and line.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

#include "listed_places.h"

namespace {

using listed::Allowed;
using listed::Key;
using listed::Way;

// The kinds of write, as they show in a line of code.
const Way Ways[] = {
    {"QSaveFile", R"(\bQSaveFile\b)"},
    {"QTemporaryFile", R"(\bQTemporaryFile\b)"},
    {"a device opened for writing",
     R"(\b(QIODevice|QFile|QFileDevice)::(WriteOnly|ReadWrite|Append|Truncate)\b)"},
    {"a C++ file stream", R"(\b(ofstream|fstream|filebuf)\b)"},
    {"a C file opened for writing", R"(\b(fopen|freopen|fdopen|popen)\s*\([^,]*,\s*"[^"]*[wa+])"},
    {"a file opened for writing", R"(\b(O_CREAT|O_WRONLY|O_RDWR|O_TRUNC|O_APPEND)\b|\bcreat\s*\()"},
    {"a temporary made by the system", R"(\b(mkstemps?|mkostemps?|tmpfile|tmpnam|mktemp)\s*\()"},
    {"a picture or document writer", R"(\b(QPdfWriter|QImageWriter|QSettings|QLockFile)\b)"},
    {"a print dialog, which may print to a file", R"(\bQPrintDialog\s*\(|\bsetOutputFileName\s*\()"},
    {"a picture saved", R"(\.save\s*\(\s*[^)\s])"},
    {"a copy, rename or link onto a name",
     R"(\b(QFile::copy|QFile::rename|QFile::link|QDir\(\)\.rename|copy_file|copy_file_range|renameat2?|symlink)\b|\b(std::|::)?(rename|link)\s*\()"},
    {"a write through a link", R"(\bLinks::Followed\b)"},
};

// The places that write otherwise, each with its reason.

const Allowed Places[] = {
    // The program.
    {"src/analysis/analysis_settings.cpp", "a write through a link", 1,
     "the analysis settings live in the user's own settings folder, which nobody else writes: a link the "
     "user keeps there (to a shared set of settings) is written through"},
    {"src/core/ui/appearance_keeper.cpp", "a write through a link", 1,
     "the default appearance profile, in the user's own settings folder, as above"},
    {"src/analysis/binary_results.cpp", "QTemporaryFile", 1,
     "the records of a scheme being appended wait in a scratch file beside the results: made new (never "
     "through a link), removed with its object, never given a name of its own; the rewrite that takes "
     "them in goes through the writer"},
    {"src/results/report_page.cpp", "a device opened for writing", 1,
     "the report page is made in a buffer in memory, then written by the writer"},
    {"src/results/report_page.cpp", "a picture or document writer", 1,
     "the PDF writer draws into that buffer in memory"},
    {"src/view/pictures.cpp", "a device opened for writing", 1,
     "a picture is encoded into a buffer in memory, then written by the writer"},
    {"src/view/pictures.cpp", "a picture saved", 1, "the encoding into that buffer"},
    {"src/view/ui/drawing_commands.cpp", "a print dialog, which may print to a file", 1,
     "printing: a file, when the user prints to one, is named by the user in the print dialog and "
     "written by the system's print engine; the program names no file"},
    {"src/results/ui/chart_window.cpp", "a print dialog, which may print to a file", 1,
     "printing a chart, as above"},
    // The computation module: no Qt and none of the program's libraries, so
    // a writer of its own with the same rule (base/file_text.h): a
    // temporary made new under an unpredictable name, never through a link,
    // renamed over the final name, which replaces a link there itself.
    {"tools/modul264/base/file_text.cpp", "a file opened for writing", 1,
     "the module's writer creates its temporary (O_CREAT | O_EXCL | O_NOFOLLOW)"},
    {"tools/modul264/base/file_text.cpp", "a C file opened for writing", 1,
     "the module's writer buffers that temporary"},
    {"tools/modul264/base/file_text.cpp", "a copy, rename or link onto a name", 1,
     "the module's writer renames the whole temporary over the final name"},
    {"tools/modul264/base/signal_guard.cpp", "a file opened for writing", 1,
     "the status at the processor-time limit, written from the signal handler the writer's way"},
    {"tools/modul264/base/signal_guard.cpp", "a copy, rename or link onto a name", 1,
     "that status renamed over its name"},
};

} // namespace

TEST(Writers, EveryWayOfWritingAFileIsTheWriterOrListedWithItsReason) {
    const QString root = QStringLiteral(KELTA_SOURCE_DIR);
    std::vector<QRegularExpression> ways;
    QStringList any;
    for (const Way& w : Ways) {
        ways.emplace_back(QString::fromLatin1(w.Pattern));
        any << QStringLiteral("(?:%1)").arg(QString::fromLatin1(w.Pattern));
    }
    // One look at each file and line first: most show no way at all.
    const QRegularExpression anyWay(any.join(QLatin1Char('|')));
    // Found: the lines of each file and way.
    QMap<QString, QStringList> found;
    for (const char* top : {"src", "tools"}) {
        QDirIterator it(root + QLatin1Char('/') + QLatin1String(top), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString file = path.mid(root.size() + 1);
            // The one writer itself.
            if (file.startsWith(QStringLiteral("src/platform/"))) continue;
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
            const QString text = QString::fromUtf8(f.readAll());
            if (!anyWay.match(text).hasMatch()) continue;
            int number = 0;
            for (const QString& whole : text.split(QLatin1Char('\n'))) {
                ++number;
                const QString line = whole.trimmed();
                if (line.startsWith(QStringLiteral("//")) || line.startsWith(QLatin1Char('*')) ||
                    line.startsWith(QStringLiteral("#include")) || !anyWay.match(line).hasMatch())
                    continue;
                for (size_t k = 0; k < ways.size(); ++k)
                    if (ways[k].match(line).hasMatch())
                        found[Key(file, QString::fromLatin1(Ways[k].Name))]
                            << QStringLiteral("%1: %2").arg(number).arg(line);
            }
        }
    }
    listed::ExpectFoundAsListed(
        found, Places,
        "writes a file other than through platform/file_access.h: write through "
        "platform::OutputFile or WriteWholeFile, or list the place here with its reason");
}
