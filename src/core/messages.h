#pragma once
// The numbered catalogue of bilingual messages and MessageOut, which shows one
// of them and returns the button the user pressed.
//
// The catalogue is data (messages.cpp). Showing a dialog, filling the hint
// window and ending the program go through MessagePresenter, so the logic and
// the tests answer the dialogs themselves; the windows install a presenter
// built on QMessageBox (core/ui/message_dialog.h).

#include <QString>
#include <QStringList>
#include <cstdint>

namespace kelta {

// The pressed button, with the values of the platform's modal results; callers
// compare MessageOut's result with these.
enum ModalResult : int32_t {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrYes = 6,
    mrNo = 7,
    mrNoToAll = 13,
    mrYesToAll = 14,
};

// The dialog's kind: sets its icon and title.
enum class MessageKind : uint8_t { Error, Confirmation, Information };

// A set of buttons, in the order the dialog shows them: Yes, No, OK, Cancel,
// No to all, Yes to all. The two "to all" buttons belong to the merge and
// divide offers of the entry windows: their answer holds for the rest of the
// command.
enum MessageButton : uint8_t {
    mbYes = 1,
    mbNo = 2,
    mbOK = 4,
    mbCancel = 8,
    mbNoToAll = 16,
    mbYesToAll = 32,
};
using MessageButtons = uint8_t;

enum class MessageAfter : uint8_t { None, EndProgram };

// One entry of the catalogue.
struct MessageEntry {
    uint8_t Code;       // 0 marks the default entry used for unknown codes
    uint8_t LastCode;   // codes Code..LastCode share this entry (1..6)
    const char* Polish; // UTF-8; "\r" breaks the line inside the dialog
    const char* English;
    MessageKind Kind;
    MessageButtons PolishButtons;
    MessageButtons EnglishButtons;
    MessageAfter After;
};

// The code whose text goes to the hint window instead of a dialog.
constexpr uint8_t HintMessageCode = 50;

// The entry of a code; codes not in the catalogue get the default entry.
const MessageEntry& FindMessage(uint8_t code);
// The text of a code in the language (0 Polish, 1 English), with the code
// appended where the entry numbers its errors ("Błąd nr 4").
QString MessageText(uint8_t code, int language);
// The buttons of a code in the language.
MessageButtons MessageButtonsFor(uint8_t code, int language);
// The lines of the hint-window message (code 50) in the language.
QStringList HintMessageLines(int language);
// The dialog's title of a kind in the language.
QString MessageTitle(MessageKind kind, int language);
// The caption of a button in the language ("Tak", "Nie", "OK", "Anuluj",
// "Nie dla wszystkich", "Tak dla wszystkich").
QString MessageButtonCaption(MessageButton button, int language);

// What MessageOut needs of the windows. Tests answer with a fake.
class MessagePresenter {
  public:
    virtual ~MessagePresenter() = default;
    // Shows a modal dialog centred, waits, returns the pressed button as a
    // ModalResult (Cancel when the dialog was closed without a button and
    // Cancel is offered, else the last button offered).
    virtual int32_t ShowMessage(MessageKind kind, const QString& title, const QString& text,
                                MessageButtons buttons, int language) = 0;
    // Fills the hint window's four lines; an empty line stays hidden. Does
    // nothing while hints are switched off.
    virtual void UstawFiszka(const QString& line1, const QString& line2, const QString& line3,
                             const QString& line4) = 0;
    // Hides the hint window when it is shown.
    virtual void HideHints() = 0;
    // Asks the application to end once control returns to the event loop.
    virtual void EndProgram() = 0;
};

// Shows the message of code number in the language and returns the pressed
// button (a ModalResult), or 0 for the hint-window message. Codes that end
// the program ask the presenter to end it after the dialog closes.
int32_t MessageOut(MessagePresenter& presenter, int language, uint8_t number);

class ModelStore;
template <class...> class Uses;
// The same through the installed presenter, in the store's current language.
int32_t MessageOut(const ModelStore& store, Uses<MessagePresenter> neighbours, uint8_t number);

// A presenter for runs without windows: shows nothing and answers with the
// most cautious button offered (Cancel, else No, else OK, else Yes), and has
// no hint window.
class SilentMessagePresenter : public MessagePresenter {
  public:
    int32_t ShowMessage(MessageKind kind, const QString& title, const QString& text, MessageButtons buttons,
                        int language) override;
    void UstawFiszka(const QString&, const QString&, const QString&, const QString&) override {}
    void HideHints() override {}
    void EndProgram() override {}
};

} // namespace kelta
