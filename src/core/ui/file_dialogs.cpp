#include "core/ui/file_dialogs.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QFileInfo>
#include <QRegularExpression>

namespace kelta {

QString DialogTitleText(DialogTitle title, int language) {
    static const char* const texts[][2] = {
        {"Otwórz model", "Open model"},   {"Zapisz model jako", "Save model as"},
        {"Zapisz obraz", "Save picture"}, {"Zapisz profil", "Save profile"},
        {"Ładuj profil", "Load profile"}, {"Otwórz", "Open"},
        {"Zapisz jako", "Save as"},
    };
    return QString::fromUtf8(texts[int(title)][language == 1 ? 1 : 0]);
}

QString FilterExtension(const QString& filter) {
    // The first pattern of the filter: inside the brackets when there are
    // any, else the filter itself.
    static const QRegularExpression inside(QStringLiteral("\\(([^)]*)\\)"));
    const QRegularExpressionMatch m = inside.match(filter);
    const QString patterns = m.hasMatch() ? m.captured(1) : filter;
    const QString first = patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
    if (!first.startsWith(QStringLiteral("*."))) return {};
    const QString extension = first.mid(2);
    if (extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?'))) return {};
    return extension;
}

QString AddFilterExtension(const QString& name, const QString& filter) {
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty()) return name;
    const QString extension = FilterExtension(filter);
    return extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
}

QString AskSaveFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filters,
                        bool confirmOverwrite) {
    QFileDialog dialog(parent, title, folder, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The dialog adds the extension itself, so that it asks about
    // overwriting the file that will really be written.
    dialog.setDefaultSuffix(FilterExtension(filters.split(QStringLiteral(";;")).value(0)));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& f) { dialog.setDefaultSuffix(FilterExtension(f)); });
    if (dialog.exec() != QDialog::Accepted) return {};
    return AddFilterExtension(dialog.selectedFiles().value(0), dialog.selectedNameFilter());
}

QString AskOpenFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filters,
                        QString* lastFolder) {
    QFileDialog dialog(parent, title, folder, filters);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (lastFolder) *lastFolder = dialog.directory().absolutePath();
    return accepted ? dialog.selectedFiles().value(0) : QString();
}

OpenChoice AskOpenFileNameReadOnly(QWidget* parent, const QString& title, const QString& folder,
                                   const QString& filters, int language) {
    // The program's own dialog, since a desktop's dialog has no room for
    // the box.
    QFileDialog dialog(parent, title, folder, filters);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    auto* readOnly = new QCheckBox(QString::fromUtf8(language == 1 ? "Open as read-only" : "Otwórz tylko do odczytu"),
                                   &dialog);
    readOnly->setObjectName(QStringLiteral("ReadOnlyBox"));
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(readOnly, grid->rowCount(), 0, 1, grid->columnCount());
    if (dialog.exec() != QDialog::Accepted) return {};
    return {dialog.selectedFiles().value(0), readOnly->isChecked()};
}

} // namespace kelta
