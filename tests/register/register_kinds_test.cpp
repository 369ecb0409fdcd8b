// The register kinds table: groups and kinds, captions, prefixes, defaults
// and pick lists.

#include <gtest/gtest.h>

#include "register/register_kinds.h"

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
    EXPECT_EQ(RegisterKindCaption(4, 3, 1), QString("Stiffneses "));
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
    EXPECT_EQ(gravity[2], QString("9,81"));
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
