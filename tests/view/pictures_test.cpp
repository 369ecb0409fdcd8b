#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "view/pictures.h"

using namespace kelta;

namespace {

QImage Sample() {
    QImage img(37, 23, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x * 7, y * 11, (x + y) * 3));
    return img;
}

QByteArray Head(const QString& name, int n) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

TEST(Pictures, FormatFollowsTheExtension) {
    struct Case {
        const char* name;
        PictureFormat format;
    } cases[] = {
        {"a.png", PictureFormat::Png},  {"a.PNG", PictureFormat::Png},     {"a.jpg", PictureFormat::Jpg},
        {"a.jpeg", PictureFormat::Jpg}, {"a.bmp", PictureFormat::Bmp},     {"a", PictureFormat::Bmp},
        {"a.gif", PictureFormat::Bmp},  {"dir.png/a", PictureFormat::Bmp},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureFormatOf(QString::fromLatin1(c.name)), c.format) << c.name;
}

TEST(Pictures, SavedPictureReloadsWithTheSamePixels) {
    QTemporaryDir dir;
    const QImage img = Sample();
    struct Case {
        const char* name;
        const char* magic;
        bool exact;
    } cases[] = {{"p.png", "\x89PNG", true},
                 {"p.bmp", "BM", true},
                 {"p.xyz", "BM", true},
                 {"p.jpg", "\xFF\xD8", false}};
    for (const Case& c : cases) {
        const QString name = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_EQ(SavePicture(img, name), PictureSave::Saved) << c.name;
        EXPECT_TRUE(Head(name, 4).startsWith(c.magic)) << c.name;
        const QImage back(name, PictureFormatOf(name) == PictureFormat::Bmp ? "BMP" : nullptr);
        ASSERT_FALSE(back.isNull()) << c.name;
        EXPECT_EQ(back.size(), img.size());
        if (c.exact) {
            EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), img) << c.name;
        }
    }
}

TEST(Pictures, ShortNamesAndUnwritableFiles) {
    QTemporaryDir dir;
    EXPECT_EQ(SavePicture(Sample(), QStringLiteral("x")), PictureSave::Ignored);
    EXPECT_EQ(SavePicture(Sample(), QString()), PictureSave::Ignored);
    EXPECT_FALSE(QFile::exists(QStringLiteral("x")));
    platform::FileFault fault = platform::FileFault::None;
    EXPECT_EQ(SavePicture(Sample(), dir.filePath(QStringLiteral("missing/p.png")), &fault),
              PictureSave::Failed);
    EXPECT_EQ(fault, platform::FileFault::Missing); // the reason goes into the message
    // A failed save leaves an existing file as it was.
    const QString name = dir.filePath(QStringLiteral("keep.png"));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    EXPECT_EQ(SavePicture(QImage(), name), PictureSave::Failed);
    EXPECT_EQ(Head(name, 10), QByteArray("old"));
}

TEST(Pictures, SeriesNames) {
    EXPECT_EQ(SeriesFileName(QStringLiteral("/t/base.png"), 1), QStringLiteral("/t/base1.png"));
    EXPECT_EQ(SeriesFileName(QStringLiteral("/t/base.png"), 12), QStringLiteral("/t/base12.png"));
    EXPECT_EQ(SeriesFileName(QStringLiteral("/t.d/base"), 3), QStringLiteral("/t.d/base3"));
    EXPECT_EQ(SeriesFileName(QStringLiteral("a.b.bmp"), 2), QStringLiteral("a.b2.bmp"));
}

TEST(Pictures, FramesAreWrittenUnchanged) {
    QTemporaryDir dir;
    const std::vector<QByteArray> frames{QByteArray("first\0x", 7), QByteArray("second"), QByteArray()};
    // A link planted under a frame's name is replaced, and the file it
    // names stays as it was.
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    {
        QFile v(victim);
        ASSERT_TRUE(v.open(QIODevice::WriteOnly));
        v.write("own");
    }
    ASSERT_TRUE(QFile::link(victim, dir.filePath(QStringLiteral("f2.bmp"))));
    const SeriesResult r = SaveFrameSeries(frames, dir.filePath(QStringLiteral("f.bmp")));
    EXPECT_EQ(r.Status, PictureSave::Saved);
    EXPECT_EQ(r.Written, 3);
    for (int i = 1; i <= 3; ++i) {
        QFile f(dir.filePath(QStringLiteral("f%1.bmp").arg(i)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << i;
        EXPECT_EQ(f.readAll(), frames[std::size_t(i - 1)]);
    }
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), "own");
    EXPECT_EQ(SaveFrameSeries(frames, QStringLiteral("f")).Status, PictureSave::Ignored);
    const SeriesResult bad = SaveFrameSeries(frames, dir.filePath(QStringLiteral("no/f.bmp")));
    EXPECT_EQ(bad.Status, PictureSave::Failed);
    EXPECT_EQ(bad.Written, 0);
    EXPECT_EQ(bad.FailedName, dir.filePath(QStringLiteral("no/f1.bmp")));
}

TEST(Pictures, FitToPageKeepsProportions) {
    EXPECT_EQ(FitToPage({200, 100}, {0, 0, 1000, 1000}), QRect(0, 250, 1000, 500));
    EXPECT_EQ(FitToPage({100, 200}, {10, 20, 1000, 1000}), QRect(260, 20, 500, 1000));
    EXPECT_TRUE(FitToPage({0, 0}, {0, 0, 10, 10}).isEmpty());
}

} // namespace
