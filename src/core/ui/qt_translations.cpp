#include "core/ui/qt_translations.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kelta {

namespace {
const char* const TranslatorName = "KeltaQtTranslations";
} // namespace

QLocale ProgramLocale(uint8_t language) {
    return language == 1 ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                         : QLocale(QLocale::Polish, QLocale::Poland);
}

bool UseQtTranslations(uint8_t language) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    if (qobject_cast<QApplication*>(app))
        for (QWidget* w : QApplication::allWidgets())
            if (auto* calendar = qobject_cast<QCalendarWidget*>(w))
                calendar->setLocale(ProgramLocale(language));
    // One translator, kept by the application; a language that is already
    // on is not loaded again (every opened model sets its language).
    auto* current = app->findChild<QTranslator*>(QString::fromLatin1(TranslatorName));
    const QString wanted = language == 1 ? QString() : QStringLiteral("pl");
    if (current && current->property("language").toString() == wanted) return true;
    if (current) {
        QCoreApplication::removeTranslator(current);
        delete current;
    }
    if (wanted.isEmpty()) return true;
    auto* translator = new QTranslator(app);
    translator->setObjectName(QString::fromLatin1(TranslatorName));
    translator->setProperty("language", wanted);
    if (!translator->load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace kelta
