/*
 * Works on paths as plain strings: two helpers find where the file name and its extension start,
 * and replacing or searching cuts the path there, leaving the folder part as the caller spelt it.
 */
#include "core/file_names.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace kelta {

namespace {

qsizetype NameStart(const QString& path) {
    // With no separator both searches give -1, so the name starts at 0.
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
}

// The dot that starts the extension, or -1.
qsizetype ExtensionDot(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // For "a.b/c" the dot is at 1 but the name starts at 4, so there is no extension.
    return dot >= NameStart(path) ? dot : -1;
}

} // namespace

QString KeptPath(const QString& path) {
    if (path.isEmpty() || path == QLatin1String("Noname1.klt")) return path;
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString ReplaceExtension(const QString& path, const QString& ext) {
    const qsizetype dot = ExtensionDot(path);
    return (dot < 0 ? path : path.left(dot)) + ext;
}

QString FindWithExtensionCase(const QString& path) {
    if (path.isEmpty()) return {};
    if (QFileInfo(path).isFile()) return path;
    const qsizetype dot = ExtensionDot(path);
    if (dot < 0) return {};
    const qsizetype start = NameStart(path);
    const QString stem = path.mid(start, dot - start);
    const QString ext = path.mid(dot);
    const QDir folder(start > 0 ? path.left(start) : QStringLiteral("."));
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        // Equal length leaves only the extension's letters to differ.
        if (name.size() != stem.size() + ext.size()) continue;
        if (!name.startsWith(stem, Qt::CaseSensitive)) continue;
        if (name.mid(stem.size()).compare(ext, Qt::CaseInsensitive) == 0) return path.left(start) + name;
    }
    return {};
}

} // namespace kelta
