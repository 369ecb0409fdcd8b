#pragma once
// The scans of the sources that find every way of doing a thing (writing a
// file, turning a real into text) and fail on any place not listed with its
// reason: the way, the list's entry and the comparison of what was found
// with the list.

#include <gtest/gtest.h>

#include <QMap>
#include <QString>
#include <QStringList>
#include <span>

namespace listed {

// A way of doing the thing, as it shows in a line of code.
struct Way {
    const char* Name;
    const char* Pattern;
};

// A place that does it anyway: the file (from the repository's root), the
// way, how many lines show it, and why.
struct Allowed {
    const char* File;
    const char* Way;
    int Lines;
    const char* Reason;
};

inline QString Key(const QString& file, const QString& way) {
    return file + QStringLiteral(" | ") + way;
}

// Each file and way found (keyed by Key, holding the lines that show it)
// matches its entry's count, and each entry is still found: a new place
// fails with `advice`, and a place that no longer does the thing is to be
// dropped from the list.
inline void ExpectFoundAsListed(const QMap<QString, QStringList>& found, std::span<const Allowed> places,
                                const char* advice) {
    QMap<QString, int> allowed;
    for (const Allowed& a : places)
        allowed[Key(QString::fromUtf8(a.File), QString::fromUtf8(a.Way))] = a.Lines;
    for (auto f = found.cbegin(); f != found.cend(); ++f)
        EXPECT_EQ(allowed.value(f.key(), 0), int(f.value().size()))
            << f.key().toStdString() << ":\n  " << f.value().join(QStringLiteral("\n  ")).toStdString()
            << "\n"
            << advice;
    for (const Allowed& a : places)
        EXPECT_TRUE(found.contains(Key(QString::fromUtf8(a.File), QString::fromUtf8(a.Way))))
            << a.File << " | " << a.Way << ": listed, but not found";
}

} // namespace listed
