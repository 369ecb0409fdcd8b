#include "view/pictures.h"

#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>

namespace kelta {

PictureFormat PictureFormatOf(const QString& fileName) {
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("png")) return PictureFormat::Png;
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return PictureFormat::Jpg;
    return PictureFormat::Bmp;
}

PictureSave SavePicture(const QImage& image, const QString& fileName) {
    if (fileName.size() <= 1) return PictureSave::Ignored;
    if (image.isNull()) return PictureSave::Failed;
    static const char* const formats[] = {"BMP", "PNG", "JPG"};
    const PictureFormat fmt = PictureFormatOf(fileName);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return PictureSave::Failed;
    // A JPEG of the drawing keeps its thin lines readable only at high quality.
    const int quality = fmt == PictureFormat::Jpg ? 95 : -1;
    if (!image.save(&file, formats[int(fmt)], quality)) {
        file.cancelWriting();
        return PictureSave::Failed;
    }
    return file.commit() ? PictureSave::Saved : PictureSave::Failed;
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
        const QString name = SeriesFileName(fileName, int(k) + 1);
        QSaveFile file(name);
        const bool ok =
            file.open(QIODevice::WriteOnly) && file.write(frames[k]) == frames[k].size() && file.commit();
        if (!ok) {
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
