// The message catalogue and MessageOut, answered by a recording presenter.

#include <gtest/gtest.h>

#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"

using namespace kelta;

namespace {

// One dialog as it was requested. The last, unnamed argument of ShowMessage is not kept.
struct Shown {
    MessageKind Kind;
    QString Title, Text;
    MessageButtons Buttons;
};

// Stands in for the user and the windows: it stores each request, returns a preset answer at once
// and lets a test go on after the program was told to end.
class RecordingPresenter : public SilentMessagePresenter {
  public:
    // Returned for every dialog, whichever buttons it offers, so a test can tell that MessageOut
    // hands the answer on unchanged.
    int32_t Answer = mrOk;
    std::vector<Shown> Dialogs;
    QStringList Hint;
    int Ends = 0;

    int32_t ShowMessage(MessageKind kind, const QString& title, const QString& text, MessageButtons buttons,
                        int) override {
        Dialogs.push_back({kind, title, text, buttons});
        return Answer;
    }
    // Each call replaces all four lines, so Hint shows only the latest call and unused lines stay
    // as empty strings.
    void UstawFiszka(const QString& a, const QString& b, const QString& c, const QString& d) override {
        Hint = {a, b, c, d};
    }
    // Only counts, so control returns to MessageOut and the test can check what follows.
    void EndProgram() override { ++Ends; }
};

// One expected catalogue entry: the code and language passed in, then the text, kind and buttons
// that must reach the presenter. Language 0 is Polish and 1 is English.
struct Case {
    uint8_t Code;
    int Language;
    const char* Text;
    MessageKind Kind;
    MessageButtons Buttons;
};

} // namespace

TEST(MessageCatalogue, TextsKindsAndButtons) {
    const MessageButtons YNC = mbYes | mbNo | mbCancel;
    const Case cases[] = {
        {4, 1, "Error nr 4", MessageKind::Confirmation, YNC},
        {1, 0, "Błąd nr 1", MessageKind::Confirmation, YNC},
        {6, 0, "Błąd nr 6", MessageKind::Confirmation, YNC},
        {10, 0, "Dane nie zapisane. Czy zapisać?", MessageKind::Confirmation, YNC},
        {11, 1, "Data not saved. Save it?", MessageKind::Confirmation, mbNo | mbOK},
        {16, 0, "Błąd w zapisie liczby !!!", MessageKind::Error, mbOK},
        {22, 1, "This name already exists. Give other !!!", MessageKind::Error, mbOK},
        {30, 0, "OSTRZEŻENIE: Zerowe wartości sił wewnętrznych !!!", MessageKind::Confirmation, mbOK},
        {42, 0,
         "Czy na pewno chcesz usunąć schemat obciążenia i odpowiadające mu obciążenia ?\rUwaga: schematy "
         "zostaną "
         "przenumerowane ! ",
         MessageKind::Confirmation, mbNo | mbOK},
        // An information, with OK alone, in both languages.
        {43, 0, "Są nieużywane wpisy w rejestrze. Wyczyść rejestr poleceniem CLEAR", MessageKind::Information,
         mbOK},
        {43, 1, "There are unused entries in the register. Delete them by command CLEAR",
         MessageKind::Information, mbOK},
        {45, 1,
         "First you have to define type of finite elements...\rThis way you see this window. Select and "
         "confirm, "
         "you will be turn on to target window.",
         MessageKind::Confirmation, mbYes},
        {90, 1, "Output files exists...\r\r[YES] - make new calculations,\r[NO] - read existing files.",
         MessageKind::Confirmation, YNC},
        // The answers named as the buttons are captioned.
        {90, 0, "Zbiory wynikowe istnieją...\r\r[TAK] - wykonaj nowe obliczenia,\r[NIE] - wczytaj istniejące wyniki.",
         MessageKind::Confirmation, YNC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Code));
        RecordingPresenter p;
        // Not the presenter's default, and not even a button of some entries: code 16 offers OK
        // alone, yet No must still come back.
        p.Answer = mrNo;
        EXPECT_EQ(MessageOut(p, c.Language, c.Code), mrNo);
        // An assertion that stops the test, since the lines below read the first dialog and would
        // go out of bounds on an empty list.
        ASSERT_EQ(p.Dialogs.size(), 1u);
        EXPECT_EQ(p.Dialogs[0].Text, QString::fromUtf8(c.Text));
        EXPECT_EQ(p.Dialogs[0].Kind, c.Kind);
        EXPECT_EQ(p.Dialogs[0].Buttons, c.Buttons);
        EXPECT_EQ(p.Ends, 0);
    }
}

TEST(MessageCatalogue, UnknownCodesGetTheDefaultEntry) {
    // Takes both ends of the byte range, 0 and 255, and codes in between that have no entry of
    // their own.
    for (uint8_t code : {uint8_t(0), uint8_t(34), uint8_t(37), uint8_t(47), uint8_t(91), uint8_t(255)}) {
        RecordingPresenter p;
        p.Answer = mrYes;
        EXPECT_EQ(MessageOut(p, 1, code), mrYes);
        ASSERT_EQ(p.Dialogs.size(), 1u);
        EXPECT_TRUE(p.Dialogs[0].Text.startsWith("Unknown Error. You have done bad job"));
        EXPECT_TRUE(p.Dialogs[0].Text.endsWith("please contact with your dealer - Sorry"));
        EXPECT_EQ(p.Dialogs[0].Kind, MessageKind::Information);
        EXPECT_EQ(p.Dialogs[0].Buttons, mbYes);
    }
    // MessageText takes the code first and the language second, the reverse of MessageOut. Here
    // that means code 37 in Polish.
    EXPECT_TRUE(MessageText(37, 0).startsWith("Nieznany błąd."));
}

TEST(MessageCatalogue, CodesSevenAndEightEndTheProgramAfterTheDialog) {
    for (int language : {0, 1}) {
        RecordingPresenter p;
        // The answer still comes back because the recording EndProgram returns.
        EXPECT_EQ(MessageOut(p, language, 8), mrOk);
        EXPECT_EQ(p.Dialogs.size(), 1u);
        EXPECT_EQ(p.Dialogs[0].Text, language ? QString("Out of memory") : QString("Brak pamięci"));
        EXPECT_EQ(p.Ends, 1);
        // The same presenter is used again, so the count goes from 1 to 2.
        MessageOut(p, language, 7);
        EXPECT_EQ(p.Ends, 2);
    }
}

TEST(MessageCatalogue, CodeFiftyFillsTheHintWindow) {
    RecordingPresenter p;
    // Code 50 asks nothing: the result is 0 rather than the presenter's answer, and no dialog is
    // recorded.
    EXPECT_EQ(MessageOut(p, 1, 50), 0);
    EXPECT_TRUE(p.Dialogs.empty());
    EXPECT_EQ(p.Hint,
              (QStringList{"You were automatically turned to 3D view.",
                           "If you want to back to standard view, click button 3D or/and button SHADE "
                           "(on side).",
                           "", ""}));
    EXPECT_EQ(MessageOut(p, 0, 50), 0);
    // The Polish hint runs to a third line where the English one needs two, so index 2 is filled
    // here and only the fourth line is empty.
    EXPECT_EQ(p.Hint.value(2), QString::fromUtf8("na pasku narzędzi i/lub klawisz PRZESŁANIANIE (obok)."));
    EXPECT_TRUE(p.Hint.value(3).isEmpty());
}

// This overload takes the language from the store and the presenter from the neighbours, so the
// English text and title arriving at p prove both lookups.
TEST(MessageCatalogue, StoreLanguageAndInstalledPresenter) {
    ModelStore store;
    store.Language = 1;
    RecordingPresenter p;
    Neighbours nb = Neighbours::Defaults();
    nb.Install(p);
    MessageOut(store, nb, 9);
    ASSERT_EQ(p.Dialogs.size(), 1u);
    EXPECT_EQ(p.Dialogs[0].Text, QString("Input data are wrong !!!"));
    EXPECT_EQ(p.Dialogs[0].Title, QString("Error"));
    // Without windows the default answers with the most cautious button.
    EXPECT_EQ(MessageOut(store, Neighbours::Defaults(), 10), mrCancel);
    // Code 42 offers No and OK, so the answer is No. Code 45 offers Yes alone, which leaves Yes as
    // the only possible answer, while code 10 above also has Cancel.
    EXPECT_EQ(MessageOut(store, Neighbours::Defaults(), 42), mrNo);
    EXPECT_EQ(MessageOut(store, Neighbours::Defaults(), 45), mrYes);
}
