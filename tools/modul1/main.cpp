// Modul-1, the batch converter: Modul-1 -g -m <text model name> <batch path with ".ZIV">
// Reads the batch file beside the given path (same name, extension ".dan" in
// any letter case), writes the text model into the working folder and reports
// through "error.tmp" there: line 1 the code (-1 made, otherwise failed),
// line 2 the message. The language of the messages follows KELTA_LANGUAGE
// (1 English, otherwise Polish).

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "converter.h"
#include "core/line_text.h"
#include "platform/file_access.h"
#include "platform/write_signals.h"

namespace {

enum ExitText { TxtUsage, TxtNoBatch, TxtCannotWrite, TxtBinaryInTheWay, TxtNotAFile };

const char* const Texts[][2] = {
    {"Użycie: Modul-1 -g -m <model tekstowy> <zbiór danych>.ZIV",
     "Usage: Modul-1 -g -m <text model> <batch file>.ZIV"},
    {"Nie znaleziono zbioru danych %1", "The batch file %1 was not found"},
    {"Nie można zapisać %1: %2", "%1 cannot be written: %2"},
    {"%1 jest modelem binarnym; nie zostanie nadpisany", "%1 is a binary model; it is not overwritten"},
    {"%1 nie jest zwykłym plikiem; nie zostanie nadpisany",
     "%1 is not a regular file; it is not overwritten"},
};

// A batch file is text of a few bytes an object; one far beyond that is no
// batch file and is not read.
constexpr int64_t MaxBatchBytes = int64_t(1) << 31;

int Language() {
    return qEnvironmentVariableIntValue("KELTA_LANGUAGE") == 1 ? 1 : 0;
}

QString Tr(ExitText t) {
    return QString::fromUtf8(Texts[t][Language()]);
}

bool IsText(const QByteArray& bytes) {
    for (char ch : bytes) {
        const auto b = uint8_t(ch);
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F) return false;
    }
    return true;
}

// Through a temporary file, so the program never reads half of it. The
// working folder (the batch file's) may be shared: a link planted under the
// name is replaced itself, never followed to the file it names.
kelta::platform::FileFault WriteWhole(const QString& path, const QByteArray& bytes) {
    return kelta::platform::WriteWholeFile(path, bytes, false, kelta::platform::Links::Refused);
}

int Report(int code, const QString& message) {
    // The message is line 2 and nothing more: a batch file's name or a word
    // of it holding a line break or another control character shows it.
    WriteWhole(QStringLiteral("error.tmp"),
               QByteArray::number(code) + '\n' + kelta::LineControlsShown(message).toUtf8() + '\n');
    return code == -1 ? 0 : 1;
}

// The batch file beside zivPath: same name, extension ".dan" in any case.
QString FindBatch(const QString& zivPath) {
    const QFileInfo fi(zivPath);
    QString base = fi.fileName();
    if (const qsizetype dot = base.lastIndexOf('.'); dot > 0) base.truncate(dot);
    const QString wanted = base + QStringLiteral(".dan");
    const QDir dir = fi.absoluteDir();
    for (const QString& name : dir.entryList(QDir::Files | QDir::System | QDir::Hidden))
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) return dir.filePath(name);
    return {};
}

} // namespace

int main(int argc, char** argv) {
    // A text model past the file-size limit is reported in "error.tmp"
    // (which is short) rather than ending the converter without an answer.
    kelta::platform::CatchFailedWriteSignals();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 4 || args[0] != "-g" || args[1] != "-m" || args[2].isEmpty() ||
        QFileInfo(args[2]).fileName() != args[2])
        return Report(4, Tr(TxtUsage));
    const QString outName = args[2];

    const QString batchPath = FindBatch(args[3]);
    if (batchPath.isEmpty()) return Report(2, Tr(TxtNoBatch).arg(QDir::toNativeSeparators(args[3])));
    // Only a regular file of a batch file's size is read: a pipe, a device
    // or a link to one is refused without being opened for reading.
    QByteArray batch;
    const kelta::platform::FileFault readFault =
        kelta::platform::ReadWholeFile(batchPath, MaxBatchBytes, batch);
    if (readFault != kelta::platform::FileFault::None)
        return Report(2, kelta::platform::ReadFaultMessage(readFault, batchPath, Language()));

    // A binary model of that name is the user's work: never written over.
    // Its first bytes tell; what is there but is no regular file of its own
    // (a link too) is never replaced either.
    const QString outPath = QDir::current().filePath(outName);
    kelta::platform::InputFile existing;
    const kelta::platform::FileFault outFault =
        existing.Open(outName, kelta::platform::AnySize, kelta::platform::Links::Refused);
    if (outFault == kelta::platform::FileFault::NotRegularFile ||
        outFault == kelta::platform::FileFault::Link)
        return Report(3, Tr(TxtNotAFile).arg(outPath));
    if (outFault == kelta::platform::FileFault::None) {
        QByteArray head(int(std::min<int64_t>(existing.Size(), 1 << 20)), '\0');
        const bool text =
            existing.ReadAt(0, head.data(), head.size()) == kelta::platform::FileFault::None && IsText(head);
        existing.Close();
        if (!text) return Report(3, Tr(TxtBinaryInTheWay).arg(outPath));
    }

    const modul1::Conversion c = modul1::Convert(batch, QFileInfo(batchPath).fileName(), Language());
    if (c.Code != -1) {
        // No stale text model of an earlier run is left to be taken for this one.
        QFile::remove(outName);
        return Report(c.Code, c.Message);
    }
    if (const auto fault = WriteWhole(outName, c.TextModel); fault != kelta::platform::FileFault::None)
        return Report(3, Tr(TxtCannotWrite).arg(outPath, kelta::platform::FileFaultText(fault, Language())));
    return Report(-1, c.Message);
}
