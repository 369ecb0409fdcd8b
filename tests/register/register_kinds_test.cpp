// The register kinds table: groups and kinds, captions, prefixes, defaults
// and pick lists, and what the register does with them: a new entry of any
// kind is accepted as the table fills it and reads back, a pick list offers
// only what acceptance takes, a word outside a checked list is refused.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <set>
#include <string>
#include <tuple>

#include "core/model_store.h"
#include "register/entry_acceptance.h"
#include "register/register_kinds.h"
#include "register/register_ops.h"

using namespace kelta;

TEST(RegisterKinds, ThirtySixKindsInFiveGroups) {
    EXPECT_EQ(RegisterKinds().size(), 36u);
    const int counts[] = {4, 6, 13, 5, 8};
    for (int g = 1; g <= 5; ++g)
        EXPECT_EQ(RegisterKindCount(g), counts[g - 1]) << g;
    EXPECT_EQ(RegisterKindCount(0), 0);
    EXPECT_EQ(FindRegisterKind(3, 14), nullptr);
    EXPECT_EQ(FindRegisterKind(6, 1), nullptr);
    EXPECT_EQ(RegisterGroupCaption(4, 0), QString("Warunki brzegowe"));
    EXPECT_EQ(RegisterGroupCaption(5, 1), QString("Nonlinearity"));
    EXPECT_EQ(RegisterKindCaption(2, 2, 0), QString("Pole przekroju pręta/belki"));
    EXPECT_EQ(RegisterKindCaption(4, 3, 1), QString("Stiffnesses "));
    // Every name prefix appears only where the table gives it.
    struct {
        int g, k;
        const char* prefix;
    } prefixes[] = {{1, 1, "Iso"},  {1, 3, "M-tar"}, {2, 2, "AJ"},    {2, 5, "Comp"}, {3, 7, ""}, {3, 9, ""},
                    {3, 10, "Fun"}, {4, 5, "Comp"},  {5, 7, "Stiff"}, {5, 8, "Mot"},  {7, 1, ""}};
    for (const auto& p : prefixes)
        EXPECT_EQ(RegisterKindPrefix(p.g, p.k), QString(p.prefix)) << p.g << "." << p.k;
}

TEST(RegisterKinds, ColumnCaptions) {
    EXPECT_EQ(RegisterColumnCaption(1, 1, 0, 0), QString("Nazwa"));
    EXPECT_EQ(RegisterColumnCaption(5, 2, 0, 1), QString("Name"));
    EXPECT_TRUE(RegisterColumnCaption(3, 7, 0, 0).isEmpty()); // seismic load has no columns
    EXPECT_EQ(RegisterColumnCaption(1, 1, 3, 1), QString("Material density"));
    EXPECT_TRUE(RegisterColumnCaption(1, 1, 8, 0).isEmpty());
    EXPECT_EQ(RegisterColumnCaption(2, 2, 5, 0), QString("Jy (oś kierunkowa)"));
    EXPECT_EQ(RegisterColumnCaption(2, 3, 8, 1), QString("Coord. system"));
    EXPECT_TRUE(RegisterColumnCaption(2, 5, 1, 0).isEmpty());
    EXPECT_EQ(RegisterColumnCaption(3, 9, 1, 0), QString("Schemat"));
    EXPECT_EQ(RegisterColumnCaption(3, 10, 3, 1), QString("Number of data"));
    EXPECT_EQ(RegisterColumnCaption(5, 1, 10, 0), QString("Par7"));
    EXPECT_EQ(RegisterColumnCaption(5, 6, 9, 1), QString("code"));
    EXPECT_EQ(RegisterColumnCaption(5, 7, 8, 0), QString("k"));
    EXPECT_EQ(RegisterColumnCaption(5, 7, 9, 0), QString("eps"));
}

TEST(RegisterKinds, DefaultCells) {
    NewEntryContext ctx;
    ctx.Scheme = 3;
    auto iso = DefaultCells(1, 1, ctx);
    EXPECT_EQ(iso[1], QString("0,0"));
    EXPECT_EQ(iso[6], QString("auto"));
    EXPECT_TRUE(iso[0].isEmpty());
    EXPECT_TRUE(iso[9].isEmpty());
    auto section = DefaultCells(2, 2, ctx);
    EXPECT_EQ(section[3], QString("0"));
    EXPECT_EQ(section[9], QString("DEF"));
    auto gravity = DefaultCells(3, 4, ctx);
    EXPECT_EQ(gravity[1], QString("3"));
    EXPECT_EQ(gravity[2], QString("1,0")); // a factor of the unit weight
    EXPECT_EQ(gravity[3], QString("x"));
    EXPECT_EQ(DefaultCells(3, 8, ctx)[3], QString("trans"));
    EXPECT_EQ(DefaultCells(3, 6, ctx)[2], QString("1,0"));
    EXPECT_EQ(DefaultCells(3, 12, ctx)[8], QString("2,65"));
    EXPECT_EQ(DefaultCells(5, 3, ctx)[2], QString("10000,0"));
    auto chr = DefaultCells(5, 6, ctx);
    EXPECT_EQ(chr[1], QString("0,0"));
    EXPECT_EQ(chr[3], QString("0"));
    EXPECT_EQ(chr[9], QString("0"));
    for (const QString& c : DefaultCells(3, 7, ctx))
        EXPECT_TRUE(c.isEmpty());
    for (const QString& c : DefaultCells(9, 9, ctx))
        EXPECT_TRUE(c.isEmpty());

    // Fixed supports: Z, fiX, fiY held in a 2D model, free in 3D.
    const char* twoD[] = {"", "No", "No", "Yes", "Yes", "Yes", "No"};
    auto s2 = DefaultCells(4, 1, ctx);
    ctx.Model3D = true;
    auto s3 = DefaultCells(4, 1, ctx);
    for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(s2[c], QString(twoD[c])) << c;
        EXPECT_EQ(s3[c], QString("No")) << c;
    }

    // Scheme name: no name, the current scheme, the chosen category.
    ctx.Category = "Wiatr";
    auto name = DefaultCells(3, 9, ctx);
    EXPECT_TRUE(name[0].isEmpty());
    EXPECT_EQ(name[1], QString("3"));
    EXPECT_EQ(name[2], QString("Wiatr"));

    // Time function: the chosen file and its pair count, "0" without a file.
    EXPECT_EQ(DefaultCells(3, 10, ctx)[3], QString("0"));
    ctx.DataFile = "/tmp/f.txt";
    ctx.DataCount = 12;
    auto fun = DefaultCells(3, 10, ctx);
    EXPECT_EQ(fun[2], QString("/tmp/f.txt"));
    EXPECT_EQ(fun[3], QString("12"));
    EXPECT_EQ(fun[4], QString("1,0"));
}

TEST(RegisterKinds, PickLists) {
    EXPECT_EQ(RegisterPickList(2, 3, 4, 0), (QStringList{"No", "Yes"}));
    EXPECT_EQ(RegisterPickList(2, 3, 8, 0), (QStringList{"global", "local"}));
    EXPECT_EQ(RegisterPickList(3, 1, 3, 0).size(), 12);
    EXPECT_EQ(RegisterPickList(3, 3, 6, 0).last(), QString("onPoint-M"));
    EXPECT_EQ(RegisterPickList(3, 4, 3, 0), (QStringList{"x", "y", "z"}));
    EXPECT_EQ(RegisterPickList(3, 8, 3, 0).first(), QString("trans"));
    EXPECT_EQ(RegisterPickList(3, 8, 3, 0).size(), 9);
    EXPECT_EQ(RegisterPickList(3, 9, 2, 0),
              (QStringList{"Inne", "Stałe", "Wiatr", "Śnieg", "Zmienne", "Temp"}));
    EXPECT_EQ(RegisterPickList(3, 9, 2, 1),
              (QStringList{"Other", "Permanent", "Wind", "Snow", "Variable", "Temp"}));
    EXPECT_EQ(RegisterPickList(3, 12, 2, 0), (QStringList{"methane", "propane", "hydrogen"}));
    EXPECT_EQ(RegisterPickList(5, 1, 2, 0).size(), 11);
    EXPECT_EQ(RegisterPickList(4, 1, 6, 1), (QStringList{"No", "Yes"}));
    EXPECT_TRUE(RegisterPickList(1, 1, 1, 0).isEmpty());
}

// What holds for every kind and every column, whatever its text: each kind
// is found under its own numbers, kinds are numbered from 1 in each group,
// column 0 is the name (the seismic load has no columns), a column without
// an English caption shows the Polish one, a cell the table leaves out has
// no caption, default or pick list, a pick list's default is one of its
// items, and only the scheme categories have words of their own in English.
TEST(RegisterKinds, EveryColumnFollowsTheTablesRules) {
    NewEntryContext ctx;
    ctx.Scheme = 3;
    ctx.Category = QStringLiteral("Wiatr");
    int previousGroup = 0, expectedKind = 0;
    for (const RegisterKindInfo& kind : RegisterKinds()) {
        const int g = kind.Group, k = kind.Kind;
        SCOPED_TRACE(std::to_string(g) + "." + std::to_string(k));
        expectedKind = g == previousGroup ? expectedKind + 1 : 1;
        previousGroup = g;
        EXPECT_EQ(k, expectedKind);
        EXPECT_EQ(FindRegisterKind(g, k), &kind);
        EXPECT_FALSE(RegisterKindCaption(g, k, 0).isEmpty());
        EXPECT_FALSE(RegisterKindCaption(g, k, 1).isEmpty());
        const bool seismic = g == 3 && k == 7;
        EXPECT_EQ(RegisterColumnCaption(g, k, 0, 0), seismic ? QString() : QString("Nazwa"));
        EXPECT_EQ(RegisterColumnCaption(g, k, 0, 1), seismic ? QString() : QString("Name"));
        const auto defaults = DefaultCells(g, k, ctx);
        EXPECT_TRUE(defaults[0].isEmpty());
        for (int cell = 1; cell < RegisterCells; ++cell) {
            SCOPED_TRACE(cell);
            const RegisterColumn* column = nullptr;
            for (const RegisterColumn& c : kind.Columns)
                if (c.Cell == cell) column = &c;
            const QStringList picks = RegisterPickList(g, k, cell, 0);
            if (!column) {
                EXPECT_TRUE(RegisterColumnCaption(g, k, cell, 0).isEmpty());
                EXPECT_TRUE(RegisterColumnCaption(g, k, cell, 1).isEmpty());
                EXPECT_TRUE(defaults[size_t(cell)].isEmpty());
                EXPECT_TRUE(picks.isEmpty());
                continue;
            }
            if (!column->English) {
                EXPECT_EQ(RegisterColumnCaption(g, k, cell, 1), RegisterColumnCaption(g, k, cell, 0));
            }
            if (!picks.isEmpty() && !defaults[size_t(cell)].isEmpty()) {
                EXPECT_TRUE(picks.contains(defaults[size_t(cell)])) << defaults[size_t(cell)].toStdString();
            }
            if (g == 3 && k == 9 && cell == 2)
                EXPECT_EQ(RegisterPickList(g, k, cell, 1),
                          (QStringList{"Other", "Permanent", "Wind", "Snow", "Variable", "Temp"}));
            else
                EXPECT_EQ(RegisterPickList(g, k, cell, 1), picks);
        }
    }
}

namespace {

// A model with one point and one load scheme, and a time-function file of
// two pairs for the new entries' defaults.
struct NewEntryFixture : ::testing::Test {
    ModelStore store;
    QTemporaryDir dir;
    NewEntryContext ctx;

    void SetUp() override {
        store.AddObject(KindPoint);
        store.Header.SchemeCount = 1;
        const QString path = dir.filePath(QStringLiteral("fun.txt"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0.0 0.0\n1.0 1.0\n");
        f.close();
        ctx.Scheme = 1;
        ctx.Category = QStringLiteral("Inne");
        ctx.DataFile = path;
        ctx.DataCount = 2;
    }
    // A new entry of the kind as "Dodaj" begins it, the register's last.
    std::pair<int, std::array<QString, RegisterCells>> Begin(int group, int kind) {
        const NewEntry e = BeginNewEntry(store.Register, group, kind, ctx);
        return {e.Number, e.Cells};
    }
};

} // namespace

// Every kind's new entry, its cells as the table fills them, is accepted and
// reads back from the register as it was shown, except where a blank stands
// for a number (stored "0"); the loads on two points have no points yet.
TEST_F(NewEntryFixture, EveryKindsNewEntryIsAcceptedAndReadsBack) {
    const std::set<std::pair<int, int>> needPoints = {{3, 3}, {3, 5}};
    for (const RegisterKindInfo& kind : RegisterKinds()) {
        const int g = kind.Group, k = kind.Kind;
        SCOPED_TRACE(std::to_string(g) + "." + std::to_string(k));
        const auto [entry, cells] = Begin(g, k);
        const AcceptanceOutcome out = CheckEntry(store, entry, g, k, cells);
        if (needPoints.count({g, k})) {
            EXPECT_FALSE(out.Ok);
            EXPECT_EQ(out.Column, 3); // the first point, "0" until one is picked
            CancelNewEntry(store.Register, entry);
            continue;
        }
        ASSERT_TRUE(out.Ok) << "message " << out.Message << " at column " << out.Column;
        StoreAcceptedEntry(store, entry, g, k, out);
        const RegisterEntry& stored = store.Register.Entry(entry);
        EXPECT_EQ(stored.Group, g);
        EXPECT_EQ(stored.Kind, k);
        for (int c = 0; c < RegisterCells; ++c) {
            const QString& shown = cells[size_t(c)];
            const QString& read = stored.Cells[size_t(c)];
            if (shown.isEmpty() && read == QLatin1String("0")) continue;
            EXPECT_EQ(read, shown) << "cell " << c;
        }
        CancelNewEntry(store.Register, entry); // two unnamed entries (3.7, 3.9) cannot coexist
    }
    // The physical entry's seven parameters are numbers: blank ones read 0.
    const auto [entry, cells] = Begin(5, 1);
    const AcceptanceOutcome out = CheckEntry(store, entry, 5, 1, cells);
    ASSERT_TRUE(out.Ok);
    for (int c = 4; c <= 10; ++c)
        EXPECT_EQ(out.Cells[size_t(c)], QString("0")) << c;
}

// Every item a pick list offers, in either language, is accepted in its
// cell; a word outside the list is refused where acceptance checks the cell
// (the physical entry's direction and criterion, which the module reads by
// their place in the list) and kept as typed elsewhere. A refusal leaves the
// entry as it was.
TEST_F(NewEntryFixture, PickListsOfferWhatAcceptanceTakes) {
    const std::set<std::tuple<int, int, int>> checked = {{5, 1, 1}, {5, 1, 2}};
    for (const RegisterKindInfo& kind : RegisterKinds()) {
        const int g = kind.Group, k = kind.Kind;
        if (g == 3 && (k == 3 || k == 5)) continue; // no points picked: refused before the list
        for (const RegisterColumn& column : kind.Columns) {
            const int c = column.Cell;
            if (RegisterPickList(g, k, c, 0).isEmpty()) continue;
            SCOPED_TRACE(std::to_string(g) + "." + std::to_string(k) + " cell " + std::to_string(c));
            const auto [entry, cells] = Begin(g, k);
            auto row = cells;
            for (int language : {0, 1})
                for (const QString& item : RegisterPickList(g, k, c, language)) {
                    row[size_t(c)] = item;
                    const AcceptanceOutcome out = CheckEntry(store, entry, g, k, row);
                    EXPECT_TRUE(out.Ok) << item.toStdString() << ": message " << out.Message;
                    EXPECT_EQ(out.Cells[size_t(c)], item);
                }
            const RegisterEntry before = store.Register.Entry(entry);
            row[size_t(c)] = QStringLiteral("Somewhere");
            const AcceptanceOutcome out = CheckEntry(store, entry, g, k, row);
            if (checked.count({g, k, c})) {
                EXPECT_FALSE(out.Ok);
                EXPECT_EQ(out.Message, 18);
                EXPECT_EQ(out.Column, c);
                StoreAcceptedEntry(store, entry, g, k, out);
                EXPECT_EQ(store.Register.Entry(entry).Cells, before.Cells);
                EXPECT_EQ(store.Register.Entry(entry).Group, before.Group);
            } else {
                ASSERT_TRUE(out.Ok) << "message " << out.Message;
                EXPECT_EQ(out.Cells[size_t(c)], QString("Somewhere"));
            }
            CancelNewEntry(store.Register, entry);
        }
    }
}
