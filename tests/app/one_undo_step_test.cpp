// Commands that change the model in the running program, each followed by
// one press of "Cofnij": one command is one undo step, so the model after
// that press is the model before the command, also for a model read from a
// batch file. The model carries a material typed into the register and not
// attached yet: the move with "Scal obiekty jeżeli się pokrywają" and "Scal
// model" keep it.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <iterator>
#include <string>
#include <vector>

#include "core/model_file.h"
#include "core/modes.h"
#include "entry/ui/command_window.h"
#include "entry/ui/copy_window.h"
#include "entry/ui/entry_windows.h"
#include "model_view_fixture.h"

using namespace kelta;

namespace {

// The portal frame (points 1-4, lines 5-7, with a steel and a section), a
// fifth point on top of point 1 (object 8, as a paste or a point typed
// twice leaves it), and the material "Beton" typed into the register and
// attached to nothing.
bool WriteFrameWithSpareMaterial(const QString& path) {
    return test::WritePortalFrame(path, {}, true, [](ModelStore& s) {
        RegisterEntry& e = s.Register.Entry(++s.Register.Count);
        e.Group = 1;
        e.Kind = 1;
        e.Cells = {"Beton", "30000000", "0,2", "25", "2,5", "0,00001"};
        const int twin = s.AddObject(KindPoint);
        s.Obj(twin).Point = {0, 0, 0};
        s.Obj(twin).Groups = SetofByte{0};
    });
}

// What one undo step must bring back: the objects, the register and the
// groups (the selection marks and the view are not the model's content).
struct ModelContent {
    struct Object {
        uint8_t Kind, ElementType, Section, Material;
        int16_t Divisions;
        TPoint3D Point;
        std::array<std::vector<int32_t>, 4> Lists;
        SetofByte Groups, Registers;
        bool operator==(const Object& o) const {
            return Kind == o.Kind && ElementType == o.ElementType && Section == o.Section &&
                   Material == o.Material && Divisions == o.Divisions && Point == o.Point &&
                   Lists == o.Lists && Groups == o.Groups && Registers == o.Registers;
        }
    };
    std::vector<Object> Objects;
    std::vector<std::pair<int, QStringList>> Entries; // group * 100 + kind, cells
    QStringList Groups;

    explicit ModelContent(const ModelStore& s) {
        for (int i = 1; i <= s.Header.N; ++i) {
            const ModelObject& o = s.Obj(i);
            Object r{o.Kind, o.ElementType, o.Section,  o.Material, o.Divisions, o.Point,
                     {},     o.Groups,      o.Registers};
            for (int l = 1; l <= 4; ++l)
                for (int k = 1; k <= o.Len(l); ++k)
                    r.Lists[size_t(l - 1)].push_back(o.Ref(l, k));
            Objects.push_back(r);
        }
        for (int n = 1; n <= s.Register.Count; ++n) {
            const RegisterEntry& e = s.Register.Entry(n);
            QStringList cells;
            for (const QString& c : e.Cells)
                cells << c;
            Entries.push_back({e.Group * 100 + e.Kind, cells});
        }
        for (int g = 0; g <= s.Counters.GroupCount; ++g)
            Groups << s.Register.GroupName(g);
    }
    bool operator==(const ModelContent& o) const {
        return Objects == o.Objects && Entries == o.Entries && Groups == o.Groups;
    }
    bool HasEntry(const QString& name) const {
        for (const auto& e : Entries)
            if (e.second.value(0) == name) return true;
        return false;
    }
};

struct OneUndoStep : test::ModelViewWindow, ::testing::WithParamInterface<int> {
    test::FakeMessages messages;
    TForm6* copy = nullptr;

    void SetUp() override {
        ToolWindow::SlideMs = 0;
        Open(WriteFrameWithSpareMaterial, 8, &messages);
    }
    void OpenCopyWindow() {
        QTest::mouseClick(windows->Form2->RibbonControl<QToolButton>(Ribbon::SpeedButton2), Qt::LeftButton);
        copy = windows->Entry->Form6;
        ASSERT_TRUE(copy->isVisible());
    }
    void Click(QPoint at, Qt::KeyboardModifiers keys) {
        Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, keys);
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, keys);
        Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, keys);
    }
    // The three lines clicked with Shift in the Select mode.
    void SelectFrame() {
        for (TPoint3D c : {TPoint3D{0, 1.5f, 0}, TPoint3D{2, 3, 0}, TPoint3D{4, 1.5f, 0}})
            Click(Pixel(c), Qt::ShiftModifier);
        for (int i = 5; i <= 7; ++i)
            ASSERT_EQ(store.Obj(i).Selected, 1) << i;
    }
    // A box dragged over the whole view in the Select mode.
    void SelectAll() {
        windows->Form2->FitAndRepaint();
        test::DragBox(area, QPoint(2, 2), QPoint(area->width() - 3, area->height() - 3));
    }
    // "Plik wsadowy" on data/frame.dan, over the model open.
    void ImportFrame() {
        const QString batch = dir.filePath("frame.dan");
        ASSERT_TRUE(QFile::copy(QStringLiteral(KELTA_SOURCE_DIR "/data/frame.dan"), batch));
        windows->Form1->AskBatchFile = [batch] { return batch; };
        windows->Form1->PlikWsadowy->trigger();
        ASSERT_EQ(store.Header.N, 13) << messages.texts.join('|').toStdString();
    }
    static void Type(QLineEdit* e, const QString& text) {
        e->clear();
        QTest::keyClicks(e, text);
    }
};

struct Command {
    const char* name;
    void (*setup)(OneUndoStep&); // before the command, nullptr: nothing
    void (*run)(OneUndoStep&);
};

const Command Commands[] = {
    {"Kopiuj", nullptr,
     [](OneUndoStep& t) {
         t.OpenCopyWindow();
         t.SelectFrame();
         OneUndoStep::Type(t.copy->Edit[0], "5");
         QTest::mouseClick(t.copy->BitBtn1, Qt::LeftButton);
     }},
    {"OdbicieX", nullptr,
     [](OneUndoStep& t) {
         t.OpenCopyWindow();
         t.SelectFrame();
         t.copy->SpinEdit3->setValue(2);
         QTest::mouseClick(t.copy->Image[0], Qt::LeftButton);
     }},
    {"PrzesunZeScalaniem", nullptr,
     [](OneUndoStep& t) {
         t.OpenCopyWindow();
         ASSERT_TRUE(t.copy->Options[4]->isChecked()); // "Scal obiekty jeżeli się pokrywają"
         t.SelectFrame();
         OneUndoStep::Type(t.copy->Edit[0], "0,5");
         QTest::mouseClick(t.copy->BitBtn2, Qt::LeftButton);
     }},
    // A model read from a batch file is a state of its own: undoing the
    // next command brings it back, not the model open before the import.
    {"KopiujPoImporcie", [](OneUndoStep& t) { t.ImportFrame(); },
     [](OneUndoStep& t) {
         t.OpenCopyWindow();
         t.SelectAll();
         OneUndoStep::Type(t.copy->Edit[0], "10");
         QTest::mouseClick(t.copy->BitBtn1, Qt::LeftButton);
     }},
    {"PrzydzielMaterial", nullptr,
     [](OneUndoStep& t) {
         QTest::mouseClick(t.windows->Form2->RibbonControl<QToolButton>(Ribbon::SpeedButton69),
                           Qt::LeftButton);
         TForm7& c = *t.windows->Entry->Form7;
         t.SelectFrame();
         QTest::mouseClick(c.BitBtn3, Qt::LeftButton); // "Materiały"
         c.EntryList->setCurrentIndex(c.EntryList->findText("Beton"));
         QTest::mouseClick(c.BitBtn2, Qt::LeftButton); // "Przydziel"
     }},
    {"UsunObiekt", nullptr,
     [](OneUndoStep& t) {
         t.windows->Form2->Mouse.ContextItem = 6;
         t.windows->Form2->findChild<QAction*>(QStringLiteral("Usu2"))->trigger();
     }},
    {"ScalModel", nullptr,
     [](OneUndoStep& t) {
         QTest::mouseClick(t.windows->Form2->RibbonControl<QToolButton>(Ribbon::Scalaj1), Qt::LeftButton);
     }},
};

} // namespace

TEST_P(OneUndoStep, TheCommandIsUndoneByOnePressAndKeepsTheRegister) {
    const Command& c = Commands[GetParam()];
    if (c.setup) {
        ASSERT_NO_FATAL_FAILURE(c.setup(*this));
    }
    messages.texts.clear();
    const int position = store.Undo.Position();
    const ModelContent before(store);
    ASSERT_TRUE(before.HasEntry("Beton"));
    ASSERT_NO_FATAL_FAILURE(c.run(*this));
    const ModelContent after(store);
    ASSERT_FALSE(after == before) << "the command changed nothing";
    // The material typed and not attached stays through every command.
    EXPECT_TRUE(after.HasEntry("Beton"));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();

    QToolButton* undo = windows->Form2->ModelCommands().Undo;
    ASSERT_TRUE(undo->isEnabled());
    QTest::mouseClick(undo, Qt::LeftButton); // "Cofnij"
    EXPECT_TRUE(ModelContent(store) == before) << "one undo did not bring the model back";
    // The command was one step of the history.
    EXPECT_EQ(store.Undo.Position(), position);
}

INSTANTIATE_TEST_SUITE_P(Commands, OneUndoStep, ::testing::Range(0, int(std::size(Commands))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(Commands[info.param].name);
                         });
