#include "app/application.h"

#include <QAction>
#include <QTextEdit>
#include <cmath>
#include <exception>

#include "core/model_store.h"
#include "core/ui/about_box.h"
#include "core/ui/batch_import_command.h"
#include "core/ui/main_window.h"
#include "core/ui/message_dialog.h"
#include "core/ui/options_dialog.h"
#include "core/ui/text_editor_window.h"
#include "core/undo_history.h"
#include "editor/ui/model_window.h"
#include "register/ui/units_window.h"

namespace kelta {

KeltaApplication::KeltaApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool KeltaApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (ErrorHandler) ErrorHandler(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        if (ErrorHandler) ErrorHandler(QStringLiteral("Unknown error"));
    }
    return false;
}

ApplicationWindows::ApplicationWindows(ModelStore& store, const QStringList& arguments)
    : Links(Neighbours::Defaults()), Messages(std::make_unique<QtMessagePresenter>()) {
    Links.Messages = Messages.get();
    // Created in this order, each once. Windows of parts not built yet take
    // their places in this list when they come:
    // TForm1, TAboutBox, TBeton, TPrzekroj, TForm11, TForm8, TForm9, TForm4,
    // TFiszka, TForm7, THelp1, Tinfo1, TJednostki, TCalc, TForm6, TForm12,
    // TObwiednia, TPagesDlg, TOpis, TPdf, TForm13, TTacka, TTacka1, TForm5,
    // TForm14, TForm10, TForm15, TUnitStop, TSupport2D, TForm2, TForm3,
    // TOblicz, TForm16, TForm17, TForm19, TLabelUnit, TTextUnit, TText2Unit,
    // TUnitWykres, TUnitWymiary.
    Form1 = std::make_unique<TForm1>(store, Links, arguments);
    AboutBox = std::make_unique<TAboutBox>(store, Form1.get());
    Help1 = std::make_unique<THelp1>(store);
    Jednostki = std::make_unique<TJednostki>(store, Links, Form1.get());
    Calc = std::make_unique<TCalc>();
    PagesDlg = std::make_unique<TPagesDlg>(store, Links);
    Opis = std::make_unique<TOpis>(store);
    Form2 = std::make_unique<TForm2>(store, *Form1);
    Links.Editor = Form2.get();

    TForm1& f1 = *Form1;
    Messages->SetParent(Form1.get());
    Messages->HintWindow = [this](const QString& a, const QString& b, const QString& c, const QString& d) {
        Form1->UstawFiszka(a, b, c, d);
    };
    f1.ShowDescription = [this](const QString& text) { Opis->SetText(text); };
    // The description editor's text is the model's description.
    QObject::connect(Opis->RichEdit1, &QTextEdit::textChanged, Opis.get(),
                     [this, &store] { store.Description = Opis->Text(); });
    QObject::connect(f1.PlikWsadowy, &QAction::triggered, Form1.get(), [this, &store] {
        if (!Form1->AskSaveChanges()) return;
        BatchImportCommandContext context;
        context.ProgramFolder = store.ProgramFolder;
        const QSize area = Form2->DrawingAreaSize();
        context.DrawingDiagonal = std::hypot(double(area.width()), double(area.height()));
        context.SetStatus = [this](const QString& text) { Form2->SetStatusText(text); };
        context.SetCaption = [this](const QString& path) {
            Form1->SetModelPath(path);
            Form2->SetModelCaption(path);
        };
        context.ShowModelWindow = [this] { Form2->ShowModelWindow(); };
        ImportujPlikTekstowy(Form1.get(), store, Links, context);
    });
    f1.ShowAbout = [this] { AboutBox->exec(); };
    f1.ShowHelp = [this] {
        Help1->show();
        Help1->raise();
    };
    f1.ShowOptions = [this] { PagesDlg->ShowAtPage(TPagesDlg::ModelPage); };
    f1.ShowUnitsForNewModel = [this] { Jednostki->ShowForNewModel(); };
    // A model read from a file brings its units: labels and eye distance follow.
    f1.ReaderServices.UnitsChanged = [this](ModelStore&) { Jednostki->UstawJednostki(); };
    f1.ClearDescription = [this] { Opis->FileNew(); };
    f1.SetWindowCloser(TForm1::OtherWindow::Opis, [this] {
        if (Opis->isVisible()) Opis->close();
    });
    Help1->ShowAbout = f1.ShowAbout;
    Opis->ShowAbout = f1.ShowAbout;
    Opis->MarkModelChanged = [this] { Form2->SetSaveButtonDown(true); };
}

ApplicationWindows::~ApplicationWindows() {
    // The main window refers to the links that the model window fills.
    Links = Neighbours::Defaults();
}

void ApplicationWindows::Start() {
    Form1->show();
    Form1->WindowsCreated();
    // The model window's first mode is Zoom.
    Form1->UstawTryb(0);
}

} // namespace kelta
