#pragma once
// The small text editor behind the description window (TOpis) and the help
// window (THelp1): a text, its file name ("Untitled" until a file is opened
// or saved) and a modified mark, with New, Open, Save, Save As, E-Mail,
// Close, Cut, Copy, Paste and About.

#include <QMainWindow>
#include <functional>

#include "core/ui/file_dialogs.h"

class QAction;
class QPlainTextEdit;
class QToolBar;

namespace kelta {

class ModelStore;

class TextEditorWindow : public QMainWindow {
    Q_OBJECT
  public:
    TextEditorWindow(ModelStore& store, const char* objectName, QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    const QString& FileName() const { return fileName_; }
    bool Modified() const;
    // Opened with the read-only box ticked: the user cannot change the text
    // until a file is opened without it (lines the program appends still go in).
    bool ReadOnly() const;

    // The actions of the menus and the tool bar.
    virtual void FileNew();
    void FileOpen();
    void FileSave();
    void FileSaveAs();
    void FileSend();
    // Captions of the window in the current language.
    virtual void ApplyCaptions();

    // The About box, shown modally.
    std::function<void()> ShowAbout;
    // Dialogs, replaced by tests: a file to open, with the state of the
    // dialog's read-only box, or to save as (empty when cancelled); a
    // Yes/No/Cancel question (6 Yes, 7 No, 2 Cancel); an error.
    std::function<OpenChoice()> AskOpenName;
    std::function<QString()> AskSaveName;
    std::function<int(const QString&)> AskYesNoCancel;
    std::function<void(const QString&)> ShowError;
    std::function<bool(const QString& subject, const QString& body)> SendMail;

    // The text: plain text, laid out only where it is seen, so a log of
    // hundreds of thousands of lines grows without holding up the windows.
    QPlainTextEdit* RichEdit1 = nullptr;
    QAction* FileNewItem = nullptr;
    QAction* FileOpenItem = nullptr;
    QAction* FileSaveItem = nullptr;
    QAction* FileSaveAsItem = nullptr;
    QAction* FileSendItem = nullptr;
    QAction* FileExitItem = nullptr;
    QAction* CutItem = nullptr;
    QAction* CopyItem = nullptr;
    QAction* PasteItem = nullptr;
    QAction* Help1 = nullptr;
    QToolBar* ToolBar1 = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void SetModified(bool modified);
    ModelStore& store_;

  private:
    bool WriteTo(const QString& path);
    QString fileName_;
};

// TOpis: the description of the model, stored in the model file.
class TOpis : public TextEditorWindow {
    Q_OBJECT
  public:
    explicit TOpis(ModelStore& store, QWidget* parent = nullptr);
    // Closing after the text was changed marks the model as changed.
    std::function<void()> MarkModelChanged;
    // The same without closing: a changed text marks the model as changed.
    void CommitToModel();

  protected:
    void closeEvent(QCloseEvent* event) override;
};

// THelp1: the help window.
class THelp1 : public TextEditorWindow {
    Q_OBJECT
  public:
    explicit THelp1(ModelStore& store, QWidget* parent = nullptr);
    void FileNew() override;
    void ApplyCaptions() override;
};

} // namespace kelta
