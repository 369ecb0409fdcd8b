#include "platform/mail.h"

#include <QDesktopServices>
#include <QUrl>

namespace kelta::platform {

QString MailtoUrl(const QString& subject, const QString& body) {
    // Each value is percent-encoded whole, so "&", "=", "#" and line breaks
    // in the text stay text and never become parts of the address.
    const QByteArray s = QUrl::toPercentEncoding(subject);
    const QByteArray b = QUrl::toPercentEncoding(body);
    return QStringLiteral("mailto:?subject=") + QString::fromLatin1(s) + QStringLiteral("&body=") +
           QString::fromLatin1(b);
}

bool SendMail(const QString& subject, const QString& body) {
    return QDesktopServices::openUrl(QUrl(MailtoUrl(subject, body), QUrl::StrictMode));
}

} // namespace kelta::platform
