// Every caption of the result palettes and of the register window fits its
// control, at the screen sizes of a laptop and of a desktop, in both
// languages: the windows are laid out offscreen and each text's width is
// checked against the room its control has.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "analysis/converted_results.h"
#include "app_fixture.h"
#include "core/model_store.h"
#include "core/quiet_services.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "editor/ui/ribbon_names.h"
#include "entry/ui/command_window.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/line_window.h"
#include "entry/ui/tool_window.h"
#include "register/register_kinds.h"
#include "register/ui/register_window.h"
#include "results/palette_state.h"
#include "results/result_windows.h"
#include "results/scheme_switch.h"
#include "results/ui/element_palette.h"
#include "results/ui/node_palette.h"
#include "results/ui/palette_windows.h"

using namespace kelta;

namespace {

// The controls under root whose caption needs more room than they have, or
// that reach outside the window clip.
QStringList CutCaptions(QWidget* root, QWidget* clip) {
    QStringList cut;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(clip)) continue;
        QString text;
        int need = 0;
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            // The text beside the box or the circle.
            text = static_cast<QAbstractButton*>(w)->text();
            need = w->sizeHint().width();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            text = b->text();
            need = b->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) + 4;
        } else if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap()) {
            text = l->text();
            need = l->fontMetrics().horizontalAdvance(text);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            text = g->title();
            need = g->fontMetrics().horizontalAdvance(text) + 12;
        }
        if (text.isEmpty()) continue;
        const QRect at(w->mapTo(clip, QPoint(0, 0)), w->size());
        // A control laid over it hides it as surely as a narrow one cuts it.
        bool covered = false;
        for (QObject* o : w->parentWidget()->children()) {
            auto* other = qobject_cast<QWidget*>(o);
            if (other && other != w && other->isVisibleTo(clip) &&
                other->geometry().intersects(w->geometry()))
                covered = true;
        }
        if (need > w->width() || !clip->rect().contains(at) || covered)
            cut << QStringLiteral("%1 \"%2\" needs %3, has %4 at %5,%6%7")
                       .arg(w->objectName(), text)
                       .arg(need)
                       .arg(w->width())
                       .arg(at.x())
                       .arg(at.y())
                       .arg(covered ? QStringLiteral(", covered") : QString());
    }
    return cut;
}

struct CaptionsFit : ::testing::Test {
    bool appReady = (test::App(), true);
    ModelStore store;
    ApplicationWindows windows{store, {}};
    QTemporaryDir dir;
    ResultsFileInfo info;

    CaptionsFit() { windows.Form1->Timer2->stop(); }
    ~CaptionsFit() override { windows.OpenResults->Close(); }
};

const QSize Screens[] = {{1280, 800}, {1920, 1080}};

TEST_F(CaptionsFit, ResultPalettes) {
    test::WynBuilder b = test::SmallFrame();
    ASSERT_TRUE(test::ConvertAndOpen(b, dir, store, *windows.OpenResults, &info));
    ResultViewState& state = *windows.ResultView;
    state.SchemeMax = info.Sets;
    ZmianaSchematuSilent(store, *windows.OpenResults, state, 1, windows.Links, true);
    TForm2& f2 = *windows.Form2;
    f2.show();
    for (const QSize screen : Screens)
        for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
            SCOPED_TRACE(testing::Message()
                         << screen.width() << "x" << screen.height() << " language " << int(language));
            windows.Form1->SwitchLanguage(language);
            f2.resize(screen);
            windows.Links.Get<ResultPaletteSwitches>().ResultsStateDisplay(info.OtherThanBars);
            for (ResultPaletteFrame* palette :
                 {static_cast<ResultPaletteFrame*>(windows.Palettes->Form15.get()),
                  static_cast<ResultPaletteFrame*>(windows.Palettes->Form14.get())}) {
                if (palette == windows.Palettes->Form15.get())
                    windows.Palettes->Form15->Form15Rozwin();
                else
                    windows.Palettes->Form14->Form14Rozwin();
                QCoreApplication::processEvents();
                EXPECT_TRUE(f2.rect().contains(palette->geometry())) << palette->objectName().toStdString();
                const QStringList cut = CutCaptions(palette, palette);
                EXPECT_TRUE(cut.isEmpty()) << palette->objectName().toStdString() << "\n"
                                           << cut.join(QLatin1Char('\n')).toStdString();
                windows.Palettes->ParkPalettes();
            }
        }
}

TEST_F(CaptionsFit, RegisterWindow) {
    store.Settings.ModelView = 1;
    TForm12& reg = *windows.Form12;
    for (const QSize screen : Screens)
        for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
            SCOPED_TRACE(testing::Message()
                         << screen.width() << "x" << screen.height() << " language " << int(language));
            windows.Form1->SwitchLanguage(language);
            windows.Form2->resize(screen);
            reg.DodajMaterial(windows.Form2.get(), 0);
            QCoreApplication::processEvents();
            EXPECT_TRUE(CutCaptions(&reg, &reg).isEmpty())
                << CutCaptions(&reg, &reg).join('\n').toStdString();
            QHeaderView* header = reg.StringGrid1->horizontalHeader();
            for (int group = 1; group <= RegisterGroupCount; ++group)
                for (int kind = 1; kind <= RegisterKindCount(group); ++kind) {
                    reg.TreeViewChange(group, kind);
                    for (int c = 0; c < reg.StringGrid1->columnCount(); ++c)
                        EXPECT_LE(header->sectionSizeHint(c), header->sectionSize(c))
                            << group << "." << kind << " column " << c << " \""
                            << reg.StringGrid1->horizontalHeaderItem(c)->text().toStdString() << "\"";
                }
            static_cast<QDialog&>(reg).done(QDialog::Rejected);
        }
}

} // namespace

namespace {

// The labels of a panel whose boxes meet.
QStringList OverlappingLabels(QWidget* panel) {
    QStringList met;
    const QList<QLabel*> labels = panel->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < labels.size(); ++i)
        for (int j = i + 1; j < labels.size(); ++j)
            if (labels[i]->isVisibleTo(panel) && labels[j]->isVisibleTo(panel) &&
                labels[i]->geometry().intersects(labels[j]->geometry()))
                met << labels[i]->objectName() + " / " + labels[j]->objectName();
    return met;
}

} // namespace

// The line window's choices and the model window's side panel: every
// caption whole, no label over another ("Siły wewnętrzne" never over the
// last read-out lines), whatever room the window has.
TEST_F(CaptionsFit, LineWindowAndSidePanel) {
    ToolWindow::SlideMs = 0;
    test::FakeMessages messages;
    windows.Links.Install(messages);
    ASSERT_TRUE(test::WriteModel(dir.filePath("rama.klt")));
    windows.Form1->SetModelPath(dir.filePath("rama.klt"));
    ASSERT_TRUE(windows.Form1->SpeedButton2Click());
    TForm2& f2 = *windows.Form2;
    for (const QSize screen : {QSize(1280, 600), Screens[0], Screens[1]})
        for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
            SCOPED_TRACE(testing::Message()
                         << screen.width() << "x" << screen.height() << " language " << int(language));
            windows.Form1->SwitchLanguage(language);
            f2.resize(screen);
            QCoreApplication::processEvents();
            EXPECT_TRUE(OverlappingLabels(f2.Side().SchemeBlock).isEmpty())
                << OverlappingLabels(f2.Side().SchemeBlock).join('\n').toStdString();
            // The window never made taller than the screen, and every line of the
            // side panel within its part where the screen has room for them
            // all: on the laptop's screen the scheme block's twelve lines
            // close up, one right under the other; on the tall one they
            // stand from top 102, 2 pixels apart.
            EXPECT_LE(f2.minimumSizeHint().height(), screen.height());
            for (QWidget* part : {f2.Side().Readouts, f2.Side().ObjectLines, f2.Side().SchemeBlock}) {
                if (screen.height() >= 800) {
                    EXPECT_TRUE(f2.Side().Splitter->rect().contains(part->geometry()))
                        << part->objectName().toStdString() << " bottom " << part->geometry().bottom();
                }
                for (QLabel* l : part->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
                    if (l->isVisibleTo(part) && screen.height() >= 800) {
                        EXPECT_TRUE(part->rect().contains(l->geometry()))
                            << l->objectName().toStdString() << " bottom " << l->geometry().bottom() << " in "
                            << part->objectName().toStdString() << " of " << part->height();
                    }
                }
            }
            const int h = f2.Side().SchemeLines[0]->height();
            const int gap = f2.Side().SchemeLines[1]->y() - f2.Side().SchemeLines[0]->y() - h;
            if (screen.height() <= 800) {
                EXPECT_EQ(gap, 0);
            }
            if (screen.height() >= 1000) {
                EXPECT_EQ(gap, 2);
                EXPECT_EQ(f2.Side().SchemeLines[0]->y(), 102);
            }

            TForm8& lines = *windows.Entry->Form8;
            if (!lines.isVisible())
                QTest::mouseClick(f2.RibbonControl<QToolButton>(Ribbon::DodajLinie), Qt::LeftButton);
            ASSERT_TRUE(lines.isVisible());
            QCoreApplication::processEvents();
            for (QRadioButton* b : {lines.Automat, lines.Manual})
                EXPECT_LE(b->sizeHint().width(), b->width()) << b->text().toStdString();
        }
}

// Texts that come and go with what the user does show whole at both screen
// sizes in both languages: the attach panel's title over the loads ("LOADS
// OF" / "CONSTRUCTION"), the defaults of a new register row ("Symmetry" of a
// new "Fizyczna" entry, before "Zastosuj"), and every kind of the ribbon's
// analysis list when it drops down.
TEST_F(CaptionsFit, AttachTitleNewRegisterRowAndAnalysisKinds) {
    ToolWindow::SlideMs = 0;
    test::FakeMessages messages;
    windows.Links.Install(messages);
    ASSERT_TRUE(test::WriteModel(dir.filePath("rama.klt")));
    windows.Form1->SetModelPath(dir.filePath("rama.klt"));
    ASSERT_TRUE(windows.Form1->SpeedButton2Click());
    TForm2& f2 = *windows.Form2;
    TForm7& commands = *windows.Entry->Form7;
    TForm12& reg = *windows.Form12;
    for (const QSize screen : Screens)
        for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
            SCOPED_TRACE(testing::Message()
                         << screen.width() << "x" << screen.height() << " language " << int(language));
            windows.Form1->SwitchLanguage(language);
            f2.resize(screen);
            QCoreApplication::processEvents();

            // "Zaznacz" on the ribbon, then the loads' button of its panel.
            if (!commands.isVisible() || commands.Command() != 9)
                QTest::mouseClick(f2.RibbonControl<QToolButton>(Ribbon::SpeedButton69), Qt::LeftButton);
            ASSERT_TRUE(commands.isVisible());
            QTest::mouseClick(commands.BitBtn6, Qt::LeftButton);
            QCoreApplication::processEvents();
            for (QLabel* title : {commands.Label8, commands.Label9}) {
                ASSERT_TRUE(title->isVisible());
                EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->width())
                    << title->text().toStdString();
            }
            EXPECT_TRUE(CutCaptions(commands.AttachPanel, &commands).isEmpty())
                << CutCaptions(commands.AttachPanel, &commands).join('\n').toStdString();

            // "Nowy" on the kind "Fizyczna": every default whole in its column.
            reg.DodajMaterial(&f2, 0);
            QCoreApplication::processEvents();
            QTreeWidgetItem* physical = nullptr;
            for (QTreeWidgetItemIterator it(reg.TreeView); *it; ++it)
                if ((*it)->data(0, Qt::UserRole).toInt() == 5 && (*it)->data(0, Qt::UserRole + 1).toInt() == 1)
                    physical = *it;
            ASSERT_TRUE(physical);
            reg.TreeView->setCurrentItem(physical);
            QTest::mouseClick(reg.BitBtn1, Qt::LeftButton);
            QCoreApplication::processEvents();
            QTableWidget& grid = *reg.StringGrid1;
            ASSERT_GE(grid.rowCount(), 1);
            const int row = grid.rowCount() - 1;
            EXPECT_EQ(grid.item(row, 1)->text(), "Symmetry");
            for (int c = 0; c < grid.columnCount(); ++c)
                if (const QTableWidgetItem* item = grid.item(row, c)) {
                    EXPECT_LE(grid.fontMetrics().horizontalAdvance(item->text()) + 6, grid.columnWidth(c))
                        << "column " << c << " \"" << item->text().toStdString() << "\"";
                }
            QTest::mouseClick(reg.BitBtn5, Qt::LeftButton); // "Anuluj"
            static_cast<QDialog&>(reg).done(QDialog::Rejected);

            // The analysis kinds, dropped down from the ribbon's page.
            QComboBox* kinds = f2.AnalysisParameters().Kind;
            ASSERT_TRUE(kinds);
            kinds->showPopup();
            QCoreApplication::processEvents();
            QAbstractItemView* list = kinds->view();
            for (int i = 0; i < kinds->count(); ++i) {
                const QRect r = list->visualRect(list->model()->index(i, 0));
                EXPECT_LE(list->fontMetrics().horizontalAdvance(kinds->itemText(i)) + 8, r.width())
                    << kinds->itemText(i).toStdString();
            }
            kinds->hidePopup();
        }
}
