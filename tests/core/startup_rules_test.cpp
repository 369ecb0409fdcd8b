#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "core/model_store.h"
#include "core/modes.h"
#include "core/startup.h"

using namespace kelta;

namespace {
RecentEntries Four() {
    return {"/m/a.klt", "/m/b.klt", "/m/c.klt", "/m/d.klt"};
}
} // namespace

TEST(RecentEntries, PathAlreadyListedOpenedFromDialogLeavesListUnchanged) {
    RecentEntries r = Four();
    EXPECT_FALSE(AddRecentEntry(r, "/m/c.klt"));
    EXPECT_EQ(r, Four());
}

TEST(RecentEntries, OpeningEntryThreeMovesItToTop) {
    RecentEntries r = Four();
    MoveRecentEntryToTop(r, 3);
    EXPECT_EQ(r, (RecentEntries{"/m/c.klt", "/m/a.klt", "/m/b.klt", "/m/d.klt"}));
    MoveRecentEntryToTop(r, 2); // entry 2 swaps with entry 1
    EXPECT_EQ(r, (RecentEntries{"/m/a.klt", "/m/c.klt", "/m/b.klt", "/m/d.klt"}));
    MoveRecentEntryToTop(r, 1);
    EXPECT_EQ(r, (RecentEntries{"/m/a.klt", "/m/c.klt", "/m/b.klt", "/m/d.klt"}));
}

TEST(RecentEntries, FiveFilesKeepTheLastFourNewestFirst) {
    RecentEntries r;
    for (const char* p : {"/1.klt", "/2.klt", "/3.klt", "/4.klt", "/5.klt"})
        EXPECT_TRUE(AddRecentEntry(r, p));
    EXPECT_EQ(r, (RecentEntries{"/5.klt", "/4.klt", "/3.klt", "/2.klt"}));
}

TEST(RecentEntries, CaptionsCarryTheFourCharacterPrefix) {
    EXPECT_EQ(RecentCaption(2, "/m/b.klt"), "&2. /m/b.klt");
    EXPECT_EQ(RecentPath("&2. /m/b.klt"), "/m/b.klt");
    EXPECT_EQ(RecentPath("&2. "), "");
}

TEST(CommandLine, OnlyExactlyOneArgumentNamesAModel) {
    EXPECT_FALSE(ModelArgument({}).has_value());
    EXPECT_EQ(ModelArgument({"/m/x.klt"}).value_or(""), "/m/x.klt");
    EXPECT_FALSE(ModelArgument({"/m/x.klt", "/m/y.klt"}).has_value());
}

TEST(Modes, TableOfStoredModesAndStatusTexts) {
    struct Case {
        uint8_t Tryb;
        uint8_t Stored;
        const char* Polish;
        const char* English;
        ModeButton Pressed;
    };
    const Case cases[] = {
        {Zoom, Zoom, " Zoom...[Alt,Middle,Ctrl]", " Zoom...[Alt,Middle,Ctrl]", ModeButton::Zoom},
        {Select, Select, " Select...[Shift,Ctrl,Alt,Middle]", " Select...[Shift,Ctrl,Alt,Middle]",
         ModeButton::Select},
        {Move, Move, " Move...", " Move...", ModeButton::Move},
        {Rotate, Rotate, " Rotate...[Middle]", " Rotate...[Middle]", ModeButton::Rotate},
        {Wykres, Wykres, " Tryb wykresu w przekrojach...", " The mode of graph in sections...",
         ModeButton::None},
        {Def_line_screen, Obrot, " Def_line...", " Def_line...", ModeButton::None},
        {DodajLL, DodajLL, " Linie...(wskaż punkty,  Click,Middle,Alt)",
         " Lines...(pick points,  Click,Middle,Alt)", ModeButton::None},
        {DodajBB, DodajBB, " Bryły...(wskaż punkty lub linie.  Click,Middle,Alt)",
         " Bodies...(pick points or lines,  Click,Middle,Alt)", ModeButton::None},
        {PokazVol, PokazVol, " Parametry obiektu", " Object's parameters", ModeButton::None},
        {Kopiuj_z, Kopiuj_z, " Copy of...", " Copy of...", ModeButton::None},
    };
    for (const Case& c : cases) {
        for (uint8_t language : {0, 1}) {
            ModelStore s;
            s.Language = language;
            s.MouseMode = Force;
            const ModeChange ch = UstawTryb(s, c.Tryb);
            SCOPED_TRACE(int(c.Tryb));
            EXPECT_TRUE(ch.Known);
            EXPECT_EQ(s.MouseMode, c.Stored);
            EXPECT_EQ(s.PreviousMouseMode, Force);
            EXPECT_EQ(ch.StatusText, QString::fromUtf8(language ? c.English : c.Polish));
            EXPECT_EQ(ch.Pressed, c.Pressed);
            EXPECT_EQ(ch.ObjectTypeEnabled, c.Tryb == Select);
            EXPECT_EQ(ch.RibbonZoomPressed, c.Tryb == Zoom);
        }
    }
}

TEST(Modes, PreviousModeReturnsAfterATemporaryMode) {
    ModelStore s;
    UstawTryb(s, Select);
    UstawTryb(s, DodajLL);
    EXPECT_EQ(s.PreviousMouseMode, Select);
    UstawTryb(s, s.PreviousMouseMode);
    EXPECT_EQ(s.MouseMode, Select);
    EXPECT_EQ(s.PreviousMouseMode, DodajLL);
}

TEST(Modes, ValueAboveTheTableOnlyKeepsThePreviousMode) {
    ModelStore s;
    UstawTryb(s, Move);
    const ModeChange ch = UstawTryb(s, 18);
    EXPECT_FALSE(ch.Known);
    EXPECT_EQ(s.MouseMode, Move);
    EXPECT_EQ(s.PreviousMouseMode, Move);
    EXPECT_EQ(ch.Pressed, ModeButton::None);
    EXPECT_FALSE(ch.ObjectTypeEnabled);
}

TEST(Modes, ResetOfTheStoreGoesBackToZoom) {
    ModelStore s;
    UstawTryb(s, DodajPP);
    s.Inicjuj();
    EXPECT_EQ(s.MouseMode, Zoom);
}

TEST(DisplayMode, ChoiceTakesFirst1600ThenWithin8PercentThenTheRequest) {
    using platform::DisplayMode;
    const DisplayMode request{1600, 1200, 16, 60};
    EXPECT_EQ(
        ChooseDisplayMode({{1280, 1024, 32, 60}, {1610, 900, 32, 60}, {1600, 1200, 32, 60}}, request).Width,
        1610);
    EXPECT_EQ(ChooseDisplayMode({{1280, 1024, 32, 60}, {1700, 1050, 32, 75}}, request).Height, 1050);
    const DisplayMode none = ChooseDisplayMode({{1024, 768, 32, 60}, {1920, 1080, 32, 60}}, request);
    EXPECT_EQ(none.Width, 1600);
    EXPECT_EQ(none.Height, 1200);
    EXPECT_FALSE(DisplayRestoreNeeded(1600));
    EXPECT_TRUE(DisplayRestoreNeeded(1920));
}

TEST(DisplayMode, ReportIsPolishWithAPrefixInTheLanguage) {
    using R = platform::DisplayChangeResult;
    EXPECT_EQ(DisplayModeReport(R::Successful, 0),
              QString::fromUtf8("Zmiana rozdzielczości ekranu - Operacja przebiegła pomyślnie"));
    EXPECT_EQ(DisplayModeReport(R::BadMode, 1),
              QString::fromUtf8("The screen resolution was changed - Ten tryb nie jest obsługiwany"));
    EXPECT_EQ(DisplayModeReport(R::Unknown, 1), "The screen resolution was changed - Nieznany kod wyniku");
}

TEST(StartupTexts, QuestionsAndMessagesInBothLanguages) {
    EXPECT_EQ(UndoQuestion("Range", 0), QString::fromUtf8("Range: --> Czy cofnąć ostatnią operację?"));
    EXPECT_EQ(UndoQuestion("Range", 1), "Range: --> Do you want to back last operation?");
    EXPECT_EQ(MissingFileMessage("", 0), "Plik  nie istnieje!");
    EXPECT_EQ(MissingFileMessage("/a.klt", 1), "File /a.klt doesn't exist!");
    EXPECT_FLOAT_EQ(NewModelFittedScale(300, 400, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(NewModelFittedScale(300, 400, 10.0f), 40.0f);
}

// The open dialog's notice of names outside UTF-8 lists ten of them and
// counts the rest in the form the count takes.
TEST(StartupTexts, NamesOutsideUtf8BeyondTenAreCountedInTheirForm) {
    for (const auto& [files, polish] : {std::pair{11, "i 1 inny."}, {13, "i 3 inne."}, {15, "i 5 innych."}}) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        std::vector<QByteArray> names;
        for (int k = 0; k < files; ++k) {
            names.push_back(QFile::encodeName(dir.path()) + "/most" + QByteArray::number(k) + "\xB3.klt");
            const int fd = ::open(names.back().constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            ASSERT_GE(fd, 0);
            ::close(fd);
        }
        const QString pl = NamesOutsideUtf8Notice(dir.path(), 0), en = NamesOutsideUtf8Notice(dir.path(), 1);
        EXPECT_TRUE(pl.contains(QStringLiteral("\", ") + QString::fromUtf8(polish))) << pl.toStdString();
        EXPECT_TRUE(en.contains(QStringLiteral("\", and %1 more.").arg(files - 10))) << en.toStdString();
        // Qt cannot remove what it cannot name.
        for (const QByteArray& name : names)
            ::unlink(name.constData());
    }
}
