#include "app/application.h"

#include <exception>

#include "core/model_store.h"
#include "core/ui/about_box.h"
#include "core/ui/main_window.h"
#include "core/ui/text_editor_window.h"
#include "editor/ui/model_window.h"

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
    : Links(Neighbours::Defaults()) {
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
    Calc = std::make_unique<TCalc>();
    Opis = std::make_unique<TOpis>(store);
    Form2 = std::make_unique<TForm2>(store, *Form1);
    Links.Editor = Form2.get();

    TForm1& f1 = *Form1;
    f1.ShowAbout = [this] { AboutBox->exec(); };
    f1.ShowHelp = [this] {
        Help1->show();
        Help1->raise();
    };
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
