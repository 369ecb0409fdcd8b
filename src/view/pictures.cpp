#include "view/pictures.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>

namespace kelta {

PictureFormat PictureFormatOf(const QString& fileName) {
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("png")) return PictureFormat::Png;
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return PictureFormat::Jpg;
    return PictureFormat::Bmp;
}

PictureSave SavePicture(const QImage& image, const QString& fileName, platform::FileFault* fault) {
    if (fault) *fault = platform::FileFault::None;
    if (fileName.size() <= 1) return PictureSave::Ignored;
    if (image.isNull()) return PictureSave::Failed;
    static const char* const formats[] = {"BMP", "PNG", "JPG"};
    const PictureFormat fmt = PictureFormatOf(fileName);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A JPEG of the drawing keeps its thin lines readable only at high quality.
    const int quality = fmt == PictureFormat::Jpg ? 95 : -1;
    if (!image.save(&buffer, formats[int(fmt)], quality)) return PictureSave::Failed;
    const platform::FileFault written = platform::WriteWholeFile(fileName, bytes);
    if (fault) *fault = written;
    return written == platform::FileFault::None ? PictureSave::Saved : PictureSave::Failed;
}

QString SeriesFileName(const QString& fileName, int i) {
    // The extension begins at the last dot of the file's own name, never at a
    // dot of a folder name.
    const int slash =
        std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString number = QString::number(i);
    if (dot <= slash) return fileName + number;
    return fileName.left(dot) + number + fileName.mid(dot);
}

SeriesResult SaveFrameSeries(std::span<const QByteArray> frames, const QString& fileName) {
    SeriesResult r;
    if (fileName.size() <= 1) {
        r.Status = PictureSave::Ignored;
        return r;
    }
    for (std::size_t k = 0; k < frames.size(); ++k) {
        // Names the user did not choose one by one: a link under one of them
        // (the folder may be shared) is replaced, not followed.
        const QString name = SeriesFileName(fileName, int(k) + 1);
        r.Fault = platform::WriteWholeFile(name, frames[k], false, platform::Links::Refused);
        if (r.Fault != platform::FileFault::None) {
            r.Status = PictureSave::Failed;
            r.FailedName = name;
            return r;
        }
        ++r.Written;
    }
    return r;
}

QRect FitToPage(QSize image, QRect page) {
    if (image.isEmpty() || page.isEmpty()) return {};
    const QSize s = image.scaled(page.size(), Qt::KeepAspectRatio);
    return QRect(page.x() + (page.width() - s.width()) / 2, page.y() + (page.height() - s.height()) / 2,
                 s.width(), s.height());
}

bool PaintPictureOnPage(QPainter& painter, const QImage& image, QRect page) {
    const QRect target = FitToPage(image.size(), page);
    if (target.isEmpty() || !painter.isActive()) return false;
    painter.drawImage(target, image);
    return true;
}

} // namespace kelta
