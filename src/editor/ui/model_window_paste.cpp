// "Wklej model" and "Dodaj punkty" of the application menu's
// "Import/Export": the file asked for, read and checked whole, then added
// to the open model with one undo snapshot (editor/model_paste decides).

#include <QAction>

#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/ui/file_dialogs.h"
#include "core/ui/main_window.h"
#include "core/undo_history.h"
#include "editor/model_paste.h"
#include "editor/ui/model_window.h"
#include "platform/file_access.h"
#include "platform/memory_status.h"

namespace kelta {

namespace {

void Show(Uses<MessagePresenter> nb, MessageKind kind, const QString& text, int language) {
    nb.Get<MessagePresenter>().ShowMessage(kind, MessageTitle(kind, language), text, mbOK, language);
}

} // namespace

void TForm2::BuildPasteCommands() {
    // A ribbon without this item yields null, and the command is then left unconnected.
    if (auto* a = RibbonControl<QAction>(Ribbon::Wklejmodel))
        connect(a, &QAction::triggered, this, [this] { Wklejmodel1Click(); });
    if (auto* a = RibbonControl<QAction>(Ribbon::Dodajpunkty))
        connect(a, &QAction::triggered, this, [this] { Czytajwezly1Click(); });
    // The file question is kept in a replaceable function, so the command itself does not depend
    // on the dialog.
    AskPasteFileName = [this] {
        return AskOpenFileName(this, DialogTitleText(DialogTitle::OpenModel, store_.Language),
                               store_.WorkingFolder, QStringLiteral("*.klt (*.klt);;*.* (*)"));
    };
    AskNodeFileName = [this] {
        const QString title =
            store_.Language == 1 ? QStringLiteral("Type input file") : QStringLiteral("Podaj zbiór danych");
        return AskOpenFileName(this, title, store_.WorkingFolder,
                               QStringLiteral("*.ast (*.ast);;*.txt (*.txt);;*.* (*)"));
    };
}

// With no function set the answer is an empty path, which the caller takes as no file chosen.
QString TForm2::AskPasteFile() {
    return AskPasteFileName ? AskPasteFileName() : QString();
}

QString TForm2::AskNodeFile() {
    return AskNodeFileName ? AskNodeFileName() : QString();
}

// The view is fitted and the move window opened at the end whether the paste succeeded, was
// refused or no file was chosen.
void TForm2::Wklejmodel1Click() {
    const int language = store_.Language;
    form1_.ZamknijInneOkna();
    const QString path = AskPasteFile();
    // The move window opens on the group the file's "ALL" became, else on
    // the last group.
    int group = store_.Counters.GroupCount;
    // A path of one character or none counts as no file; group then keeps the count read above, so
    // a model with 3 groups goes on with 3.
    if (path.size() > 1) {
        const PasteOutcome r = PasteModelFile(store_, path, PasteCounter);
        if (!r.Pasted) {
            Show(nb_, MessageKind::Error, r.Error, language);
        } else {
            if (!r.UnitsNotice.isEmpty()) Show(nb_, MessageKind::Information, r.UnitsNotice, language);
            // Runs only after a successful paste, so a refused file adds no undo snapshot.
            KopiaDanych(store_, nb_);
            OdtworzComboBox12();
            UstawComboBox3();
            group = r.FirstGroup;
        }
    }
    // Both entries get the same group, and they must be set before Przesu1Click opens the move
    // window.
    store_.Settings.RememberedGroupIndex[0] = store_.Settings.RememberedGroupIndex[1] = group;
    FitAndRepaint();
    Przesu1Click();
}

// Unlike the model paste, this ends at once when no file is chosen or the file is refused, and
// opens no window afterwards.
void TForm2::Czytajwezly1Click() {
    const int language = store_.Language;
    form1_.ZamknijInneOkna();
    const QString path = AskNodeFile();
    if (path.size() <= 1) return;
    // The import returns the reason for refusal, so an empty string means the points were added.
    // The memory available is measured at the call.
    if (const QString refused = ImportNodeFile(store_, path, PasteCounter, platform::AvailableMemoryBytes());
        !refused.isEmpty()) {
        Show(nb_, MessageKind::Error, refused, language);
        return;
    }
    KopiaDanych(store_, nb_);
    UstawComboBox3();
}

} // namespace kelta
