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
#include <QSaveFile>

#include "converter.h"

namespace {

enum ExitText { TxtUsage, TxtNoBatch, TxtCannotRead, TxtCannotWrite, TxtBinaryInTheWay };

const char* const Texts[][2] = {
    {"Użycie: Modul-1 -g -m <model tekstowy> <zbiór danych>.ZIV",
     "Usage: Modul-1 -g -m <text model> <batch file>.ZIV"},
    {"Nie znaleziono zbioru danych %1", "The batch file %1 was not found"},
    {"Nie można odczytać zbioru danych %1", "The batch file %1 cannot be read"},
    {"Nie można zapisać %1", "%1 cannot be written"},
    {"%1 jest modelem binarnym; nie zostanie nadpisany", "%1 is a binary model; it is not overwritten"},
};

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

bool WriteWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(bytes);
    return f.commit();
}

// The status file is written whole at once, so the program never reads half of it.
int Report(int code, const QString& message) {
    WriteWhole(QStringLiteral("error.tmp"), QByteArray::number(code) + '\n' + message.toUtf8() + '\n');
    return code == -1 ? 0 : 1;
}

// The batch file beside zivPath: same name, extension ".dan" in any case.
QString FindBatch(const QString& zivPath) {
    const QFileInfo fi(zivPath);
    QString base = fi.fileName();
    if (const qsizetype dot = base.lastIndexOf('.'); dot > 0) base.truncate(dot);
    const QString wanted = base + QStringLiteral(".dan");
    const QDir dir = fi.absoluteDir();
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) return dir.filePath(name);
    return {};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 4 || args[0] != "-g" || args[1] != "-m" || args[2].isEmpty() ||
        QFileInfo(args[2]).fileName() != args[2])
        return Report(4, Tr(TxtUsage));
    const QString outName = args[2];

    const QString batchPath = FindBatch(args[3]);
    if (batchPath.isEmpty()) return Report(2, Tr(TxtNoBatch).arg(QDir::toNativeSeparators(args[3])));
    QFile batch(batchPath);
    if (!batch.open(QIODevice::ReadOnly)) return Report(2, Tr(TxtCannotRead).arg(batchPath));

    // A binary model of that name is the user's work: never written over.
    QFile existing(outName);
    const bool outIsText =
        !existing.exists() || (existing.open(QIODevice::ReadOnly) && IsText(existing.readAll()));
    existing.close();
    if (!outIsText) return Report(3, Tr(TxtBinaryInTheWay).arg(QDir::current().filePath(outName)));

    const modul1::Conversion c =
        modul1::Convert(batch.readAll(), QFileInfo(batchPath).fileName(), Language());
    if (c.Code != -1) {
        // No stale text model of an earlier run is left to be taken for this one.
        QFile::remove(outName);
        return Report(c.Code, c.Message);
    }
    if (!WriteWhole(outName, c.TextModel))
        return Report(3, Tr(TxtCannotWrite).arg(QDir::current().filePath(outName)));
    return Report(-1, c.Message);
}
