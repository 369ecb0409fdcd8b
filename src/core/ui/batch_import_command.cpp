#include "core/ui/batch_import_command.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <exception>

#include "core/batch_import.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "platform/program_launch.h"

namespace kelta {

namespace {

enum Text { TxtDialogTitle, TxtNoFile, TxtBusy, TxtGeometryOk, TxtUnexpected, TxtErrorTitle };

const char* const Texts[][2] = {
    {"Wczytaj zbiór danych", "Load input file"},
    {"Podaj zbiór danych", "Type input file"},
    {" Obliczenia w toku...", " Calculating is in progress..."},
    {"  Geometria  OK", "  Geometry  OK"},
    {"Nieoczekiwany błąd importu: %1", "Unexpected import error: %1"},
    {"Błąd", "Error"},
};

QString Tr(Text t, int language) {
    return QString::fromUtf8(Texts[t][language == 1 ? 1 : 0]);
}

class WaitCursor {
  public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

QString ImportujPlikTekstowy(QWidget* parent, ModelStore& store, Neighbours& neighbours,
                             const BatchImportCommandContext& context) {
    const int lang = store.Language;
    try {
        QFileDialog dialog(parent, Tr(TxtDialogTitle, lang));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(QStringLiteral("dan"));
        dialog.setNameFilters({QStringLiteral("*.dan"), QStringLiteral("*.*")});
        const QString path = dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
        if (path.size() < 2) {
            QMessageBox::information(parent, QStringLiteral("Kelta"), Tr(TxtNoFile, lang));
            return {};
        }
        if (context.SetStatus) context.SetStatus(Tr(TxtBusy, lang));

        BatchImportOptions options;
        options.ProgramFolder = context.ProgramFolder;
        options.Language = lang;
        options.DrawingDiagonal = context.DrawingDiagonal;
        BatchImportResult r;
        {
            WaitCursor busy;
            auto runner = MakeProgramRunner();
            r = ImportBatchFile(store, path, options, *runner);
        }
        if (!r.Ok) {
            QMessageBox::critical(parent, Tr(TxtErrorTitle, lang), r.Message);
            if (context.SetStatus) context.SetStatus(r.Message);
            if (r.ShowOutput) platform::OpenInTextViewer(r.TextModelPath);
            return {};
        }

        if (context.SetCaption) context.SetCaption(TextModelName);
        neighbours.Editor->SetSaveButtonDown(true);
        neighbours.Editor->ShowQuickAccessItem();
        neighbours.Analysis->SetAnalysisInputName(r.InputName);
        if (context.SetStatus) context.SetStatus(Tr(TxtGeometryOk, lang));
        if (context.ShowModelWindow) context.ShowModelWindow();
        neighbours.Editor->Repaint();
        return TextModelName;
    } catch (const std::exception& e) {
        QMessageBox::critical(parent, Tr(TxtErrorTitle, lang),
                              Tr(TxtUnexpected, lang).arg(QString::fromUtf8(e.what())));
        return {};
    }
}

} // namespace kelta
