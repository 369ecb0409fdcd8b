#include "analysis/ui/monitor_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextCursor>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolBar>

#include "core/model_store.h"
#include "core/ui/captions.h"
#include "core/ui/file_dialogs.h"
#include "platform/mail.h"
#include "view/repaint.h"

namespace kelta {

namespace {

const CaptionText kMonitorCaptions[] = {
    {"", "KELTA - Monitor", "KELTA - Monitor"},
    {"File1", "&Plik", "&File"},
    {"FileNewItem", "&Nowy", "&New"},
    {"FileOpenItem", "&Otwórz", "&Open"},
    {"FileSaveItem", "Za&pisz", "&Save"},
    {"FileSaveAsItem", "Zapisz &jako...", "Save &as..."},
    {"FileSendItem", "&E-Mail", "&E-Mail"},
    {"FileExitItem", "&Zamknij", "&Close"},
    {"Edit1", "&Edycja", "&Edit"},
    {"CutItem", "Wy&tnij", "Cu&t"},
    {"CopyItem", "&Kopiuj", "&Copy"},
    {"PasteItem", "&Wklej", "&Paste"},
    {"Help1", "&O programie...", "&About..."},
    {"BitBtn1", "&Zamknij", "&Close"},
};

// Hints of the tool buttons: the short hint, then the status-bar text.
struct MonitorHint {
    const char* Control;
    const char* PlShort;
    const char* PlLong;
    const char* En;
};
const MonitorHint kMonitorHints[] = {
    {"FileNewItem", "Nowy", "Utwórz nowy plik", "New"},
    {"FileOpenItem", "Otwórz", "Otwórz istniejący plik", "Open"},
    {"FileSaveItem", "Zapisz", "Zapisz plik", "Save"},
    {"FileSendItem", "E-Mail", "Poczta elektroniczna", "E-Mail"},
    {"CutItem", "Wytnij", "Wytnij zaznaczony tekst i zachowaj go w schowku", "Cut"},
    {"CopyItem", "Kopiuj", "Kopiuj zaznaczony tekst i zachowaj go w schowku", "Copy"},
    {"PasteItem", "Wklej", "Wklej zawartość schowka", "Paste"},
};

// The log goes into the text in pieces of about 250 lines, for a few
// milliseconds at a turn of the event loop, so a module printing fast never
// holds the windows up.
constexpr int FlushChunk = 16 * 1024;
constexpr int FlushSliceMs = 6;

} // namespace

Tinfo1::Tinfo1(ModelStore& store, QWidget* parent) : TextEditorWindow(store, "Tinfo1", parent) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    QFont font(QStringLiteral("Arial"));
    RichEdit1->setFont(font);
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap); // both scroll bars
    RichEdit1->document()->setUndoRedoEnabled(false);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    ToolBar1->addWidget(BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });

    flush_ = new QTimer(this);
    flush_->setSingleShot(true);
    connect(flush_, &QTimer::timeout, this, [this] { FlushSome(); });

    // The log is plain text: it is saved as such, with "txt" for a name
    // typed without an extension.
    AskSaveName = [this] {
        return AskSaveFileName(this, DialogTitleText(DialogTitle::SaveTextAs, store_.Language), store_.WorkingFolder,
                               QStringLiteral("*.txt (*.txt);;All Files (*.*) (*)"), false);
    };
    // A new mail with the log as its text, without a subject.
    SendMail = [](const QString&, const QString& body) { return platform::SendMail(QString(), body); };
    Tinfo1::ApplyCaptions();
}

Tinfo1::~Tinfo1() = default;

void Tinfo1::AppendLine(const QString& line) {
    // What was put in already is dropped before the gathered text would
    // grow on its account.
    if (taken_ > 0 && taken_ >= pending_.size() / 2) {
        pending_.remove(0, taken_);
        taken_ = 0;
    }
    pending_ += line;
    pending_ += QLatin1Char('\n');
    if (!flush_->isActive()) flush_->start(20);
}

void Tinfo1::FlushSome() {
    if (!Pending()) return;
    const bool wasModified = Modified();
    QTextCursor c(RichEdit1->document());
    c.movePosition(QTextCursor::End);
    // Pieces of whole lines for a few milliseconds at most; the rest
    // follows at the next turn of the event loop.
    QElapsedTimer slice;
    slice.start();
    do {
        qsizetype end = pending_.size();
        if (end - taken_ > FlushChunk) {
            end = pending_.lastIndexOf(QLatin1Char('\n'), taken_ + FlushChunk);
            if (end < taken_) end = pending_.indexOf(QLatin1Char('\n'), taken_);
            ++end;
        }
        // Without the last line end: lines are separated, not ended.
        const QStringView chunk = QStringView(pending_).mid(taken_, end - taken_ - 1);
        // Every line is a paragraph of its own; the first one begins a new
        // paragraph unless the text is empty.
        if (!RichEdit1->document()->isEmpty()) c.insertBlock();
        c.insertText(chunk.toString());
        taken_ = end;
    } while (Pending() && slice.elapsed() < FlushSliceMs);
    if (!Pending()) {
        pending_.clear();
        taken_ = 0;
    }
    if (!wasModified) SetModified(false);
    if (isVisible()) {
        RichEdit1->moveCursor(QTextCursor::End);
        RichEdit1->ensureCursorVisible();
    }
    if (Pending()) flush_->start(0);
}

void Tinfo1::Flush() {
    flush_->stop();
    while (Pending()) FlushSome();
    flush_->stop();
}

void Tinfo1::ApplyCaptions() {
    kelta::ApplyCaptions(this, kMonitorCaptions, store_.Language);
    for (const MonitorHint& h : kMonitorHints) {
        auto* a = findChild<QAction*>(QString::fromLatin1(h.Control));
        if (!a) continue;
        const bool en = store_.Language == 1;
        a->setToolTip(QString::fromUtf8(en ? h.En : h.PlShort));
        a->setStatusTip(QString::fromUtf8(en ? h.En : h.PlLong));
    }
}

void Tinfo1::ShowAtEnd() {
    Flush();
    show();
    raise();
    RichEdit1->setFocus();
    RichEdit1->moveCursor(QTextCursor::End);
    RichEdit1->ensureCursorVisible();
}

void Tinfo1::closeEvent(QCloseEvent* event) {
    if (RefreshGate) RefreshGate->Tag = 0;
    TextEditorWindow::closeEvent(event);
}

} // namespace kelta
