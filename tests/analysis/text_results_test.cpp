#include <gtest/gtest.h>

#include <QList>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <random>

#include "analysis/text_fields.h"
#include "analysis/text_results.h"
#include "wyn_builder.h"

namespace kelta {
namespace {

using test::WynBuilder;

struct Parsed {
    QByteArray text;
    TextResultsReader reader;
    explicit Parsed(const QByteArray& t) : text(t), reader(text.constData(), size_t(text.size())) {}
};

// Every set of a file read through, as the conversion does.
void ReadAll(TextResultsReader& r) {
    const TextResultsHead& h = r.ReadHead();
    std::vector<float> buf(size_t(h.NN()) * 6);
    for (int k = 0; k < h.Sets; ++k) r.ReadNodeSet(NodeFamily::Displacements, k, buf.data());
    for (int k = 0; k < h.LoadSets; ++k) r.ReadLoadSet(k, buf.data());
    for (int k = 0; k < h.Sets; ++k) r.ReadElementSet(k, [](int, const ElementResultRecord&) {}, nullptr);
}

TEST(TextResults, ReadsTheHeadOfASmallFrame) {
    Parsed p(test::SmallFrame().Text());
    const TextResultsHead& h = p.reader.ReadHead();
    EXPECT_EQ(h.Format, 1);
    EXPECT_EQ(h.NN(), 4);
    EXPECT_EQ(h.NE(), 3);
    EXPECT_EQ(h.GroupCount(), 2);
    EXPECT_EQ(h.Sets, 2);
    EXPECT_EQ(h.LoadSets, 2);
    EXPECT_FLOAT_EQ(h.RunReals[2], 1.5f);
    ASSERT_EQ(h.Nodes.size(), 4u);
    EXPECT_EQ(h.Nodes[0].Codes, (std::array<uint8_t, 6>{0, 0, 0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(h.Nodes[2].Position.X, 4.0f);
    EXPECT_FLOAT_EQ(h.Nodes[2].Position.Z, 3.0f);
    EXPECT_EQ(h.GroupNames, (std::vector<QString>{"Slupy", "Rygle"}));
    EXPECT_EQ(h.TypeOrder, (std::vector<int>{2, 19}));
    const TextElement& e2 = h.Elements[1];
    EXPECT_EQ(e2.Type, 2);
    EXPECT_EQ(e2.MaterialWord, 0x01000201);
    EXPECT_EQ(e2.BlockWord, 2 << 8);
    EXPECT_EQ((std::vector<int>(e2.Nodes.begin(), e2.Nodes.begin() + 3)), (std::vector<int>{2, 3, 1}));
    EXPECT_TRUE(e2.Groups.Contains(0));
    EXPECT_TRUE(e2.Groups.Contains(2));
    EXPECT_FALSE(e2.Groups.Contains(1));
    // The name is the rest of the line after the category, its blanks kept.
    EXPECT_EQ(h.SetNames, (std::vector<QString>{" Ciezar wlasny", " Wiatr  z lewej"}));
    EXPECT_EQ(h.SetCategories, (std::vector<uint8_t>{1, 2}));
    EXPECT_TRUE(h.BarsOnly());
}

TEST(TextResults, ReadsNodeSetsLoadsAndElementRecords) {
    WynBuilder b = test::SmallFrame();
    Parsed p(b.Text());
    const TextResultsHead& h = p.reader.ReadHead();
    std::vector<float> v(size_t(h.NN()) * 6);
    p.reader.ReadNodeSet(NodeFamily::Displacements, 1, v.data());
    EXPECT_FLOAT_EQ(v[2 * 6 + 4], float(b.NodeValue(1, 3, 4)));
    p.reader.ReadLoadSet(1, v.data());
    EXPECT_FLOAT_EQ(v[3 * 6 + 2], -4.2f);
    // No velocity sets in a static run: zeros, never a read elsewhere.
    v.assign(v.size(), 7);
    p.reader.ReadNodeSet(NodeFamily::Velocities, 0, v.data());
    EXPECT_EQ(v, std::vector<float>(v.size(), 0));

    std::map<int, ElementResultRecord> got;
    p.reader.ReadElementSet(1, [&](int e, const ElementResultRecord& r) { got[e] = r; }, nullptr);
    ASSERT_EQ(got.size(), 3u);
    ElementResultRecord& bar = got[2];
    for (int k = 1; k <= 6; ++k) {
        EXPECT_FLOAT_EQ(bar.Stress(2, k), float(b.PointValue(1, 2, 2, k - 1)));
        EXPECT_FLOAT_EQ(bar.Displacement(1, k), float(b.PointValue(1, 2, 1, 5 + k)));
    }
    // A 2-point bar carries values at points 1 and 2 only.
    for (int pt = 3; pt <= 8; ++pt)
        for (int k = 1; k <= 18; ++k) EXPECT_EQ(bar.Stress(pt, k), 0.0f);
    EXPECT_FLOAT_EQ(got[3].Stress(1, 1), float(b.PointValue(1, 3, 1, 0)));
}

// One row per element family: the type, its nodes, and the expected place of
// the printed values v0, v1, ... of point 2 (component -> value index, strains
// as 100 + component; displacement d as 200 + d).
struct FamilyCase {
    int Type;
    std::vector<int> Nodes;
    std::vector<std::pair<int, double>> Expected; // slot -> expected value given v(i) = i + 1
};

// The run's reals: three digits in columns 12 to 22 in files of earlier
// modules, nine from column 12 on in today's, where a time step of
// 0.0015625 s reads whole; the head alone reads the same.
TEST(TextResults, RunRealsReadWholeInEitherWidth) {
    const QByteArray old = test::SmallFrame().Text();
    QList<QByteArray> lines = old.split('\n');
    ASSERT_TRUE(lines[44].startsWith("r1 "));
    lines[44] = "r1          1.56250000E-0003\r";
    for (const QByteArray& text : {lines.join('\n'), old}) {
        Parsed p(text);
        const float want = text == old ? 0.5f : 0.0015625f;
        EXPECT_EQ(p.reader.ReadHead().RunReals[0], want);
        EXPECT_EQ(p.reader.ReadRunHead().RunReals[0], want);
    }
}

TEST(TextResults, MapsThePointEntriesOfEveryFamily) {
    const double t = 0.3, s = t * t / 6;
    // Printed values of point 2 are 1, 2, 3, ...; point 3 has 101, 102, ...
    auto v = [](int i) { return double(i + 1); };
    const std::vector<FamilyCase> cases = {
        {1, {1, 2, 0}, {{1, v(0)}, {201, v(1)}, {206, v(6)}}},
        {18, {1, 2}, {{1, v(0)}, {203, v(3)}}},
        {21, {1}, {}},
        {2, {1, 2, 3}, {{1, v(0)}, {6, v(5)}, {201, v(6)}, {206, v(11)}}},
        {20, {1, 2, 3}, {{4, v(3)}, {206, v(11)}}},
        {4,
         {1, 2, 3, 4},
         {{7, v(0)},
          {10, v(3)},
          {11, 0},
          {1, v(0)},
          {6, v(2)},
          {201, v(4)},
          {107, v(10)},
          {110, v(13)},
          {111, 0}}},
        {3, {1, 2, 3}, {{8, v(1)}, {5, v(1)}, {108, v(11)}}},
        // mxy is kept in the slot of mzz, which a shell has not.
        {6,
         {1, 2, 3, 4},
         {{7, v(0)},
          {8, v(1)},
          {10, v(2)},
          {16, v(3)},
          {17, v(4)},
          {9, 0},
          {18, v(5)},
          {1, v(0) + v(3) / s},
          {2, v(1) + v(4) / s},
          {4, v(0) - v(3) / s},
          {5, v(1) - v(4) / s},
          {3, 0},
          {201, v(6)}}},
        {13,
         {1, 2, 3, 4},
         {{16, v(0)}, {17, v(1)}, {18, v(2)}, {1, v(0) / s}, {5, -v(1) / s}, {7, 0}, {201, v(3)}}},
        {10, {1, 2, 3, 4, 5, 6, 7, 8}, {{7, v(0)}, {12, v(5)}, {1, 0}, {201, v(6)}}},
        {17, {1, 2, 3, 4}, {{2, v(0)}, {6, v(1)}, {1, 0}, {201, v(2)}}},
    };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.Type);
        WynBuilder b;
        b.Nodes = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
        test::WynElement e;
        e.Number = 1;
        e.Type = c.Type;
        e.Nodes = c.Nodes;
        e.Thickness = t;
        b.Elements = {e};
        b.PointValue = [](int, int, int p, int i) { return (p == 2 ? 1.0 : 100.0 * (p - 1)) + i; };
        Parsed p(b.Text());
        p.reader.ReadHead();
        ElementResultRecord r;
        p.reader.ReadElementSet(0, [&](int, const ElementResultRecord& x) { r = x; }, nullptr);
        for (auto [slot, want] : c.Expected) {
            const float got = slot > 200 ? r.Displacement(2, slot - 200) : slot > 100 ? r.Strain(2, slot - 100)
                                                                                      : r.Stress(2, slot);
            EXPECT_NEAR(got, want, 1e-3 * std::max(1.0, std::fabs(want))) << "slot " << slot;
        }
    }
    // MPASM negates Ny and Mz at points 3 and 4.
    WynBuilder b;
    b.Nodes = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    b.Elements = {{1, 17, 0, 1, 0, {1, 2, 3, 4}}};
    b.PointValue = [](int, int, int p, int i) { return p * 10 + i + 1; };
    Parsed p(b.Text());
    p.reader.ReadHead();
    ElementResultRecord r;
    p.reader.ReadElementSet(0, [&](int, const ElementResultRecord& x) { r = x; }, nullptr);
    EXPECT_FLOAT_EQ(r.Stress(2, 2), 21);
    EXPECT_FLOAT_EQ(r.Stress(3, 2), -31);
    EXPECT_FLOAT_EQ(r.Stress(4, 6), -42);
}

TEST(TextResults, SplitsType22IntoSubElementsAndSubNodes) {
    WynBuilder b;
    b.Nodes = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    b.Elements = {{1, 22, 0, 1, 0, {1, 2, 3, 4}}};
    b.Sets = 2;
    b.Schemes = {{}};
    Parsed p(b.Text());
    const TextResultsHead& h = p.reader.ReadHead();
    EXPECT_EQ(h.Type22Elements, 1);
    EXPECT_EQ(h.NNs(), 4 + 36);
    EXPECT_EQ(h.NEs(), 1 + 8);
    std::map<int, ElementResultRecord> elements;
    std::map<int, SubNodeValues> nodes;
    p.reader.ReadElementSet(1, [&](int e, const ElementResultRecord& r) { elements[e] = r; },
                            [&](int n, const SubNodeValues& v) { nodes[n] = v; });
    EXPECT_EQ(elements.size(), 9u);
    EXPECT_EQ(elements.begin()->first, 1);
    EXPECT_EQ(elements.rbegin()->first, 9);
    ASSERT_EQ(nodes.size(), 36u);
    EXPECT_EQ(nodes.begin()->first, 5);
    EXPECT_EQ(nodes.rbegin()->first, 40);
    // Sub-element 8 is block 9; its point 1 is printed entry 33 of the element.
    EXPECT_FLOAT_EQ(elements[9].Stress(1, 7), float(b.PointValue(1, 1, 33, 0)));
    EXPECT_FLOAT_EQ(elements[9].Stress(1, 4), float(b.PointValue(1, 1, 33, 0)));
    EXPECT_FLOAT_EQ(nodes[40].Position.X, float(b.PointValue(1, 1, 36, 4)));
    EXPECT_FLOAT_EQ(nodes[40].Values[2], float(b.PointValue(1, 1, 36, 9)));
    EXPECT_EQ(nodes[40].Values[3], 0.0f);
}

TEST(TextResults, NamesEigenmodesByFrequencyAndPeriod) {
    WynBuilder b = test::SmallFrame();
    b.RunKind = 1;
    b.RunSteps = 0;
    b.Sets = 3;
    b.Schemes.resize(1);
    b.Frequencies = {1.5, 2.5, 12.0};
    Parsed p(b.Text());
    const TextResultsHead& h = p.reader.ReadHead();
    EXPECT_TRUE(h.Eigenproblem());
    ASSERT_EQ(h.SetNames.size(), 3u);
    EXPECT_EQ(h.SetNames[0], "n =  1.500000E+00 Hz   T =  6.666667E-01 s");
    EXPECT_EQ(h.SetCategories, (std::vector<uint8_t>{0, 0, 0}));
    // The load sets stay what the load section holds.
    EXPECT_EQ(h.LoadSets, 1);
    EXPECT_EQ(h.Sets, 3);
    // A model that counts time in milliseconds: the module's numbers are per
    // millisecond and in milliseconds.
    Parsed ms(b.Text());
    ms.reader.SetTimeUnit("ms");
    EXPECT_EQ(ms.reader.ReadHead().SetNames[0], "n =  1.500000E+00 1/ms   T =  6.666667E-01 ms");
}

TEST(TextResults, EdgesOfTheLayout) {
    {   // No "%%%%" at the very end after complete sets.
        WynBuilder b = test::SmallFrame();
        b.WriteEnd = false;
        Parsed p(b.Text());
        EXPECT_NO_THROW(ReadAll(p.reader));
        EXPECT_EQ(p.reader.ReadHead().Sets, 2);
    }
    {   // A group count of 0 looks for no "$6"; no load schemes name every set "  ".
        WynBuilder b = test::SmallFrame();
        b.GroupNames.clear();
        for (auto& e : b.Elements) e.Groups = {0};
        b.Schemes.clear();
        Parsed p(b.Text());
        const TextResultsHead& h = p.reader.ReadHead();
        EXPECT_EQ(h.LoadSets, 0);
        EXPECT_EQ(h.SetNames, (std::vector<QString>{"  ", "  "}));
        EXPECT_EQ(h.SetCategories, (std::vector<uint8_t>{0, 0}));
        EXPECT_NO_THROW(ReadAll(p.reader));
    }
    {   // Format 2 is named as such.
        WynBuilder b = test::SmallFrame();
        b.Format = 2;
        const QByteArray t = b.Text();
        EXPECT_EQ(TextResultsReader::FormatNumber(t.constData(), size_t(t.size())), 2);
        Parsed p(t);
        EXPECT_THROW(p.reader.ReadHead(), TextResultsError);
    }
}

// Replaces the first occurrence of `from` after the line that begins with
// `after`.
QByteArray Edit(QByteArray t, const QByteArray& after, const QByteArray& from, const QByteArray& to) {
    const qsizetype a = t.indexOf(after);
    const qsizetype i = t.indexOf(from, a < 0 ? 0 : a);
    if (i < 0) return {};
    return t.replace(i, from.size(), to);
}

TEST(TextResults, RefusesDamagedFilesNamingTheLine) {
    const QByteArray good = test::SmallFrame().Text();
    struct Damage {
        const char* What;
        QByteArray Text;
        long long Line; // 0: any
    };
    auto header = [&](int line, const QByteArray& value) {
        QList<QByteArray> lines = good.split('\n');
        lines[line - 1] = "COUNT      " + value + "\r";
        return lines.join('\n');
    };
    // Blank lines at the end of the nodes: a count within the file's lines
    // but beyond what its block can hold is refused before its table is made.
    auto padded = [&](const QByteArray& text) {
        QByteArray t = text;
        return t.replace("\r\n$6", QByteArray("\r\n").repeated(4000) + "$6");
    };
    const std::vector<Damage> cases = {
        {"NN beyond its block", padded(header(18, "       500")), 18},
        {"NE beyond its blocks", padded(header(24, "      3000")), 24},
        {"negative NN", header(18, "        -1"), 18},
        {"NN beyond the file", header(18, "   9999999"), 18},
        {"unused above NN", header(21, "         5"), 21},
        {"256 groups", header(23, "       256"), 23},
        {"22 types", header(22, "        22"), 22},
        {"no integer", header(24, "       3.5"), 24},
        {"node out of order", Edit(good, "$5", "       2 1", "       3 1"), 0},
        {"node code 2", Edit(good, "$5", " 1 1 1 1 1 1", " 1 2 1 1 1 1"), 0},
        {"NaN coordinate", Edit(good, "$5", " 4.0000000E+00", "           Nan"), 0},
        {"element number 0", Edit(good, "$Gr", "       1           0", "       0           0"), 0},
        {"element node beyond NN", Edit(good, "$Gr", "       2       3       1", "       2       9       1"), 0},
        {"element defined twice", Edit(good, "$Gr", "       2           0", "       1           0"), 0},
        {"bar block relabelled type 9", Edit(good, "$Gr", "  2                                ", "  9                                "), 0},
        {"group outside list", Edit(good, "$Gr", "#-#", "#--#"), 0},
        {"$ Gr count", Edit(good, "$ Gr", "         2\r\n", "         3\r\n"), 0},
        {"point number", Edit(good, "$ Gr", "\r\n   2 ", "\r\n   3 "), 0},
        {"infinite result", Edit(good, "$ Gr", " 1.1000000E+02", "          +Inf"), 0},
        {"category 7", Edit(good, "$ Sc", "1 Ciezar", "7 Ciezar"), 0},
        {"missing $5", Edit(good, "", "$5 WEZLY", "#5 WEZLY"), 0},
        {"text after a section", Edit(good, "$6", "Rygle\r\n", "Rygle\r\nxx\r\n"), 0},
        {"cut inside the last set", good.left(good.size() - 300), 0},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.What);
        ASSERT_FALSE(d.Text.isEmpty());
        Parsed p(d.Text);
        try {
            ReadAll(p.reader);
            ADD_FAILURE() << "accepted";
        } catch (const TextResultsError& e) {
            if (d.Line) {
                EXPECT_EQ(e.Line, d.Line) << e.WhatEn.toStdString();
            }
            EXPECT_FALSE(e.WhatPl.isEmpty());
            EXPECT_TRUE(e.Describe(1).startsWith(e.Line ? "line " : ""));
        }
    }
}

TEST(TextResults, CutAndFlippedFilesAreReadOrRefusedNeverMisread) {
    const QByteArray good = test::SmallFrame().Text();
    std::mt19937 rng(12345);
    int refused = 0;
    for (int i = 0; i < 3000; ++i) {
        QByteArray t = good;
        if (i % 3 == 0) {
            t.truncate(qsizetype(rng() % size_t(good.size())));
        } else {
            for (int k = 0; k <= i % 4; ++k) t[qsizetype(rng() % size_t(t.size()))] = char(rng() % 256);
        }
        Parsed p(t);
        try {
            ReadAll(p.reader);
        } catch (const TextResultsError&) {
            ++refused;
        }
    }
    EXPECT_GT(refused, 1000);
}

// The reals of the text results against the standard library's correctly
// rounded conversion: the same texts accepted, the same float bit for bit.
bool ReferenceReal(std::string_view t, float& out) {
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v) ||
        std::fabs(v) > double(std::numeric_limits<float>::max()))
        return false;
    out = float(v);
    return true;
}

void ExpectSameReal(const std::string& t) {
    float ours = 0, ref = 0;
    const bool a = ParseResultReal(t, ours), b = ReferenceReal(t, ref);
    ASSERT_EQ(a, b) << t;
    if (a) {
        EXPECT_EQ(std::bit_cast<uint32_t>(ours), std::bit_cast<uint32_t>(ref)) << t;
    }
}

TEST(TextResults, RealsReadAsTheCorrectlyRoundedValue) {
    float v = 0;
    ASSERT_TRUE(ParseResultReal("1.2345678E+0003", v));
    EXPECT_EQ(v, 1234.5678f);
    ASSERT_TRUE(ParseResultReal("-0.0000000E+0000", v));
    EXPECT_TRUE(std::signbit(v));
    for (const char* bad : {"", "-", "+", ".", "Nan", "+Inf", "-Inf", "inf", "1.5E", "1.5E+", "--1", "1,5", "0x1p3",
                            "1e39", "-3.5E+0039", "1.5E+0003x", " 1"})
        EXPECT_FALSE(ParseResultReal(bad, v)) << bad;
    for (const char* edge : {"3", "-3", "0.5", "+1.5", "1.", ".5", "1.E5", "1.5e2", "00012.5000", "1E22", "1E23",
                             "1e-22", "1e-23", "9007199254740992", "9007199254740993", "12345678901234567890",
                             "1234567890123456789", "0.1234567890123456789", "1.23456789012345678901E+05",
                             "3.4028234E+38", "3.4028236E+38", "1.4E-45", "1E-46", "1E-400", "1E+99999999999",
                             "0E+99999", "4.9999999E-0001", "-1.0000000E+0022", "2.5000000E-0023"})
        ExpectSameReal(edge);
    // The module's forms (8 and 14 digits after the point, four exponent
    // digits) and the C library's, over a wide range of magnitudes.
    std::mt19937_64 rng(23);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-40, 40);
    char buf[64];
    for (int i = 0; i < 4000; ++i) {
        const double x = mantissa(rng) * std::pow(10.0, exponent(rng));
        for (int w : {17, 23}) {
            std::string s;
            fields::Sci(s, x, w);
            ExpectSameReal(std::string(s.substr(s.find_first_not_of(' '))));
        }
        for (const char* f : {"%.7E", "%.9g", "%.17g"}) {
            std::snprintf(buf, sizeof buf, f, x);
            ExpectSameReal(buf);
        }
    }
}

TEST(TextResults, IntegersReadWholeOrNotAtAll) {
    long long v = 0;
    for (auto [text, value] : std::vector<std::pair<const char*, long long>>{
             {"0", 0}, {"+7", 7}, {"-12", -12}, {"123456789012345678", 123456789012345678LL},
             {"9223372036854775807", 9223372036854775807LL}, {"-9223372036854775808", INT64_MIN}}) {
        ASSERT_TRUE(ParseResultInt(text, v)) << text;
        EXPECT_EQ(v, value) << text;
    }
    for (const char* bad : {"", "+", "-", "1.0", "12a", "9223372036854775808", "1 2", "--1"})
        EXPECT_FALSE(ParseResultInt(bad, v)) << bad;
}

// A result block missing is told with each count in the form it takes.
TEST(TextResults, AMissingResultBlockIsToldWithTheCountsInTheirForms) {
    const QByteArray good = test::SmallFrame().Text();
    Parsed p(Edit(good, "", "$ Gr WYNIKI", "# Gr WYNIKI"));
    try {
        ReadAll(p.reader);
        ADD_FAILURE() << "accepted";
    } catch (const TextResultsError& e) {
        // Two sets of two types make four blocks; three are left.
        EXPECT_EQ(e.WhatPl, QString::fromUtf8("3 bloki $ Gr, oczekiwano 4 (2 zestawy po 2 typy)"));
        EXPECT_EQ(e.WhatEn, QString::fromUtf8("3 $ Gr blocks, 4 expected (2 sets of 2 types)"));
    }
}

} // namespace
} // namespace kelta
