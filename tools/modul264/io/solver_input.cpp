// Reader of the solver input (".ZIV"): ten sections in a fixed order, every
// count, number and reference checked before it is used.

#include "base/file_text.h"
#include "base/messages.h"
#include "base/model.h"
#include "base/text_format.h"
#include "base/threads.h"
#include "elements/element_table.h"
#include "io/input_reader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace modul {

namespace {

// Parses the next `count` lines of a section with parse(reader, index of the
// first line in the section, lines, run number): on several threads for a
// long section, each with a reader of its own run that knows the file's line
// numbers. When any run finds a damaged line, the whole section is parsed
// again in one run, so the refusal is the one the first damaged line gives
// when read in order. Returns the number of runs used.
template <class Parse> int ParseSection(LineReader& r, long long count, Parse&& parse) {
    // Shorter sections, and those met with a single work thread, skip the runs and are parsed
    // directly with r.
    constexpr long long ParallelFrom = 4096;
    const int parts = WorkThreads();
    if (count >= ParallelFrom && parts > 1) {
        // Cutting the text leaves r where it stands, at the section's first line; an empty list of
        // runs falls through to the single pass below.
        const std::vector<LineReader::Run> runs = r.Runs(count, parts);
        if (!runs.empty()) {
            // One char per run and not vector<bool>, whose neighbouring flags share a byte: the
            // threads set their flags at the same time without a lock.
            std::vector<char> failed(runs.size(), 0);
            auto work = [&](size_t i) {
                try {
                    LineReader sub(runs[i].text, r.LineNumber() + static_cast<long>(runs[i].firstIndex));
                    parse(sub, runs[i].firstIndex, runs[i].lines, static_cast<int>(i));
                } catch (...) {
                    // Whatever is thrown, a refusal or a failed allocation, becomes a flag here.
                    // The message is dropped because another run may hold an earlier damaged line;
                    // the single pass below produces the one to show.
                    failed[i] = 1;
                }
            };
            RunOnThreads(static_cast<int>(runs.size()), [&](int i) { work(static_cast<size_t>(i)); });
            if (std::find(failed.begin(), failed.end(), 1) == failed.end()) {
                // The runs were read through readers of their own, so r itself still has to be
                // moved past the section before the next one is read.
                r.Skip(runs);
                return static_cast<int>(runs.size());
            }
        }
    }
    // After a failed parallel try this parses lines that were partly parsed before, again as run
    // 0. A parse function must therefore overwrite its results or clear them first, and not add to
    // what an earlier try left behind.
    parse(r, 0, count, 0);
    return 1;
}

// Section 11, when the file has one (after blank lines): the shapes of the
// sections of bars with a physical entry, a count and per section its
// register ordinal, the model's length per millimetre and its definition
// text; then a count and per element its number and its section's ordinal.
void ReadSectionShapes(LineReader& r, Model& m) {
    // The empty token list counts as ended, so a file with no lines left, or only blank ones,
    // leaves through the return below with no shapes and elementShape untouched. Otherwise t holds
    // the first line with text, which is the section count.
    Tokens t("");
    while (!r.AtEnd()) {
        t = Tokens(r.Line("11 (kształty przekrojów)", "11 (section shapes)"));
        if (!t.AtEnd()) break;
    }
    if (t.AtEnd()) return;
    const int count = r.Count(t, "liczba przekrojów", "the section count", 256);
    r.ExpectEnd(t);
    for (int i = 0; i < count; ++i) {
        Tokens u(r.Line("11 (kształty przekrojów)", "11 (section shapes)"));
        SectionShape s;
        s.ordinal = r.Count(u, "numer przekroju w rejestrze", "the section's register ordinal", 256);
        // Register ordinals start at 1, and each section has one shape: a
        // second one would leave the order of the lines to decide.
        if (s.ordinal == 0)
            r.Fail("numer przekroju w rejestrze poza zakresem: 0",
                   "the section's register ordinal out of range: 0");
        // A plain search through the shapes read so far is enough, since the count is limited to
        // 256.
        for (const SectionShape& before : m.shapes)
            if (before.ordinal == s.ordinal)
                r.Fail("przekrój nr " + std::to_string(s.ordinal) + " ma drugi kształt",
                       "section no. " + std::to_string(s.ordinal) + " is given a second shape");
        s.lengthPerMm = r.Real(u, "długość na milimetr", "the length per millimetre");
        // The definition text is the whole rest of the line and may contain blanks, so it is not
        // cut into tokens and no end of line is expected after it. Only the blanks in front of it
        // are removed.
        std::string_view text = u.Rest();
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        s.text = std::string(text);
        m.shapes.push_back(std::move(s));
    }
    Tokens c(r.Line("11 (kształty przekrojów)", "11 (section shapes)"));
    const int elements = r.Count(c, "liczba prętów", "the bar count", m.elementCount);
    r.ExpectEnd(c);
    // One entry per element of the model, 0 for an element without a shape. Other values are a
    // place in m.shapes plus 1, not the register ordinal: if the second shape read has ordinal 7,
    // an element naming 7 gets 2.
    m.elementShape.assign(static_cast<size_t>(m.elementCount), 0);
    for (int i = 0; i < elements; ++i) {
        Tokens u(r.Line("11 (kształty przekrojów)", "11 (section shapes)"));
        const int e = r.Count(u, "numer elementu", "the element number", m.elementCount);
        const int o = r.Count(u, "numer przekroju w rejestrze", "the section's register ordinal", 256);
        r.ExpectEnd(u);
        // 0 means not found, which is why the place is stored plus 1; the loop stops at the first
        // match, and ordinals are unique by the check above.
        int found = 0;
        for (size_t k = 0; k < m.shapes.size() && !found; ++k)
            if (m.shapes[k].ordinal == o) found = static_cast<int>(k) + 1;
        if (e < 1 || !found)
            r.Fail("element lub przekrój spoza sekcji", "an element or a section outside the section");
        m.elementShape[static_cast<size_t>(e - 1)] = found;
    }
}

} // namespace

// Reads sections 1 and 2, which must come first: the later sections have no end marks, and their
// lengths are taken from the counts stored in m here. lineLimit bounds the counts that have no
// fixed maximum of their own, so an absurd number is refused before it sizes an array.
void ReadCounts(LineReader& r, Model& m, long long lineLimit) {
    // Section 1: the format flag.
    {
        Tokens t(r.Line("1 (format)", "1 (format)"));
        long long flag = r.Int(t, "znacznik formatu", "the format flag");
        if (flag != 1)
            r.Fail("zbiór nie jest w formacie modułu obliczeniowego (znacznik " + std::to_string(flag) + ")",
                   "the file is not in the computation module's format (flag " + std::to_string(flag) + ")");
        r.ExpectEnd(t);
    }
    // Section 2: the counts.
    Tokens t(r.Line("2 (liczniki)", "2 (counts)"));
    m.nodeCount = r.Count(t, "liczba węzłów", "the node count", lineLimit);
    m.typesPresent = r.Count(t, "liczba typów elementów", "the number of element types", 21);
    m.elementCount = r.Count(t, "liczba elementów", "the element count", lineLimit);
    m.reserved = static_cast<int>(r.Int(t, "pole zarezerwowane", "the reserved field"));
    m.materialCount = r.Count(t, "liczba materiałów", "the material count", 256);
    m.schemeCount = r.Count(t, "liczba schematów obciążeń", "the load scheme count", lineLimit);
    if (r.Int(t, "liczba stopni swobody węzła", "the freedoms per node") != 6)
        r.Fail("liczba stopni swobody węzła nie jest 6", "the freedoms per node are not 6");
    if (r.Int(t, "liczba typów tablicy", "the type table rows") != TypeCount)
        r.Fail("tablica typów nie ma 22 wierszy", "the type table does not have 22 rows");
    m.groupCount = r.Count(t, "liczba grup", "the group count", 255);
    m.unusedNodes = r.Count(t, "liczba węzłów nieużywanych", "the unused node count", lineLimit);
    r.ExpectEnd(t);
    if (m.nodeCount < 1) r.Fail("model nie ma węzłów", "the model has no nodes");
    if (m.unusedNodes > m.nodeCount)
        r.Fail("więcej węzłów nieużywanych niż węzłów", "more unused nodes than nodes");
    // The counts against the file's size before anything is made for
    // them: each line they call for holds at least its fields, one
    // character each, with a blank between, and its line end (a node line
    // 11 fields, an element 13 and its 256-character group string, a
    // scheme's head 3 and a load line 7 for each node). Each section on its
    // own, so that a file cut short further on is refused where it ends.
    const double n = m.nodeCount,
                 least = std::max({22 * n, 283.0 * m.elementCount, m.schemeCount * (6 + 14 * n)});
    // For 1000 nodes, 500 elements and 2 schemes the three needs are 22000, 141500 and 28012
    // bytes, so least is 141500. The products are taken in double, where large scheme and node
    // counts multiplied together cannot overflow an integer. Both figures are formatted twice, for
    // the Polish and the English message.
    if (least > static_cast<double>(r.Remaining())) {
        std::string need, have, needPl, havePl;
        FormatSizes(least, static_cast<double>(r.Remaining()), need, have);
        CommaSizes(least, static_cast<double>(r.Remaining()), needPl, havePl);
        r.Fail("liczniki wymagają co najmniej " + needPl + ", a po nich zbiór ma tylko " + havePl +
                   " (zbiór urwany lub liczniki błędne)",
               "the counts call for at least " + need + ", but the file holds only " + have +
                   " after them (the file is cut short or the counts are wrong)");
    }
}

// Reads one node into the places the caller gives, six codes and three coordinates. The number in
// the line must equal n, because the node's number is not stored: its position in the arrays, n -
// 1, is what identifies it afterwards.
void ReadNodeLine(LineReader& r, int n, uint8_t* dofCode, double* xyz) {
    Tokens t(r.Line("3 (węzły)", "3 (nodes)"));
    if (r.Int(t, "numer węzła", "the node number") != n)
        r.Fail("węzły nie są ponumerowane kolejno od 1 (oczekiwano " + std::to_string(n) + ")",
               "the nodes are not numbered in order from 1 (expected " + std::to_string(n) + ")");
    for (int k = 0; k < 6; ++k) {
        long long c = r.Int(t, "kod stopnia swobody", "a freedom code");
        if (c != 0 && c != 1)
            r.Fail("kod stopnia swobody różny od 0 i 1", "a freedom code other than 0 and 1");
        dofCode[k] = static_cast<uint8_t>(c);
    }
    for (int k = 0; k < 3; ++k)
        xyz[k] = r.Real(t, "współrzędna", "a coordinate");
    // The value is dropped, but it must be present and be a number; without this read ExpectEnd
    // would refuse the line.
    r.Real(t, "czwarta kolumna węzła", "the node's fourth column");
    r.ExpectEnd(t);
}

// Reads sections 4, 5 and 6 in their file order. It needs the counts of ReadCounts, and it must
// run before the elements are read, since ReadElementLine checks materials and groups against
// these counts and CheckTypeCounts compares typeCount with the elements found.
void ReadMaterialsTypesGroups(LineReader& r, Model& m) {
    // Section 4: materials.
    m.materials.resize(static_cast<size_t>(m.materialCount));
    for (auto& mat : m.materials) {
        Tokens t(r.Line("4 (materiały)", "4 (materials)"));
        long long kind = r.Int(t, "rodzaj materiału", "the material kind");
        if (kind < 1 || kind > 4) r.Fail("nieznany rodzaj materiału", "unknown material kind");
        mat.kind = static_cast<int>(kind);
        for (double& c : mat.cell)
            c = r.Real(t, "wartość materiału", "a material value");
        // The range is 0 to materialCount, not the number of materials read so far, so a material
        // may be continued by one that stands later in the list.
        mat.continuation = r.Int(t, "kontynuacja materiału", "the material continuation");
        if (mat.continuation < 0 || mat.continuation > m.materialCount)
            r.Fail("kontynuacja materiału poza zakresem", "the material continuation is out of range");
        r.ExpectEnd(t);
    }
    // Section 5: the element type table with the counts per type.
    for (int type = 1; type <= TypeCount; ++type) {
        Tokens t(r.Line("5 (typy elementów)", "5 (element types)"));
        const TypeRow& row = *TypeRowOf(type);
        // Only stored here, with the element count as its upper limit; whether it is true is known
        // after section 7, in CheckTypeCounts.
        m.typeCount[type] =
            r.Count(t, "liczba elementów typu", "the element count of a type", m.elementCount);
        const int expect[8] = {row.listLength, row.corners,      row.dofPerNode, row.solverA,
                               row.family,     row.perOrderStep, row.solverB,    row.integration};
        // The file repeats the module's own type table, and the eight values must agree in this
        // order. Element lines are later cut by the module's row, so a file made for another table
        // would have its node lists misread.
        for (int k = 0; k < 8; ++k) {
            if (r.Int(t, "wartość tablicy typów", "a type table value") != expect[k])
                r.Fail(std::string("wiersz typu ") + row.name + " różni się od tablicy modułu",
                       std::string("the row of type ") + row.name + " differs from the module's table");
        }
        r.ExpectEnd(t);
    }
    // Section 6: group names, one a line as they stand.
    m.groupNames.reserve(static_cast<size_t>(m.groupCount));
    // A name may contain blanks, so the line is taken uncut. Its place gives the group its number:
    // group g is entry g - 1, and a blank line still takes up a number.
    for (int g = 1; g <= m.groupCount; ++g)
        m.groupNames.emplace_back(r.Line("6 (grupy)", "6 (groups)"));
}

// Reads element e into el and appends its nodes to nodeList, which belongs to the run being
// parsed. The returned group string is a view into the file's text, not a copy, and el.groups is
// left to the caller, who gives equal strings one index. The fields are first collected as tokens,
// because the node count is known only from how many there are.
std::string_view ReadElementLine(LineReader& r, const Model& m, int e, ElementRecord& el,
                                 std::vector<int32_t>& nodeList) {
    // Fourteen fields are fixed, so 40 places leave room for 26 nodes.
    std::string_view tok[40];
    std::string_view line = r.Line("7 (elementy)", "7 (elements)");
    Tokens t(line);
    int nt = 0;
    bool tooMany = false;
    for (std::string_view s = t.Next(); !s.empty(); s = t.Next()) {
        if (nt == 40) {
            // A 41st field is only remembered here, so that a wrong number, type or order earlier
            // in the line is reported before the excess of fields.
            tooMany = true;
            break;
        }
        tok[nt++] = s;
    }
    // The first five fields are read before the full count is checked, so they at least must
    // exist; the limit of 14 follows once the type and the order are known to be usable.
    if (nt < 5) r.Fail("za mało pól w wierszu elementu", "too few fields in an element line");
    long long v;
    auto intAt = [&](int i, const char* pl, const char* en) {
        if (!ParseInt(tok[i], v))
            r.Fail(std::string(pl) + " nie jest liczbą całkowitą", std::string(en) + " is not an integer");
        return v;
    };
    if (intAt(0, "numer elementu", "the element number") != e)
        r.Fail("elementy nie są ponumerowane kolejno od 1 (oczekiwano " + std::to_string(e) + ")",
               "the elements are not numbered in order from 1 (expected " + std::to_string(e) + ")");
    const long long type = intAt(1, "typ elementu", "the element type");
    const TypeRow* row = TypeRowOf(static_cast<int>(type));
    if (!row)
        r.Fail("nieznany typ elementu " + std::to_string(type),
               "unknown element type " + std::to_string(type));
    el.type = static_cast<int>(type);
    // The number is read in 64 bits and narrowed only after the range test, so one too wide for
    // the record is refused and not wrapped into another value.
    auto int32At = [&](int i, const char* pl, const char* en) {
        long long x = intAt(i, pl, en);
        if (x < INT32_MIN || x > INT32_MAX)
            r.Fail(std::string(pl) + " poza zakresem", std::string(en) + " out of range");
        return static_cast<int32_t>(x);
    };
    el.attribute = int32At(2, "drugie słowo typu", "the second type word");
    el.materialWord = int32At(3, "słowo materiału", "the material word");
    el.blockWord = int32At(4, "słowo bloku", "the block word");
    // An order the module does not compute is refused before the
    // node list is read by it, so no element routine ever meets it.
    if (el.materialWord >= 0 && el.Order() > row->maxOrder)
        throw ModuleError(CodeElementType,
                          "Element nr " + std::to_string(e) + " (" + row->name + "): rząd " +
                              std::to_string(el.Order()) + " nie jest obliczany (najwyższy " +
                              std::to_string(row->maxOrder) + "), wiersz " + std::to_string(r.LineNumber()),
                          "Element no. " + std::to_string(e) + " (" + row->name + "): element order " +
                              std::to_string(el.Order()) + " is not computed (the highest is " +
                              std::to_string(row->maxOrder) + "), line " + std::to_string(r.LineNumber()));
    // Number, four words, the nodes (none for the empty type), six values,
    // two release masks and the group string.
    if (tooMany) r.Fail("za dużo pól w wierszu elementu", "too many fields in an element line");
    if (nt < 14) r.Fail("za mało pól w wierszu elementu", "too few fields in an element line");
    // The nodes stand in the middle of the line, so their count is what the 14 fixed fields leave:
    // 17 fields mean 3 nodes. The fields after them are found by offset: the values from 5 +
    // nodes, the masks at 11 + nodes and 12 + nodes, the group string at 13 + nodes.
    const int nodes = nt - 14;
    // The list grows by perOrderStep nodes for each order above the first: a row with listLength 4
    // and perOrderStep 4 asks for 4 nodes at order 1 and 8 at order 2.
    const int expected = row->listLength + row->perOrderStep * (el.Order() - 1);
    if (nodes != expected)
        r.Fail("liczba węzłów elementu (" + std::to_string(nodes) + ") nie odpowiada typowi " + row->name +
                   " rzędu " + std::to_string(el.Order()),
               "the element's node count (" + std::to_string(nodes) + ") does not match type " + row->name +
                   " of order " + std::to_string(el.Order()));
    // The start is counted within nodeList, so it is valid only inside this run until
    // ParseSolverInput adds the run's base when joining.
    el.nodeStart = static_cast<uint32_t>(nodeList.size());
    el.nodeCount = static_cast<uint32_t>(nodes);
    for (int k = 0; k < nodes; ++k) {
        // The range test below is what lets later code use n - 1 as an index into the node arrays.
        // Where 0 is accepted it is stored as 0, so a reader of a truss's third node must allow
        // for it.
        long long n = intAt(5 + k, "numer węzła elementu", "an element node number");
        // Node 3 of a truss names an orientation it does not use; it may be 0.
        const bool optional = k == 2 && (el.type == TRUS3D);
        if (n < (optional ? 0 : 1) || n > m.nodeCount)
            r.Fail("węzeł " + std::to_string(n) + " elementu poza zakresem 1.." + std::to_string(m.nodeCount),
                   "element node " + std::to_string(n) + " out of range 1.." + std::to_string(m.nodeCount));
        nodeList.push_back(static_cast<int32_t>(n));
    }
    for (int k = 0; k < 6; ++k) {
        double x;
        if (!ParseReal(tok[5 + nodes + k], x))
            r.Fail("wartość elementu nie jest liczbą", "an element value is not a number");
        // An infinity or a NaN may parse as a number, and would spread through whatever is
        // computed from it, so it is refused separately.
        if (!std::isfinite(x))
            r.Fail("wartość elementu nie jest liczbą skończoną", "an element value is not a finite number");
        el.value[k] = x;
    }
    el.release[0] = int32At(11 + nodes, "maska przegubów", "the end release mask");
    el.release[1] = int32At(12 + nodes, "maska przegubów", "the end release mask");
    std::string_view gs = tok[13 + nodes];
    if (gs.size() != GroupStringLength)
        r.Fail("opis grup elementu nie ma 256 znaków", "the element's group string is not 256 characters");
    // The place in the string, counted from 0, is the group's number: with 3 groups a # may stand
    // at places 0 to 3, and one at place 4 is refused.
    for (size_t i = 0; i < gs.size(); ++i) {
        if (gs[i] == '#') {
            if (static_cast<int>(i) > m.groupCount)
                r.Fail("element należy do grupy " + std::to_string(i) + " spoza listy grup",
                       "the element belongs to group " + std::to_string(i) +
                           ", which is not in the group list");
        } else if (gs[i] != '-') {
            r.Fail("niedozwolony znak w opisie grup elementu",
                   "a character other than # and - in the group string");
        }
    }
    // Every element but a contact, a boundary spring and the empty type
    // "----" (which works no freedom) names a material.
    if (NamesMaterial(el.type)) {
        // The sign is tested first, so the material's ordinal is not taken from a negative word.
        // The ordinal counts from 1.
        if (el.materialWord < 0 || el.MaterialOrdinal() < 1 || el.MaterialOrdinal() > m.materialCount)
            r.Fail("element " + std::to_string(e) + " nie ma materiału z listy materiałów",
                   "element " + std::to_string(e) + " names no material of the material list");
    }
    // The view stays valid only as long as the file's text does.
    return gs;
}

// Compares what the element lines held with what sections 2 and 5 announced. Index 0 of the arrays
// is unused, since types are numbered from 1. The errors are thrown directly and not through the
// reader, because the disagreement is between sections and belongs to no single line.
void CheckTypeCounts(const Model& m, const std::array<int, 23>& counted,
                     const std::array<bool, 23>& present) {
    int types = 0;
    for (int type = 1; type <= TypeCount; ++type) {
        // Presence and count are separate because ParseSolverInput counts only elements with a
        // positive material word. Of 5 elements of a type, 2 with the word 0, the type section
        // must say 3; if all five had 0 it must say 0, and the type is still present.
        if (present[static_cast<size_t>(type)]) ++types;
        if (counted[static_cast<size_t>(type)] != m.typeCount[static_cast<size_t>(type)]) {
            throw ModuleError(CodeInputDamaged,
                              std::string("Zbiór danych uszkodzony: liczba elementów typu ") +
                                  TypeRowOf(type)->name + " w sekcji typów różni się od listy elementów",
                              std::string("Damaged input file: the count of type ") + TypeRowOf(type)->name +
                                  " in the type section differs from the element list");
        }
    }
    if (types != m.typesPresent)
        throw ModuleError(CodeInputDamaged,
                          "Zbiór danych uszkodzony: liczba typów elementów różni się od listy elementów",
                          "Damaged input file: the number of element types differs from the element list");
}

// Reads a scheme's first line: number, row count, code, an optional category and the name. The
// node loads and then the time rows follow it in the file, and ReadTimeRows relies on the row
// count stored here.
void ReadSchemeHead(LineReader& r, int s, long long lineLimit, LoadScheme& sc) {
    std::string_view line = r.Line("8 (schematy obciążeń)", "8 (load schemes)");
    Tokens t(line);
    if (r.Int(t, "numer schematu", "the scheme number") != s)
        r.Fail("schematy nie są ponumerowane kolejno od 1",
               "the load schemes are not numbered in order from 1");
    sc.number = s;
    // No row is shorter than "0 0" and its line end.
    sc.rows = r.Count(t, "liczba wierszy funkcji czasu", "the time function row count",
                      std::min(lineLimit, static_cast<long long>(r.Remaining() / 4 + 1)));
    long long code = r.Int(t, "kod schematu", "the scheme code");
    if (code != SchemeStatic && code != SchemeMasses && code != SchemeKinematic && code != SchemeTemperature)
        r.Fail("nieznany kod schematu " + std::to_string(code),
               "unknown scheme code " + std::to_string(code));
    sc.code = static_cast<int>(code);
    // The category is optional, so the next word is tried on a copy. Only a whole number from 0 to
    // 5 is taken and moves t on: "3 Wind" gives category 3 and leaves Wind for the name, while "7
    // Wind" stays whole as the name. hasCategory tells a written 0 from none.
    Tokens probe = t;
    std::string_view cat = probe.Next();
    long long c;
    if (!cat.empty() && ParseInt(cat, c) && c >= 0 && c <= 5) {
        sc.category = static_cast<int>(c);
        sc.hasCategory = true;
        t = probe;
    }
    sc.name = std::string(t.Rest());
}

// Fills the six places of node n. As with the nodes, the number is checked and not stored, so the
// lines must cover every node in order, unloaded ones included.
void ReadLoadLine(LineReader& r, int n, double* six) {
    Tokens t(r.Line("8 (obciążenia węzłów)", "8 (node loads)"));
    if (r.Int(t, "numer węzła", "the node number") != n)
        r.Fail("obciążenia węzłów nie są ponumerowane kolejno", "the node loads are not numbered in order");
    for (int k = 0; k < 6; ++k)
        six[k] = r.Real(t, "obciążenie węzła", "a node load");
    r.ExpectEnd(t);
}

// Reads the pairs of time and value, as many as the scheme's head announced. A scheme with 0 rows
// reads no line and keeps an empty list.
void ReadTimeRows(LineReader& r, LoadScheme& sc) {
    sc.timeRows.resize(static_cast<size_t>(sc.rows));
    for (auto& row : sc.timeRows) {
        Tokens t(r.Line("8 (funkcja czasu)", "8 (time function)"));
        row[0] = r.Real(t, "czas", "a time");
        row[1] = r.Real(t, "wartość funkcji czasu", "a time function value");
        r.ExpectEnd(t);
    }
}

// Returns whether the line holds a value other than zero, so the caller can drop the rest. Each
// field of iv that is used is written on every call, which lets the caller pass the same object
// for line after line.
bool ReadInitialLine(LineReader& r, int n, int b, InitialValue& iv) {
    Tokens t(r.Line("9 (wartości początkowe)", "9 (initial values)"));
    if (r.Int(t, "numer węzła", "the node number") != n)
        r.Fail("wartości początkowe nie są ponumerowane kolejno",
               "the initial values are not numbered in order");
    iv.node = n;
    iv.block = b;
    bool any = false;
    for (size_t k = 0; k < 6; ++k) {
        iv.v[k] = r.Real(t, "wartość początkowa", "an initial value");
        any = any || iv.v[k] != 0;
    }
    r.ExpectEnd(t);
    return any;
}

// Reads section 10, hands over to ReadSectionShapes for the optional section 11, and then makes
// sure nothing but blank lines remains. The count line of section 10 is required even when there
// are no entries.
void ReadNonlinearToEnd(LineReader& r, Model& m) {
    // Section 10: nonlinear entries.
    {
        Tokens t(r.Line("10 (nieliniowość)", "10 (nonlinearity)"));
        const int count = r.Count(t, "liczba wpisów nieliniowych", "the nonlinear entry count", 256);
        r.ExpectEnd(t);
        m.nonlinear.resize(static_cast<size_t>(count));
        for (int i = 1; i <= count; ++i) {
            Tokens u(r.Line("10 (nieliniowość)", "10 (nonlinearity)"));
            if (r.Int(u, "numer wpisu", "the entry number") != i)
                r.Fail("wpisy nieliniowe nie są ponumerowane kolejno",
                       "the nonlinear entries are not numbered in order");
            auto& ne = m.nonlinear[static_cast<size_t>(i - 1)];
            ne.kind = static_cast<int>(r.Int(u, "rodzaj wpisu", "the entry kind"));
            for (size_t k = 0; k < ne.cell.size(); ++k) {
                // The text is looked at through a copy, because Real gives only the value.
                // number[k] records whether it was written with a point or an exponent: "2.0" and
                // "2" give the same cell, but the flag is true only for the first.
                Tokens ahead = u;
                const std::string_view text = ahead.Next();
                ne.number[k] = text.find_first_of(".eE") != std::string_view::npos;
                ne.cell[k] = r.Real(u, "wartość wpisu", "an entry value");
            }
            r.ExpectEnd(u);
        }
    }
    ReadSectionShapes(r, m);
    // Blank lines at the end are accepted. Text here means that a count was too small or that
    // something was added to the file, so it is refused and not ignored.
    while (!r.AtEnd()) {
        std::string_view rest = r.Line("", "");
        Tokens t(rest);
        if (!t.AtEnd()) r.Fail("dane po ostatniej sekcji", "data after the last section");
    }
}

// One tally for the whole process, which grows over repeated calls and is not reset here.
// ParseSolverInput adds to it outside the parallel passes, from its own thread.
ParsedLines& LinesParsed() {
    static ParsedLines parsed;
    return parsed;
}

// Builds the model by reading the sections in the file's order with one reader; each step depends
// on the counts or tables read before it. The long sections (nodes, elements, loads, initial
// values) go through ParseSection, the short ones are read line by line. A refusal is an
// exception, so a half-filled model does not reach the caller.
Model ParseSolverInput(std::string_view textIn) {
    LineReader r(textIn);
    Model m;
    // No count can exceed the number of lines the file could hold.
    const long long lineLimit = static_cast<long long>(textIn.size() / 2 + 1);

    // Nothing is allocated before this call, which has tested the counts against the size of the
    // file.
    ReadCounts(r, m, lineLimit);
    // Section 3: nodes.
    m.xyz.resize(3 * static_cast<size_t>(m.nodeCount));
    m.dofCode.resize(6 * static_cast<size_t>(m.nodeCount));
    // The arrays already have their full size, and node n writes only its own 6 codes and 3
    // coordinates, so the runs need no lock. A run with first 1000 and 500 lines reads nodes 1001
    // to 1500. The inner r hides the outer reader: in a parallel pass it is the run's own.
    ParseSection(r, m.nodeCount, [&m](LineReader& r, long long first, long long lines, int) {
        for (int n = static_cast<int>(first) + 1; n <= first + lines; ++n)
            ReadNodeLine(r, n, &m.dofCode[6 * static_cast<size_t>(n - 1)],
                         &m.xyz[3 * static_cast<size_t>(n - 1)]);
    });
    LinesParsed().nodes += m.nodeCount;
    ReadMaterialsTypesGroups(r, m);
    // Section 7: elements. Each run of lines gathers its elements' node lists
    // and its distinct group strings (in the order they first appear); the
    // runs are then joined in order, so the model is the same whichever way
    // the lines were cut.
    struct ElementRun {
        long long first = 0, lines = 0;
        std::vector<int32_t> nodes;
        std::vector<std::string_view> groups;
        // The keys are views into the file's text, which outlives the runs, so finding a repeated
        // 256-character string copies nothing.
        std::unordered_map<std::string_view, uint32_t> groupIndex;
        std::array<int, 23> counted{};
        std::array<bool, 23> present{};
    };
    m.elements.resize(static_cast<size_t>(m.elementCount));
    // The part number indexes this list, so it must have at least as many places as ParseSection
    // can use runs. The list found in section 9 has the same size for the same reason.
    std::vector<ElementRun> elementRuns(8);
    const int usedRuns =
        ParseSection(r, m.elementCount, [&](LineReader& r, long long first, long long lines, int part) {
            ElementRun& run = elementRuns[static_cast<size_t>(part)];
            // A parallel pass that failed leaves its partial lists here, and the single pass then
            // uses place 0 again; without the reset its elements would be appended after the old
            // ones.
            run = ElementRun{};
            run.first = first;
            run.lines = lines;
            // Only a guess at three nodes per element to save reallocations; the list grows when
            // there are more.
            run.nodes.reserve(static_cast<size_t>(lines) * 3);
            for (int e = static_cast<int>(first) + 1; e <= first + lines; ++e) {
                ElementRecord& el = m.elements[static_cast<size_t>(e - 1)];
                const std::string_view gs = ReadElementLine(r, m, e, el, run.nodes);
                auto it = run.groupIndex.find(gs);
                if (it == run.groupIndex.end()) {
                    run.groups.push_back(gs);
                    it = run.groupIndex.emplace(gs, static_cast<uint32_t>(run.groups.size() - 1)).first;
                }
                // This index, like el.nodeStart, refers to the run's own lists until the join
                // below.
                el.groups = it->second;
                // Only a positive material word counts towards the type's total, while presence
                // below is noted for each element; CheckTypeCounts compares the two with different
                // numbers of the file.
                if (el.materialWord > 0) ++run.counted[el.type];
                run.present[el.type] = true;
            }
        });
    std::array<int, 23> counted{};
    std::array<bool, 23> present{};
    {
        size_t total = 0;
        for (int i = 0; i < usedRuns; ++i)
            total += elementRuns[static_cast<size_t>(i)].nodes.size();
        m.elementNodes.reserve(total);
        std::unordered_map<std::string_view, uint32_t> groupIndex;
        for (int i = 0; i < usedRuns; ++i) {
            ElementRun& run = elementRuns[static_cast<size_t>(i)];
            // Taken before the run's nodes are appended, so it is where they will begin. If the
            // runs before hold 9000 nodes, an element whose nodeStart is 6 in its run ends up at
            // 9006.
            const uint32_t base = static_cast<uint32_t>(m.elementNodes.size());
            m.elementNodes.insert(m.elementNodes.end(), run.nodes.begin(), run.nodes.end());
            // Translates the run's group indices to the model's. If the run's string 0 is already
            // the model's string 2, global[0] is 2 and the elements with 0 are changed to 2.
            std::vector<uint32_t> global(run.groups.size());
            for (size_t g = 0; g < run.groups.size(); ++g) {
                auto it = groupIndex.find(run.groups[g]);
                if (it == groupIndex.end()) {
                    m.groupStrings.emplace_back(run.groups[g]);
                    it = groupIndex.emplace(run.groups[g], static_cast<uint32_t>(m.groupStrings.size() - 1))
                             .first;
                }
                global[g] = it->second;
            }
            // run.first counts from 0, so it indexes m.elements directly. Each element must be
            // shifted exactly once, and it is, since the runs do not overlap.
            for (long long e = run.first; e < run.first + run.lines; ++e) {
                ElementRecord& el = m.elements[static_cast<size_t>(e)];
                el.nodeStart += base;
                el.groups = global[el.groups];
            }
            for (int t = 0; t < 23; ++t) {
                counted[static_cast<size_t>(t)] += run.counted[static_cast<size_t>(t)];
                present[static_cast<size_t>(t)] =
                    present[static_cast<size_t>(t)] || run.present[static_cast<size_t>(t)];
            }
        }
        // Frees the runs' node lists, now copied into the model, before the load arrays are
        // allocated.
        elementRuns.clear();
    }
    CheckTypeCounts(m, counted, present);
    LinesParsed().elements += m.elementCount;
    // Section 8: load schemes.
    m.schemes.resize(static_cast<size_t>(m.schemeCount));
    for (int s = 1; s <= m.schemeCount; ++s) {
        LoadScheme& sc = m.schemes[static_cast<size_t>(s - 1)];
        ReadSchemeHead(r, s, lineLimit, sc);
        // Allocated when the scheme's head has been read and not for all schemes at once, so a
        // file that breaks off is refused before the later schemes take memory. The size must be
        // final before the runs write into it.
        sc.loads.resize(6 * static_cast<size_t>(m.nodeCount));
        ParseSection(r, m.nodeCount, [&sc](LineReader& r, long long first, long long lines, int) {
            for (int n = static_cast<int>(first) + 1; n <= first + lines; ++n)
                ReadLoadLine(r, n, &sc.loads[6 * static_cast<size_t>(n - 1)]);
        });
        // The time rows stand after the loads of every node of the same scheme, so the order of
        // these calls is the order of the file.
        ReadTimeRows(r, sc);
    }
    // Section 9: three blocks of initial node values; the few that are not
    // zero are kept, run by run, then joined in order.
    for (int b = 0; b < 3; ++b) {
        std::vector<std::vector<InitialValue>> found(8);
        const int runs = ParseSection(r, m.nodeCount,
                                      [&found, b](LineReader& r, long long first, long long lines, int part) {
                                          std::vector<InitialValue>& mine = found[static_cast<size_t>(part)];
                                          // Cleared for the same reason as the element runs: the
                                          // single pass after a failed parallel one writes to
                                          // place 0 again.
                                          mine.clear();
                                          InitialValue iv;
                                          for (int n = static_cast<int>(first) + 1; n <= first + lines; ++n)
                                              if (ReadInitialLine(r, n, b, iv)) mine.push_back(iv);
                                      });
        // The runs follow one another in the file, so m.initial ends up ordered by block and then
        // by node. A node absent from a block has six zeros there; one with values in two blocks
        // has two entries.
        for (int i = 0; i < runs; ++i)
            m.initial.insert(m.initial.end(), found[static_cast<size_t>(i)].begin(),
                             found[static_cast<size_t>(i)].end());
    }
    ReadNonlinearToEnd(r, m);
    return m;
}

// Reads the reduced input of a spectral analysis: the same section numbers, but with no lines for
// materials, groups, elements or initial values. It accepts two widths of the count line, the node
// line and the type rows. It reads one line after another without threads and stops after the last
// sample, leaving the closing lines unread.
Model ParseSpectralInput(std::string_view textIn) {
    LineReader r(textIn);
    Model m;
    {
        Tokens t(r.Line("1 (format)", "1 (format)"));
        if (r.Int(t, "znacznik formatu", "the format flag") != 1)
            r.Fail("zbiór nie jest w formacie modułu obliczeniowego",
                   "the file is not in the computation module's format");
        r.ExpectEnd(t);
    }
    {
        Tokens t(r.Line("2 (liczniki)", "2 (counts)"));
        long long f[10] = {};
        int n = 0;
        for (std::string_view s = t.Next(); !s.empty(); s = t.Next()) {
            // The test for 10 comes first, so an eleventh field is refused before it could be
            // written past the end of f.
            if (n == 10 || !ParseInt(s, f[n]))
                r.Fail("wiersz liczników nie ma 9 ani 10 liczb całkowitych",
                       "the count line holds neither 9 nor 10 integers");
            ++n;
        }
        if (n != 9 && n != 10)
            r.Fail("wiersz liczników nie ma 9 ani 10 liczb całkowitych",
                   "the count line holds neither 9 nor 10 integers");
        // One node, no element types, no elements, no material, one scheme,
        // six freedoms, 22 type rows, no group.
        const long long expect[9] = {1, 0, 0, f[3], 0, 1, 6, 22, 0};
        // Field 3 is compared with itself, so its value is free; a tenth field must be an integer
        // but is not compared.
        for (int k = 0; k < 9; ++k)
            if (f[k] != expect[k])
                r.Fail("liczniki nie opisują zbioru analizy spektralnej (jeden węzeł, jeden schemat)",
                       "the counts do not describe a spectral input (one node, one scheme)");
    }
    // Set directly, since the check above has already fixed both at 1.
    m.nodeCount = 1;
    m.schemeCount = 1;
    m.xyz.assign(3, 0.0);
    m.dofCode.assign(6, 0);
    {
        Tokens t(r.Line("3 (węzły)", "3 (nodes)"));
        if (r.Int(t, "numer węzła", "the node number") != 1) r.Fail("oczekiwano węzła 1", "node 1 expected");
        for (size_t k = 0; k < 6; ++k) {
            const long long c = r.Int(t, "kod stopnia swobody", "a freedom code");
            if (c != 0 && c != 1)
                r.Fail("kod stopnia swobody różny od 0 i 1", "a freedom code other than 0 and 1");
            m.dofCode[k] = static_cast<uint8_t>(c);
        }
        for (size_t k = 0; k < 3; ++k)
            m.xyz[k] = r.Real(t, "współrzędna", "a coordinate");
        // The fourth column may be missing here, unlike in ReadNodeLine; when it stands in the
        // line it must be a number, and it is dropped.
        if (!t.AtEnd()) r.Real(t, "czwarta kolumna węzła", "the node's fourth column");
        r.ExpectEnd(t);
    }
    for (int type = 1; type <= TypeCount; ++type) {
        Tokens t(r.Line("5 (typy elementów)", "5 (element types)"));
        const TypeRow& row = *TypeRowOf(type);
        if (r.Int(t, "liczba elementów typu", "the element count of a type") != 0)
            r.Fail("zbiór analizy spektralnej nie ma elementów", "a spectral input has no elements");
        const int expect[8] = {row.listLength, row.corners,      row.dofPerNode, row.solverA,
                               row.family,     row.perOrderStep, row.solverB,    row.integration};
        // k counts the fields after the element count. Testing k against 8 first keeps expect from
        // being read past its end when a row is too long.
        int k = 0;
        for (std::string_view s = t.Next(); !s.empty(); s = t.Next(), ++k) {
            long long v;
            if (k >= 8 || !ParseInt(s, v) || v != expect[k])
                r.Fail(std::string("wiersz typu ") + row.name + " różni się od tablicy modułu",
                       std::string("the row of type ") + row.name + " differs from the module's table");
        }
        // After the count there may be 5 values, up to the family, or the full 8; with the count
        // itself that makes 6 or 9 fields.
        if (k != 5 && k != 8)
            r.Fail(std::string("wiersz typu ") + row.name + " nie ma 6 ani 9 pól",
                   std::string("the row of type ") + row.name + " has neither 6 nor 9 fields");
    }
    m.schemes.resize(1);
    LoadScheme& sc = m.schemes[0];
    {
        Tokens t(r.Line("8 (schematy obciążeń)", "8 (load schemes)"));
        if (r.Int(t, "numer schematu", "the scheme number") != 1)
            r.Fail("oczekiwano schematu 1", "scheme 1 expected");
        sc.number = 1;
        // No row can be shorter than "0 0" and its line end.
        const long long limit = static_cast<long long>(textIn.size() / 4 + 1);
        sc.rows = r.Count(t, "liczba wierszy akcelerogramu", "the accelerogram's row count", limit);
        sc.code = static_cast<int>(r.Int(t, "kod schematu", "the scheme code"));
        // No category is looked for in this format, so a name that begins with a digit is kept
        // whole.
        sc.name = std::string(t.Rest());
        // The samples are the lines of two fields after the multiplier's:
        // a count that disagrees with them would compute from part of the
        // record (or read the closing lines as samples).
        LineReader ahead = r;
        // Steps over the multiplier's line on the copy; r stays in front of it and reads it below.
        ahead.Line("8 (obciążenia węzłów)", "8 (node loads)");
        long long held = 0;
        // held grows only after a line with two fields, because the break skips the increment.
        // Three samples followed by a line of four fields give 3, and a head that announced 4 or 2
        // is refused.
        for (; !ahead.AtEnd(); ++held) {
            Tokens u(ahead.Line("8 (akcelerogram)", "8 (accelerogram)"));
            int fields = 0;
            while (!u.Next().empty())
                ++fields;
            if (fields != 2) break;
        }
        if (held != sc.rows)
            r.Fail("liczba wierszy akcelerogramu " + std::to_string(sc.rows) +
                       " różni się od liczby jego wierszy w zbiorze: " + std::to_string(held),
                   "the accelerogram's row count " + std::to_string(sc.rows) +
                       " differs from the number of its rows in the file: " + std::to_string(held));
    }
    sc.loads.resize(6);
    {
        Tokens t(r.Line("8 (obciążenia węzłów)", "8 (node loads)"));
        if (r.Int(t, "numer węzła", "the node number") != 1) r.Fail("oczekiwano węzła 1", "node 1 expected");
        for (size_t k = 0; k < 6; ++k)
            sc.loads[k] = r.Real(t, "mnożnik akcelerogramu", "the accelerogram's multiplier");
        r.ExpectEnd(t);
    }
    // The row count equals the number of two-field lines just counted, so this loop ends exactly
    // where the samples do.
    sc.timeRows.resize(static_cast<size_t>(sc.rows));
    for (auto& row : sc.timeRows) {
        Tokens t(r.Line("8 (akcelerogram)", "8 (accelerogram)"));
        row[0] = r.Real(t, "czas", "a time");
        row[1] = r.Real(t, "przyspieszenie", "an acceleration");
        r.ExpectEnd(t);
    }
    return m;
}

// Opens the file into the caller's object and returns its text as a view, so text must live as
// long as the view is used. A path that is not a regular file gets a message of its own under the
// same code.
std::string_view MapInput(MappedFile& text, const std::string& path) {
    if (!text.Open(path)) {
        if (text.NotRegular())
            throw ModuleError(
                CodeInputUnreadable,
                "Zbiór danych " + path + " nie jest zwykłym plikiem (folder, potok lub urządzenie)",
                "The input file " + path + " is not a regular file (a folder, a pipe or a device)");
        throw ModuleError(CodeInputUnreadable, "Nie można odczytać zbioru danych " + path,
                          "Cannot read the input file " + path);
    }
    return text.Text();
}

// The mapping ends when this function returns while the model lives on, so the model must hold no
// view into the text. A new field taken from a line has to be copied, as the scheme names are.
Model ReadSolverInput(const std::string& path) {
    MappedFile text;
    return ParseSolverInput(MapInput(text, path));
}

Model ReadSpectralInput(const std::string& path) {
    MappedFile text;
    return ParseSpectralInput(MapInput(text, path));
}

} // namespace modul
