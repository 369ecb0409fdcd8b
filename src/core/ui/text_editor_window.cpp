/*
 * Runs a plain-text editor window on a QPlainTextEdit and two windows derived from it. Menu and
 * tool bar actions call the File methods, which reach dialogs, error messages and mail through
 * replaceable std::function members set in the constructor. The file name and the document's
 * modified flag are the state they share: opening or saving sets the name and clears the flag only
 * after the file access succeeded. TOpis turns the flag into a change of the model when it closes,
 * while THelp1 fills in a fixed text and its own title.
 */
#include "core/ui/text_editor_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QToolBar>

#include "core/model_store.h"
#include "core/ui/captions.h"
#include "core/ui/file_dialogs.h"
#include "platform/file_access.h"
#include "platform/mail.h"

namespace kelta {

namespace {

// A text the editors show whole: far more than any description or note.
constexpr int64_t MaxEditorFileBytes = 64 << 20;

// Doubles as the marker for "no file yet": FileSave compares the file name with it, so it must
// stay the same in both languages and is not a caption.
const char* const kUntitled = "Untitled";

const CaptionText kEditorCaptions[] = {
    {"", "Opis pliku danych", "File's description"},
    {"File1", "&Plik", "&File"},
    {"FileNewItem", "&Nowy", "&New"},
    {"FileOpenItem", "&Otwórz", "&Open"},
    {"FileSaveItem", "&Zapisz", "&Save"},
    {"FileSaveAsItem", "Zapisz &jako...", "Save &as..."},
    {"FileSendItem", "&E-Mail", "&E-Mail"},
    {"FileExitItem", "Z&amknij", "&Close"},
    {"Edit1", "&Edycja", "&Edit"},
    {"CutItem", "Wy&tnij", "Cu&t"},
    {"CopyItem", "&Kopiuj", "&Copy"},
    {"PasteItem", "&Wklej", "&Paste"},
    {"Help1", "&O programie...", "&About..."},
};

// Hints of the tool buttons New, Open, Save, E-Mail, Cut, Copy, Paste.
const CaptionText kEditorHints[] = {
    {"FileNewItem", "Nowy", "New"},     {"FileOpenItem", "Otwórz", "Open"},
    {"FileSaveItem", "Zapisz", "Save"}, {"FileSendItem", "E-Mail", "E-Mail"},
    {"CutItem", "Wytnij", "Cut"},       {"CopyItem", "Kopiuj", "Copy"},
    {"PasteItem", "Wklej", "Paste)"},
};

const CaptionText kHelpTitle = {"", "Help OnLine", "Help OnLine"};

} // namespace

TextEditorWindow::TextEditorWindow(ModelStore& store, const char* objectName, QWidget* parent)
    : QMainWindow(parent), store_(store), fileName_(QString::fromLatin1(kUntitled)) {
    setObjectName(QString::fromLatin1(objectName));
    resize(600, 420);
    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    setCentralWidget(RichEdit1);

    // The object names given here are the keys used in kEditorCaptions and kEditorHints, so
    // renaming an action means changing its rows too. The actions have no text until ApplyCaptions
    // runs.
    auto action = [this](const char* name, auto slot) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // Called through this when triggered, so the virtual FileNew reaches THelp1's override
    // although the connection is made in the base constructor.
    FileNewItem = action("FileNewItem", [this] { FileNew(); });
    FileOpenItem = action("FileOpenItem", [this] { FileOpen(); });
    FileSaveItem = action("FileSaveItem", [this] { FileSave(); });
    FileSaveAsItem = action("FileSaveAsItem", [this] { FileSaveAs(); });
    FileSendItem = action("FileSendItem", [this] { FileSend(); });
    FileExitItem = action("FileExitItem", [this] { close(); });
    CutItem = action("CutItem", [this] { RichEdit1->cut(); });
    CopyItem = action("CopyItem", [this] { RichEdit1->copy(); });
    PasteItem = action("PasteItem", [this] { RichEdit1->paste(); });
    Help1 = action("Help1", [this] {
        if (ShowAbout) ShowAbout();
    });

    // Both menus are created without a title; their object names match rows of kEditorCaptions,
    // which hold the titles.
    auto* file = menuBar()->addMenu(QString());
    file->setObjectName(QStringLiteral("File1"));
    for (QAction* a : {FileNewItem, FileOpenItem, FileSaveItem, FileSaveAsItem, FileSendItem})
        file->addAction(a);
    file->addSeparator();
    file->addAction(FileExitItem);
    auto* edit = menuBar()->addMenu(QString());
    edit->setObjectName(QStringLiteral("Edit1"));
    for (QAction* a : {CutItem, CopyItem, PasteItem})
        edit->addAction(a);
    menuBar()->addAction(Help1);

    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // These are the same QAction objects as in the menus, so a change to one shows in both places.
    for (QAction* a : {FileNewItem, FileOpenItem, FileSaveItem, FileSendItem, CutItem, CopyItem, PasteItem})
        ToolBar1->addAction(a);

    // The dialog functions read store_.Language on each call, so a language changed after
    // construction applies to the next dialog.
    AskOpenName = [this] {
        return AskOpenFileNameReadOnly(this, DialogTitleText(DialogTitle::OpenText, store_.Language), QString(),
                                       QStringLiteral("All Files (*.*) (*)"), store_.Language);
    };
    AskSaveName = [this] {
        // The overwrite question is the editor's own, so the dialog asks none.
        return AskSaveFileName(this, DialogTitleText(DialogTitle::SaveTextAs, store_.Language), QString(),
                               QStringLiteral("All Files (*.*) (*)"), false);
    };
    AskYesNoCancel = [this](const QString& text) {
        const auto b = QMessageBox::question(this, windowTitle(), text,
                                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Any answer but Yes or No, such as closing the box with Escape, comes back as 2.
        return b == QMessageBox::Yes ? 6 : b == QMessageBox::No ? 7 : 2;
    };
    ShowError = [this](const QString& text) { QMessageBox::critical(this, windowTitle(), text); };
    SendMail = [](const QString& subject, const QString& body) { return platform::SendMail(subject, body); };
    // Qualified because a virtual call cannot reach a derived class from here; THelp1 applies its
    // own captions again in its constructor.
    TextEditorWindow::ApplyCaptions();
}

QString TextEditorWindow::Text() const {
    return RichEdit1->toPlainText();
}

// Text set by the program counts as unmodified, so a later Modified() reports only changes made
// after this call.
void TextEditorWindow::SetText(const QString& text) {
    RichEdit1->setPlainText(text);
    SetModified(false);
}

bool TextEditorWindow::ReadOnly() const {
    return RichEdit1->isReadOnly();
}

bool TextEditorWindow::Modified() const {
    return RichEdit1->document()->isModified();
}

void TextEditorWindow::SetModified(bool modified) {
    RichEdit1->document()->setModified(modified);
}

void TextEditorWindow::ApplyCaptions() {
    kelta::ApplyCaptions(this, kEditorCaptions, store_.Language);
    kelta::ApplyHints(this, kEditorHints, store_.Language);
}

void TextEditorWindow::showEvent(QShowEvent* event) {
    // A virtual call, repeated on each show, so a window built earlier picks up the current
    // language and THelp1 its own title.
    ApplyCaptions();
    QMainWindow::showEvent(event);
}

void TextEditorWindow::FileNew() {
    fileName_ = QString::fromLatin1(kUntitled);
    RichEdit1->clear();
}

void TextEditorWindow::FileOpen() {
    const OpenChoice choice = AskOpenName();
    const QString& path = choice.Path;
    // Cancelled: the text, name and flags stay as they were.
    if (path.isEmpty()) return;
    // Only a regular file of a size an editor can hold is read; a pipe or a
    // device is refused at once.
    QByteArray bytes;
    const platform::FileFault fault = platform::ReadWholeFile(path, MaxEditorFileBytes, bytes);
    // The fault is checked before the editor is touched, so a failed read keeps the old text
    // together with its old name.
    if (fault != platform::FileFault::None) {
        ShowError(platform::ReadFaultMessage(fault, path, store_.Language));
        return;
    }
    RichEdit1->setPlainText(QString::fromUtf8(bytes));
    fileName_ = path;
    RichEdit1->setFocus();
    SetModified(false);
    // Set on every successful open, so a file opened without the box ticked makes the editor
    // writable again.
    RichEdit1->setReadOnly(choice.ReadOnly);
}

// Leaves the file name and modified flag to the callers, which update them only when this returns
// true. The text is written as UTF-8, the encoding FileOpen reads.
bool TextEditorWindow::WriteTo(const QString& path) {
    // Written whole to a temporary file first: a failed save leaves the old file.
    const platform::FileFault fault = platform::WriteWholeFile(path, Text().toUtf8());
    if (fault != platform::FileFault::None) {
        ShowError(platform::WriteFaultMessage(fault, path, store_.Language));
        return false;
    }
    return true;
}

void TextEditorWindow::FileSave() {
    if (fileName_ == QLatin1String(kUntitled)) {
        FileSaveAs();
        return;
    }
    // After a failed write the text stays marked as modified and the error has already been shown
    // by WriteTo.
    if (WriteTo(fileName_)) SetModified(false);
}

void TextEditorWindow::FileSaveAs() {
    const QString path = AskSaveName();
    if (path.isEmpty()) return;
    // The question is asked only for an existing path, and only 6 (Yes) goes on; No and Cancel
    // both leave the file and the current name alone.
    if (QFileInfo::exists(path) && AskYesNoCancel(QStringLiteral("OK to overwrite %1").arg(path)) != 6)
        return;
    if (!WriteTo(path)) return;
    fileName_ = path;
    SetModified(false);
}

void TextEditorWindow::FileSend() {
    // The subject is the window title, not the file name, and sending leaves the modified flag as
    // it is.
    if (!SendMail(windowTitle(), Text())) ShowError(QStringLiteral("Error sending mail"));
}

TOpis::TOpis(ModelStore& store, QWidget* parent) : TextEditorWindow(store, "TOpis", parent) {}

// Clearing the flag makes repeated calls harmless: a commit followed by a close marks the model
// once, unless the text was edited in between.
void TOpis::CommitToModel() {
    if (!Modified()) return;
    if (MarkModelChanged) MarkModelChanged();
    SetModified(false);
}

void TOpis::closeEvent(QCloseEvent* event) {
    CommitToModel();
    TextEditorWindow::closeEvent(event);
}

THelp1::THelp1(ModelStore& store, QWidget* parent) : TextEditorWindow(store, "THelp1", parent) {
    THelp1::ApplyCaptions();
    SetText(QString::fromUtf8("Podręcznik w wersji elektronicznej nie jest jeszcze dostępny.\n\n"
                              "Uwagi i propozycje dotyczące programu prosimy przesyłać do jego autorów."));
}

// Leaves the emptied help window unmodified.
void THelp1::FileNew() {
    TextEditorWindow::FileNew();
    SetModified(false);
}

void THelp1::ApplyCaptions() {
    TextEditorWindow::ApplyCaptions();
    // Set after the base captions, so this title wins over any the base call gives the window.
    setWindowTitle(QString::fromUtf8(CaptionIn(kHelpTitle, store_.Language)));
}

} // namespace kelta
