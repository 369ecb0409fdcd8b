#include "core/ui/batch_import_command.h"

#include <QApplication>
#include <exception>

#include "core/batch_import.h"
#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/ui/text_file_viewer.h"
#include "core/undo_history.h"

namespace kelta {

namespace {

enum Text { TxtDialogTitle, TxtNoFile, TxtBusy, TxtGeometryOk, TxtUnexpected };

const char* const Texts[][2] = {
    {"Wczytaj zbiór danych", "Load input file"},
    {"Podaj zbiór danych", "Type input file"},
    {" Obliczenia w toku...", " Calculating is in progress..."},
    {"  Geometria  OK", "  Geometry  OK"},
    {"Nieoczekiwany błąd importu: %1", "Unexpected import error: %1"},
};

QString Tr(int language, Text t) {
    return QString::fromUtf8(Texts[t][language == 1 ? 1 : 0]);
}

class WaitCursor {
  public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Messages through the program's presenter, over the main window.
void Show(Uses<MessagePresenter> nb, MessageKind kind, const QString& text, int language) {
    nb.Get<MessagePresenter>().ShowMessage(kind, MessageTitle(kind, language), text, mbOK, language);
}

} // namespace

QString BatchFileDialogTitle(int language) {
    return Tr(language, TxtDialogTitle);
}

QString ImportujPlikTekstowy(ModelStore& store, BatchImportCommandUses neighbours,
                             const BatchImportCommandContext& context) {
    const int lang = store.Language;
    try {
        const QString path = context.AskFile ? context.AskFile() : QString();
        if (path.size() < 2) {
            Show(neighbours, MessageKind::Information, Tr(lang, TxtNoFile), lang);
            return {};
        }
        if (context.SetStatus) context.SetStatus(Tr(lang, TxtBusy));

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
            Show(neighbours, MessageKind::Error, r.Message, lang);
            if (context.SetStatus) context.SetStatus(r.Message);
            if (r.ShowOutput) ShowTextFile(neighbours, r.TextModelPath, lang);
            return {};
        }

        // The model made is a state of the history of its own: without it
        // the next command's undo would skip it, back to the model before.
        KopiaDanych(store, neighbours);
        if (context.CloseResults) context.CloseResults();
        if (context.SetCaption) context.SetCaption(TextModelName);
        if (context.ForgetSaveName) context.ForgetSaveName();
        neighbours.Get<ModelFileControls>().SetSaveButtonDown(true);
        neighbours.Get<StatusControls>().ShowQuickAccessItem();
        neighbours.Get<AnalysisWindows>().SetAnalysisInputName(r.InputName);
        if (context.SetStatus) context.SetStatus(Tr(lang, TxtGeometryOk));
        // The scheme bar and the group list name the new model's schemes and
        // groups, from its first scheme, as after opening a model file: none
        // of the model replaced stays on the window.
        SchemeListControls& lists = neighbours.Get<SchemeListControls>();
        lists.OdtworzComboBox12();
        if (store.Header.SchemeCount >= 1) lists.SetSchemeSpinValue(1);
        lists.ClampSchemeSpin();
        lists.ShowSchemeCategory();
        lists.UstawComboBox3();
        if (context.ShowModelWindow) context.ShowModelWindow();
        neighbours.Get<ModelViewControls>().Repaint();
        return TextModelName;
    } catch (const std::exception& e) {
        Show(neighbours, MessageKind::Error, Tr(lang, TxtUnexpected).arg(QString::fromUtf8(e.what())), lang);
        return {};
    }
}

} // namespace kelta
