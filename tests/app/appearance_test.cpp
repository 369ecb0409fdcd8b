#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QComboBox>
#include <QGroupBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <map>

#include "analysis/ui/analysis_dialog.h"
#include "app_fixture.h"
#include "core/appearance_profile.h"
#include "core/model_store.h"
#include "core/quiet_services.h"
#include "core/ui/appearance_keeper.h"
#include "core/ui/main_window.h"
#include "core/ui/options_dialog.h"
#include "editor/ui/model_window.h"
#include "editor/ui/preview_box.h"
#include "editor/ui/ribbon_bar.h"
#include "frame_model.h"

using namespace kelta;

namespace {

struct AppearanceTest : ::testing::Test {
    bool appReady = (test::App(), true);
    QTemporaryDir program, config;
    ModelStore store;
    test::FakeMessages messages;
    ApplicationWindows windows{store, {}};
    AppearanceKeeper& keeper = *windows.Appearance;

    AppearanceTest() {
        windows.Form1->Timer2->stop();
        windows.Links.Install(messages);
        keeper.SetFolders({program.path(), config.filePath(QStringLiteral("kelta"))});
        keeper.Damaged = [this](const QString& path, int line) {
            messages.texts << ProfileDamagedMessage(store.Language, path, line);
        };
    }
    QString ProgramFile(const QString& name) const { return QDir(program.path()).filePath(name); }
    QString ConfigFile(const QString& name) const { return QDir(config.filePath("kelta")).filePath(name); }

    static AppearanceProfile Sample() {
        AppearanceProfile p;
        p.Hints = false;
        p.Look = LookObsidian;
        p.Colours[0] = 0x302D2D;   // background (45, 45, 48)
        p.Colours[12] = -16777201; // panel: the system's button face
        p.LeftPanelWidth = 200;
        p.Fonts[0] = {ProfileFont::Bold | ProfileFont::Underline, 11, 0x0000FF,
                      QStringLiteral("DejaVu Serif")};
        p.Fonts[4].Name = QStringLiteral("Chart Font");
        p.Position(ProfileWindow::Options) = {5000, 40};
        p.WorkingFolder = QStringLiteral("/home/inżynier/");
        p.RecentCaptions = {QStringLiteral("&1. /m/a.klt"), QStringLiteral("&2. /m/b.klt"),
                            QStringLiteral("&3. "), QStringLiteral("&4. ")};
        return p;
    }
};

} // namespace

TEST_F(AppearanceTest, StartUpAppliesTheProgramFoldersProfileAndShutdownWritesToTheConfigFolder) {
    ASSERT_TRUE(WriteAppearanceProfile(ProgramFile("Kelta.log"), Sample()));
    QFile original(ProgramFile("Kelta.log"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray originalBytes = original.readAll();

    windows.Form2->resize(1000, 700);
    windows.Form1->LoadProfile(); // what the start-up timer does first
    TForm2& f2 = *windows.Form2;
    EXPECT_FALSE(f2.Frame().Hints->isChecked());
    EXPECT_EQ(f2.Look(), LookObsidian);
    EXPECT_EQ(store.Appearance.Colours[ColourSlot::Background], qRgb(45, 45, 48));
    EXPECT_EQ(store.Appearance.Colours[ColourSlot::Panel], f2.palette().color(QPalette::Button).rgb());
    EXPECT_EQ(f2.Side().Panel->width(), 200);
    EXPECT_EQ(store.Appearance.Fonts[0], Sample().Fonts[0]);
    EXPECT_EQ(store.WorkingFolder, QStringLiteral("/home/inżynier/"));
    EXPECT_EQ(windows.Form1->Recent()[1], QStringLiteral("/m/b.klt"));
    // A top beyond the model window is brought within it.
    EXPECT_EQ(windows.PagesDlg->y(), f2.height() - 65);
    EXPECT_TRUE(messages.texts.isEmpty());

    f2.Frame().Hints->setChecked(true);
    store.Appearance.Colours[ColourSlot::Points] = qRgb(1, 2, 3);
    windows.Form1->WriteProfile(); // what closing the main window does
    AppearanceProfile written;
    ASSERT_TRUE(ReadAppearanceProfile(ConfigFile("Kelta.log"), written).Complete());
    EXPECT_TRUE(written.Hints);
    EXPECT_EQ(written.Colours[1], 0x030201);
    EXPECT_EQ(written.Colours[12], -16777201);                      // still the system colour
    EXPECT_EQ(written.Fonts[4].Name, QStringLiteral("Chart Font")); // kept for the chart window
    EXPECT_EQ(written.RecentCaptions[0], QStringLiteral("&1. /m/a.klt"));
    // The program folder's profile is never touched.
    QFile again(ProgramFile("Kelta.log"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), originalBytes);

    // From now on the user's own profile is the one read.
    EXPECT_EQ(keeper.Folders().ReadPath(QStringLiteral("Kelta.log")), ConfigFile("Kelta.log"));
}

TEST_F(AppearanceTest, DamagedProfileKeepsTheRestAndSaysWhere) {
    QStringList lines = ProfileLines(Sample());
    lines[15] = QStringLiteral("szeroki"); // left panel width
    QFile f(ProgramFile("Kelta.log"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(lines.join('\n').toUtf8());
    f.close();

    const int panelBefore = windows.Form2->Side().Panel->width();
    const QString folderBefore = store.WorkingFolder = QStringLiteral("/keep/");
    const ProfileReadResult r = keeper.LoadDefault();
    EXPECT_EQ(r.BadLine, 16);
    EXPECT_EQ(windows.Form2->Look(), LookObsidian);                                // before the bad line
    EXPECT_EQ(store.Appearance.Colours[ColourSlot::Background], qRgb(45, 45, 48)); // before the bad line
    EXPECT_EQ(windows.Form2->Side().Panel->width(), panelBefore);                  // the bad line
    EXPECT_EQ(store.WorkingFolder, folderBefore);                                  // after it
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("16")));
}

TEST_F(AppearanceTest, LooksChangeTheLookButNotTheUsersFiles) {
    // The looks the program ships.
    for (const char* name : LookProfileNames)
        ASSERT_TRUE(QFile::copy(QStringLiteral(KELTA_SOURCE_DIR "/data/") + name, ProgramFile(name))) << name;
    windows.Form1->SetRecent({QStringLiteral("/m/x.klt"), QString(), QString(), QString()});
    store.WorkingFolder = QStringLiteral("/work/");

    windows.Form2->Wyglad2Execute();
    EXPECT_EQ(windows.Form2->Look(), LookObsidian);
    EXPECT_EQ(store.Appearance.Colours[ColourSlot::Axes], qRgb(255, 255, 255));
    windows.Form2->Wyglad3Execute();
    EXPECT_EQ(windows.Form2->Look(), LookSilver);
    EXPECT_EQ(store.Appearance.Colours[ColourSlot::Panel], qRgb(192, 192, 192));
    windows.Form2->Wyglad1Execute();
    EXPECT_EQ(windows.Form2->Look(), LookLuna);
    EXPECT_EQ(windows.Form1->Recent()[0], QStringLiteral("/m/x.klt"));
    EXPECT_EQ(store.WorkingFolder, QStringLiteral("/work/"));
    EXPECT_TRUE(messages.texts.isEmpty());
}

// A look chosen from the menu: without its file it still takes its style,
// applies the colours in use and captions the windows in the current
// language; a look's file may name another style, which then holds.
TEST_F(AppearanceTest, ALookWithoutItsFileTakesItsStyleAndAFileMayNameAnother) {
    TForm2& f2 = *windows.Form2;
    store.Appearance.Colours[ColourSlot::Panel] = qRgb(10, 20, 30);
    store.Language = 1;
    f2.RibbonControl<QAction>(Ribbon::Wyglad3)->trigger();
    EXPECT_EQ(f2.Look(), LookSilver);
    EXPECT_EQ(f2.Side().Panel->palette().color(QPalette::Window).rgb(), qRgb(10, 20, 30));
    EXPECT_EQ(f2.RibbonControl<QAction>(Ribbon::Wyglad1)->text(), QStringLiteral("Look - LUNA style"));

    AppearanceProfile luna = Sample();
    luna.Look = LookObsidian;
    ASSERT_TRUE(WriteAppearanceProfile(ProgramFile("Luna.log"), luna));
    f2.RibbonControl<QAction>(Ribbon::Wyglad1)->trigger();
    EXPECT_EQ(f2.Look(), LookObsidian);
    EXPECT_EQ(store.Appearance.Colours[ColourSlot::Background], qRgb(45, 45, 48));
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(AppearanceTest, NoProfileAnywhereChangesNothingAndReadingWithoutAFileReappliesColours) {
    const AppearanceProfile before = keeper.Current();
    EXPECT_FALSE(keeper.LoadDefault().Found);
    EXPECT_EQ(keeper.Current(), before);

    store.Appearance.Colours[ColourSlot::Panel] = qRgb(10, 20, 30);
    keeper.Load(QString());
    EXPECT_EQ(windows.Form2->Side().Panel->palette().color(QPalette::Window).rgb(), qRgb(10, 20, 30));
    EXPECT_FALSE(QFile::exists(ConfigFile("Kelta.log")));
}

// The analysis kind chosen in the model window's list is written to the
// profile; a read profile starts from linear statics whatever it names, and
// the analysis dialog follows the list both ways.
TEST_F(AppearanceTest, TheAnalysisKindIsWrittenButAReadStartsFromLinearStatics) {
    TForm2& f2 = *windows.Form2;
    TForm19& d = *windows.Form19;
    // A kind button of the dialog sets the list.
    d.KindButtons[4]->click();
    EXPECT_EQ(f2.AnalysisParameters().Kind->currentIndex(), 4);
    // The list presses the dialog's button.
    f2.AnalysisParameters().Kind->setCurrentIndex(3);
    EXPECT_EQ(d.Kind(), 3);
    // "Oblic&zenia" shows the dialog with the list's kind pressed.
    d.PressKind(0);
    windows.Form1->Obliczenia->trigger();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.Kind(), 3);
    d.hide();

    windows.Form1->WriteProfile();
    AppearanceProfile written;
    ASSERT_TRUE(ReadAppearanceProfile(ConfigFile("Kelta.log"), written).Complete());
    EXPECT_EQ(written.AnalysisKind, 3);
    EXPECT_EQ(ProfileLines(written)[41], QStringLiteral("3"));

    AppearanceProfile p = Sample();
    p.AnalysisKind = 5;
    ASSERT_TRUE(WriteAppearanceProfile(ConfigFile("Kelta.log"), p));
    ASSERT_TRUE(keeper.LoadDefault().Complete());
    EXPECT_EQ(f2.AnalysisParameters().Kind->currentIndex(), 0);
    EXPECT_EQ(d.Kind(), 0);
    // The next write keeps the list's kind, not the one read.
    EXPECT_EQ(keeper.Current().AnalysisKind, 0);
}

// The analysis dialog paints its kind box and its panels with the panel
// colour of the profile, and the kind box's captions with the colour of the
// model window's first font, each time it is activated.
TEST_F(AppearanceTest, AnalysisDialogTakesThePanelColourAndTheFontColour) {
    TForm19& d = *windows.Form19;
    for (const auto& [panel, font] : {std::pair<QRgb, int32_t>{0xFF123456u, 0x0000FF},
                                      std::pair<QRgb, int32_t>{0xFF00FF00u, 0x204080}}) {
        store.Appearance.Colours[ColourSlot::Panel] = panel;
        store.Appearance.Fonts[0].Colour = font;
        d.FormActivate();
        EXPECT_EQ(d.KindBox->palette().color(QPalette::Window).rgb(), panel);
        EXPECT_TRUE(d.KindBox->autoFillBackground());
        EXPECT_EQ(d.KindButtons[2]->palette().color(QPalette::ButtonText).rgb(), PlatformToRgb(font));
        for (int k = 0; k < d.Panels->count(); ++k)
            EXPECT_EQ(d.Panels->widget(k)->palette().color(QPalette::Window).rgb(), panel) << k;
        // Painted as the palette says.
        d.PressKind(4);
        d.show();
        const QImage shot = d.Panels->currentWidget()->grab().toImage();
        EXPECT_EQ(shot.pixel(1, 1) | 0xFF000000u, panel);
        d.hide();
    }
}

namespace {

double Luminance(QRgb c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text in a part of a picture: the commonest colour is
// the background, the colour farthest from it is the text's own.
double TextContrast(const QImage& picture, const QRect& part) {
    std::map<QRgb, int> counts;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            ++counts[picture.pixel(x, y) | 0xFF000000u];
    if (counts.empty()) return 0;
    const QRgb background = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                return a.second < b.second;
                            })->first;
    double best = 1;
    for (const auto& [colour, n] : counts)
        best = std::max(best, Contrast(colour, background));
    return best;
}

} // namespace

// Every look shows the ribbon's tab captions and the status text readably.
TEST_F(AppearanceTest, EveryLookShowsTabCaptionsAndStatusTextReadably) {
    for (const char* name : LookProfileNames)
        ASSERT_TRUE(QFile::copy(QStringLiteral(KELTA_SOURCE_DIR "/data/") + name, ProgramFile(name))) << name;
    TForm2& f2 = *windows.Form2;
    f2.resize(1200, 800);
    f2.show();
    for (int look : {LookLuna, LookObsidian, LookSilver}) {
        SCOPED_TRACE(look);
        keeper.LoadLook(look);
        ASSERT_EQ(f2.Look(), look);
        f2.SetStatusText(QStringLiteral(" Geometria  OK"));
        QCoreApplication::processEvents();
        const QImage picture = f2.grab().toImage();
        QTabBar* tabs = f2.Frame().Bar->Tabs();
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i).isEmpty()) continue; // pages the design leaves uncaptioned
            const QRect tab = tabs->tabRect(i).adjusted(4, 4, -4, -4);
            const QRect inWindow(tabs->mapTo(&f2, tab.topLeft()), tab.size());
            EXPECT_GE(TextContrast(picture, inWindow), 4.5) << "tab " << i;
        }
        const QRect status(f2.Status().Text->mapTo(&f2, QPoint(0, 0)), f2.Status().Text->size());
        EXPECT_GE(TextContrast(picture, status), 4.5) << "status text";
    }
    f2.hide();
}

// Every look shows the element preview box in the drawing's background colour
// (not a white square on the dark look's panel) until an item is sketched.
TEST_F(AppearanceTest, EveryLookShowsThePreviewInTheDrawingsBackground) {
    for (const char* name : LookProfileNames)
        ASSERT_TRUE(QFile::copy(QStringLiteral(KELTA_SOURCE_DIR "/data/") + name, ProgramFile(name))) << name;
    TForm2& f2 = *windows.Form2;
    f2.resize(1200, 800);
    f2.show();
    for (int look : {LookLuna, LookObsidian, LookSilver}) {
        SCOPED_TRACE(look);
        keeper.LoadLook(look);
        ASSERT_EQ(f2.Look(), look);
        QCoreApplication::processEvents();
        const QImage preview = f2.Side().ElementPreview->grab().toImage();
        EXPECT_EQ(QColor(preview.pixel(preview.width() / 2, preview.height() / 2)),
                  QColor(store.Appearance.Colours[ColourSlot::Background]));
    }
    f2.hide();
}

// At the usual screen sizes, in both languages and every look, every caption
// the ribbon shows is whole and within its page: a group that cannot show its
// controls collapses (smaller, then one button that drops them down), and a
// dropped group's panel shows them whole too.
TEST_F(AppearanceTest, RibbonCaptionsAreNeverCut) {
    for (const char* name : LookProfileNames)
        ASSERT_TRUE(QFile::copy(QStringLiteral(KELTA_SOURCE_DIR "/data/") + name, ProgramFile(name))) << name;
    TForm2& f2 = *windows.Form2;
    f2.show();
    QTabBar* tabs = f2.Frame().Bar->Tabs();
    auto expectWhole = [](QWidget* area, const QString& where) {
        int checked = 0;
        for (QWidget* w : area->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->window() != area->window()) continue;
            QString text;
            int need = 0;
            if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                text = b->text();
                need = b->sizeHint().width();
            } else if (auto* l = qobject_cast<QLabel*>(w)) {
                text = l->text();
                need = l->minimumSizeHint().width();
            }
            if (text.trimmed().isEmpty()) continue;
            ++checked;
            const QRect r(w->mapTo(area, QPoint(0, 0)), w->size());
            EXPECT_GE(w->width(), need) << where.toStdString() << ": " << text.toStdString();
            EXPECT_TRUE(r.left() >= 0 && r.right() <= area->width() - 1) << where.toStdString() << ": "
                                                                          << text.toStdString();
        }
        return checked;
    };
    for (const QSize size : {QSize(1280, 800), QSize(1920, 1080)})
        for (const uint8_t language : {uint8_t(0), uint8_t(1)})
            for (int look : {LookLuna, LookObsidian, LookSilver}) {
                const QString where = QStringLiteral("%1x%2 language %3 look %4")
                                          .arg(size.width())
                                          .arg(size.height())
                                          .arg(language)
                                          .arg(look);
                SCOPED_TRACE(where.toStdString());
                windows.Form1->SwitchLanguage(language);
                keeper.LoadLook(look);
                f2.resize(size);
                test::WaitFor([] { return false; }, 60);
                ASSERT_EQ(f2.width(), size.width());
                for (int i = 0; i < tabs->count(); ++i) {
                    if (!tabs->isTabVisible(i)) continue;
                    tabs->setCurrentIndex(i);
                    test::WaitFor([] { return false; }, 40);
                    QWidget* page = f2.Frame().Bar->Pages()->currentWidget();
                    EXPECT_GT(expectWhole(page, where + QStringLiteral(" page ") + page->objectName()), 0);
                    for (RibbonGroup* g : page->findChildren<RibbonGroup*>()) {
                        if (g->CurrentFit() != RibbonGroup::Dropped || !g->isVisible()) continue;
                        QTest::mouseClick(g->DropButton(), Qt::LeftButton);
                        ASSERT_TRUE(g->DropPanel()->isVisible());
                        test::WaitFor([] { return false; }, 20);
                        expectWhole(g->DropPanel(), where + QStringLiteral(" dropped ") + g->objectName());
                        g->DropPanel()->hide();
                    }
                }
            }
    f2.hide();
}

// On an opened model, in every look, each visible check box of the ribbon's
// "Model" and "Widok" pages (dropped down where its group is too wide for
// the window) shows its box when unticked: the box's outline
// stands out from the background around it.
TEST_F(AppearanceTest, EveryLookShowsUntickedCheckBoxes) {
    for (const char* name : LookProfileNames)
        ASSERT_TRUE(QFile::copy(QStringLiteral(KELTA_SOURCE_DIR "/data/") + name, ProgramFile(name))) << name;
    const QString model = QDir(config.path()).filePath(QStringLiteral("rama.klt"));
    ASSERT_TRUE(test::WriteFrame(model));
    TForm1& f1 = *windows.Form1;
    TForm2& f2 = *windows.Form2;
    f1.SetModelPath(model);
    ASSERT_TRUE(f1.SpeedButton2Click());
    ASSERT_TRUE(test::WaitFor([&] { return f2.isVisible(); }));
    f2.resize(1920, 1000);
    for (int look : {LookLuna, LookObsidian, LookSilver}) {
        keeper.LoadLook(look);
        ASSERT_EQ(f2.Look(), look);
        for (const QString& page : {QStringLiteral("Model"), QStringLiteral("Widok")}) {
            SCOPED_TRACE(QStringLiteral("look %1, page %2").arg(look).arg(page).toStdString());
            f2.Frame().Bar->SetActivePage(page);
            QCoreApplication::processEvents();
            int seen = 0;
            for (RibbonGroup* g : f2.Frame().Bar->Page(page)->findChildren<RibbonGroup*>()) {
                // A group too wide for the window shows its boxes dropped down.
                const bool dropped = g->CurrentFit() == RibbonGroup::Dropped && g->isVisible();
                if (dropped) QTest::mouseClick(g->DropButton(), Qt::LeftButton);
                for (QCheckBox* box : g->findChildren<QCheckBox*>()) {
                    if (!box->isVisible()) continue;
                    QStyleOptionButton option;
                    option.initFrom(box);
                    const QRect indicator =
                        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
                    if (box->isChecked()) QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
                    if (box->isChecked()) continue; // a box its command keeps ticked
                    QCoreApplication::processEvents();
                    ++seen;
                    QWidget* window = box->window();
                    const QImage picture = window->grab().toImage();
                    const QRect around = indicator.adjusted(-2, -2, 2, 2).intersected(box->rect());
                    const QRect inWindow(box->mapTo(window, around.topLeft()), around.size());
                    EXPECT_GE(TextContrast(picture, inWindow), 3.0) << box->objectName().toStdString();
                }
                if (dropped) g->DropPanel()->hide();
            }
            EXPECT_GT(seen, 0);
        }
    }
}
