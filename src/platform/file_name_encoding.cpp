#include "platform/file_name_encoding.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace kelta::platform {

namespace {

bool Utf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// Each name of folder (its bytes) that is not UTF-8, handed to found until
// it returns true.
template <class Found> void EachNameOutsideUtf8(const QByteArray& folder, Found found) {
    DIR* d = ::opendir(folder.isEmpty() ? "." : folder.constData());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (!Utf8(name) && found(name)) break;
    }
    ::closedir(d);
}

} // namespace

bool NamedOutsideUtf8(const QString& path) {
    // Qt puts U+FFFD where a name's bytes were not UTF-8.
    if (!path.contains(QChar::ReplacementCharacter)) return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    QString reached = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        if (part.isEmpty()) continue;
        const QString next = reached + part;
        struct stat st {};
        if (::lstat(QFile::encodeName(next).constData(), &st) == 0) {
            reached = next + QLatin1Char('/');
            continue;
        }
        // The first part that is not there: is it a name Qt could not read?
        if (!part.contains(QChar::ReplacementCharacter)) return false;
        bool matched = false;
        EachNameOutsideUtf8(QFile::encodeName(reached), [&](const QByteArray& name) {
            matched = QFile::decodeName(name) == part;
            return matched;
        });
        return matched;
    }
    return false;
}

std::vector<QByteArray> NamesOutsideUtf8(const QString& folder) {
    std::vector<QByteArray> names;
    EachNameOutsideUtf8(QFile::encodeName(folder), [&](const QByteArray& name) {
        names.push_back(name);
        return false;
    });
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace kelta::platform
