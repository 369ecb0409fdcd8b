// The main window's and the model window's ties to the tool windows they
// open: the hint window, the units window, the description and help editors,
// the register, the options dialog, the batch import, the windows' closers,
// and the tool windows' fields as the start shows them.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <cmath>

#include "app/application.h"
#include "core/model_cleaning.h"
#include "core/model_store.h"
#include "core/ui/about_box.h"
#include "core/ui/batch_import_command.h"
#include "core/ui/hint_window.h"
#include "core/ui/main_window.h"
#include "core/ui/message_dialog.h"
#include "core/ui/options_dialog.h"
#include "core/ui/qt_translations.h"
#include "core/ui/text_editor_window.h"
#include "editor/ui/model_window.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/start_values.h"
#include "register/register_close.h"
#include "register/ui/material_window.h"
#include "register/ui/register_window.h"
#include "register/ui/section_window.h"
#include "register/ui/units_window.h"
#include "view/ui/drawing_commands.h"
#include "view/ui/model_view.h"

#include "core/ui/appearance_keeper.h"
#include "entry/ui/group_list_window.h"
#include "register/register_ops.h"
namespace kelta {

void ApplicationWindows::WireWindows(ModelStore& store, WindowTiesUses links) {
    TForm1& f1 = *Form1;
    // Qt's own dialogs speak the program's language from the start.
    UseQtTranslations(store.Language);
    Messages->SetParent(Form1.get());
    Messages->SetWorkWindow(Form2.get());
    Messages->HintWindow = [this](const QString& a, const QString& b, const QString& c, const QString& d) {
        Form1->UstawFiszka(a, b, c, d);
    };
    Messages->HideHintWindow = [this] { Form1->HideHints(); };
    // "Jednostki" of the model window opens and closes the units window.
    Form2->UnitsHook = [this] { Jednostki->Toggle(); };
    // The window system hands the activation back to the units window's
    // owner, the main window, which would then stand over the model
    // window's ribbon: the user goes on in the model window.
    QObject::connect(Jednostki.get(), &QDialog::finished, Form2.get(), [this] {
        if (!Form2->isVisible()) return;
        Form2->raise();
        Form2->activateWindow();
    });
    // "Opis projektu" of the model window shows the description editor, or
    // hides it (closing it, so a changed text marks the model as changed).
    Form2->DescriptionHook = [this] {
        if (Opis->isVisible()) {
            Opis->close();
            return;
        }
        Opis->show();
        Opis->raise();
        Opis->activateWindow();
    };
    // "Rejestr" opens the register window over the model window.
    Form2->RegisterHook = [this] { Form12->DodajMaterial(Form2.get(), OpenedFromModel); };
    Form2->RegisterRefreshHook = [this] {
        if (Form12->isVisible()) Form12->Refresh();
    };
    Form2->RegisterResetHook = [this] { Form12->Reset(); };
    Form2->RegisterClearHook = [this, &store, links] {
        NotUsedMaterials(store, links, SetofByte{1, 2, 3, 4, 5}, true);
        if (Form12->isVisible()) Form12->Refresh();
    };
    f1.SetWindowCloser(TForm1::OtherWindow::Form12, [this] {
        if (Form12->isVisible()) Form12->ZamknijMaterial();
    });
    f1.ShowDescription = [this](const QString& text) { Opis->SetText(text); };
    // The description editor's text is the model's description.
    QObject::connect(Opis->RichEdit1, &QPlainTextEdit::textChanged, Opis.get(),
                     [this, &store] { store.Description = Opis->Text(); });
    f1.ShowAbout = [this] { AboutBox->exec(); };
    f1.ShowHelp = [this] {
        Help1->show();
        Help1->raise();
    };
    f1.ShowOptions = [this] { PagesDlg->ShowAtPage(TPagesDlg::ModelPage); };
    f1.ShowUnitsForNewModel = [this] { Jednostki->ShowForNewModel(); };
    // Hints about the units window sit beside it, over no control; the
    // others in the lower left corner of the drawing, off the ribbon.
    Jednostki->Shown = [this] { Fiszka->MoveBeside(Jednostki.get()); };
    Fiszka->HomeArea = [this] {
        QWidget* area = Form2->DrawingArea();
        if (!area || !Form2->isVisible() || !area->isVisible()) return QRect();
        return QRect(area->mapToGlobal(QPoint(0, 0)), area->size());
    };
    // A model read from a file brings its units: labels and eye distance follow.
    f1.ReaderServices.UnitsChanged = [this](ModelStore&) { Jednostki->UstawJednostki(); };
    // A model read from a file is cleaned: dead objects go, the table is packed.
    f1.ReaderServices.FullCleaning = [links](ModelStore& s, std::vector<int32_t>* oldToNew) {
        kelta::FullCleaning(s, links, oldToNew);
    };
    f1.ClearDescription = [this] { Opis->FileNew(); };
    f1.SetWindowCloser(TForm1::OtherWindow::Opis, [this] {
        if (Opis->isVisible()) Opis->close();
    });
    f1.SetWindowCloser(TForm1::OtherWindow::Beton, [this] {
        if (Beton->isVisible()) Beton->BitBtn1Click();
    });
    // The cross-section window closes through its Cancel, in both of its places.
    for (auto which : {TForm1::OtherWindow::Przekroj, TForm1::OtherWindow::PrzekrojCancel})
        f1.SetWindowCloser(which, [this] {
            if (Przekroj->isVisible()) Przekroj->ClosePrzekroj();
        });
    f1.SetWindowCloser(TForm1::OtherWindow::Jednostki, [this] {
        if (Jednostki->isVisible()) Jednostki->close(); // closing is its Cancel
    });
    WireAppearance(store);
    // A colour or font command applies the look again, as the profile does
    // without a file.
    View->Commands2->ApplyAppearance = [this, view = View->Commands2->ApplyAppearance] {
        view();
        Appearance->Load(QString());
    };
    f1.CloseOptionsIfActive = [this] {
        if (QApplication::activeWindow() == PagesDlg.get()) PagesDlg->close();
    };
    Help1->ShowAbout = f1.ShowAbout;
    Opis->ShowAbout = f1.ShowAbout;
    Opis->MarkModelChanged = [this] { Form2->SetSaveButtonDown(true); };
    // Unsaved text in an open description or help editor is unsaved work.
    f1.CommitDescription = [this] {
        if (Opis->isVisible()) Opis->CommitToModel();
    };
    f1.UnsavedHelpText = [this] { return Help1->isVisible() && Help1->Modified(); };
    f1.SaveHelpText = [this] {
        Help1->FileSave();
        return !Help1->Modified();
    };
    // The tool windows' fields as the start shows them, for every model after.
    ToolWindowStarts = std::make_unique<StartValues>();
    for (int id = 0; id < 12; ++id)
        ToolWindowStarts->Keep(Entry->Window(ToolWindowId(id)));
    ToolWindowStarts->Keep(Entry->Form5);
    // The side panel's read-outs of the cursor and the hovered item.
    for (QLabel* l :
         {Form2->Side().ReadoutLabels[0], Form2->Side().ReadoutLabels[1], Form2->Side().ReadoutLabels[2],
          Form2->Side().Kind, Form2->Side().Number, Form2->Side().Face})
        ToolWindowStarts->KeepLabel(l);
    for (QLabel* l : Form2->Side().SchemeLines)
        ToolWindowStarts->KeepLabel(l);
    // "Pokaż obciążenia" of both pages, which "Gen. MES" releases.
    for (QWidget* b : {static_cast<QWidget*>(Form2->Numbering().ShowLoads),
                       static_cast<QWidget*>(Form2->Numbering().ShowLoadsView)})
        if (b) ToolWindowStarts->KeepField(b);
}

// "Plik wsadowy" of the main window: the batch import of a text file into a
// new model, which replaces the open one and its results.
void ApplicationWindows::WireBatchImport(ModelStore& store, BatchImportCommandUses links) {
    TForm1& f1 = *Form1;
    QObject::connect(f1.PlikWsadowy, &QAction::triggered, Form1.get(), [this, &store, links] {
        if (!Form1->AskSaveChanges()) return;
        BatchImportCommandContext context;
        context.ProgramFolder = store.ProgramFolder;
        const QSize area = Form2->DrawingAreaSize();
        context.DrawingDiagonal = std::hypot(double(area.width()), double(area.height()));
        context.SetStatus = [this](const QString& text) { Form2->SetStatusText(text); };
        context.AskFile = Form1->AskBatchFile;
        context.SetCaption = [this](const QString& path) {
            Form1->SetModelPath(path);
            Form2->SetModelCaption(path);
        };
        context.ForgetSaveName = [this] { Form2->ForgetSaveName(); };
        context.ShowModelWindow = [this] { Form2->ShowModelWindow(); };
        context.CloseResults = [this, &store] { CloseResultsView(store); };
        ImportujPlikTekstowy(store, links, context);
    });
}

} // namespace kelta
