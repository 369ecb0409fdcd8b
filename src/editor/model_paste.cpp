#include "editor/model_paste.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/batch_import.h"
#include "core/binary_io.h"
#include "core/geometry_vectors.h"
#include "core/language.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/numbers.h"
#include "platform/file_access.h"

namespace kelta {

namespace {

QString VersionMessage(int32_t version, int language) {
    return Tr(language, "Nieprawidłowy format pliku danych!!!  Importuj plik z ",
              "Wrong data file format!!!  Import file from ") +
           (version == -86 ? QStringLiteral("ver. 0.86.") : QStringLiteral("ver. 0.85."));
}

QString NoRoomMessage(const QString& path, int language, int R, int Rp, int G, int Gp) {
    return Tr(language,
              "Model z pliku \"%1\" nie zmieści się w otwartym: pozycji rejestru %2 + %3 (najwyżej 256), "
              "grup %4 + %5 (najwyżej 255). Nic nie wklejono.",
              "The model of the file \"%1\" does not fit into the open one: register entries %2 + %3 (256 at "
              "most), groups %4 + %5 (255 at most). Nothing was pasted.")
        .arg(path)
        .arg(R)
        .arg(Rp)
        .arg(G)
        .arg(Gp);
}

QString SchemeRoomMessage(const QString& path, int language, int open, int pasted) {
    return Tr(language,
              "Schematy obciążeń z pliku \"%1\" nie zmieszczą się w otwartym modelu: schematów %2 + %3 "
              "(najwyżej 255). Nic nie wklejono.",
              "The load schemes of the file \"%1\" do not fit into the open model: schemes %2 + %3 (255 at "
              "most). Nothing was pasted.")
        .arg(path)
        .arg(open)
        .arg(pasted);
}

// The members b below limit moved to b + by (the caller checked that they
// fit); members at or above limit name nothing of the file and go.
SetofByte Shifted(const SetofByte& set, int limit, int by) {
    SetofByte out;
    const std::array<uint8_t, 32>& bytes = set.Bytes();
    for (int i = 0; i < 32 && 8 * i < limit; ++i) {
        if (!bytes[size_t(i)]) continue;
        for (int b = 0; b < 8; ++b)
            if ((bytes[size_t(i)] & (1u << b)) && 8 * i + b < limit) out.Include(8 * i + b + by);
    }
    return out;
}

// A register index byte of a pasted object: its entry moved by R; 0 (none)
// stays, and an index no pasted entry has (or none a byte can hold) is none.
uint8_t MovedIndex(uint8_t index, int R, int Rp) {
    if (index == 0 || index > Rp || index + R > 255) return 0;
    return uint8_t(index + R);
}

} // namespace

bool PasteVersion(int32_t version) {
    // Widened first: the most negative int32 has no negation of its own.
    const int64_t m = version < 0 ? -int64_t(version) : int64_t(version);
    return m >= 87 && m <= 98;
}

PasteOutcome PasteModel(ModelStore& s, const QByteArray& data, const QString& path, int& counter) {
    PasteOutcome out;
    const int language = s.Language;
    // The file is read into the spare records of an earlier model, as a
    // model being opened is: memory already touched is filled first.
    auto file = std::make_unique<ModelFileContents>();
    file->Objects = s.TakeSpareObjects();
    if (const ModelFileProblem p = ParseModelFile(data, *file, PasteVersion)) {
        s.KeepSpareObjects(std::move(file->Objects));
        if (p.Fault == ModelFileFault::UnknownVersion) {
            const int32_t version = data.size() >= 4 ? LoadI32(reinterpret_cast<const uint8_t*>(data.constData())) : 0;
            out.Error = VersionMessage(version, language);
        } else {
            out.Error = ModelFileMessage(p, path, language);
        }
        return out;
    }
    const int R = s.Register.Count, G = s.Counters.GroupCount, N = s.Header.N;
    const int Rp = file->RegisterCount, Gp = file->GroupCount;
    const int Np = int(file->Objects.size());
    if (R + Rp > RegisterSize || G + 1 + Gp > RegisterSize - 1) {
        out.Error = NoRoomMessage(path, language, R, Rp, G, Gp);
        s.KeepSpareObjects(std::move(file->Objects));
        return out;
    }
    // Pasted schemes take the numbers after the open model's own, and their
    // loads go with them: a pasted scheme never joins an open one.
    const int schemesBefore = LargestSchemeNumber(s);
    int pastedSchemes = 0;
    for (int j = 0; j < Rp; ++j)
        pastedSchemes = std::max(pastedSchemes, SchemeNumber(file->Register[size_t(j)]).value_or(0));
    if (schemesBefore + pastedSchemes > MaxSchemeNumber) {
        out.Error = SchemeRoomMessage(path, language, schemesBefore, pastedSchemes);
        s.KeepSpareObjects(std::move(file->Objects));
        return out;
    }
    // The spare counters are added: a sum an int32 cannot hold comes only
    // from a damaged header, and is refused like the other counts.
    const int64_t spare = int64_t(s.Header.SpareCounter) + file->SpareCounter;
    if (int64_t(N) + Np > int64_t(INT32_MAX) / 2 || spare < INT32_MIN || spare > INT32_MAX) {
        out.Error = ModelFileMessage({ModelFileFault::BadHeader, 0}, path, language);
        s.KeepSpareObjects(std::move(file->Objects));
        return out;
    }

    // The file is sound and fits: from here on the model changes.
    const int k = ++counter;
    const QString prefix = QStringLiteral("new%1-").arg(k);
    if (file->Units.ForceUnit != s.Units.ForceUnit || file->Units.LengthUnit != s.Units.LengthUnit ||
        file->Units.TimeUnit != s.Units.TimeUnit)
        out.UnitsNotice = Tr(language, "UWAGA: jednostki są inne niż aktualnie używane!",
                             "WARNINIG: units are different that actual used!");
    s.Header.SpareCounter = int32_t(spare);
    // Only a precision the options dialog would take (above 0) can become
    // the model's; a negative one would merge nothing.
    if (file->MergePrecision > 0 && file->MergePrecision < s.Settings.MergePrecision)
        s.Settings.SetMergePrecision(file->MergePrecision);

    // Register entries follow the open ones; group names follow the open
    // groups (the name of group g sits in the slot of record g + 1).
    for (int j = 0; j < Rp; ++j) {
        RegisterEntry& to = s.Register.Entry(R + j + 1);
        const RegisterEntry& from = file->Register[size_t(j)];
        to.Group = from.Group;
        to.Kind = from.Kind;
        to.Reserved = from.Reserved;
        to.Cells = from.Cells;
        to.Cells[0] = (prefix + from.Cells[0]).left(80);
        if (const std::optional<int> n = SchemeNumber(from))
            to.Cells[1] = QString::number(*n + schemesBefore);
    }
    for (int g = 0; g <= Gp; ++g)
        s.Register.GroupName(G + 1 + g) = (prefix + file->Register[size_t(g)].GroupName).left(20);

    for (int i = 1; i <= N && s.HasObjectRecord(i); ++i)
        s.Obj(i).Selected = 0;
    for (auto& record : file->Objects) {
        ModelObject& o = *record;
        for (int l = 1; l <= 4; ++l)
            for (int e = 1; e <= o.Len(l); ++e)
                if (o.Ref(l, e) != 0) o.Ref(l, e) += N;
        o.Registers = Shifted(o.Registers, Rp, R);
        // Every pasted object belongs to "ALL" and to the group the file's
        // "ALL" became, besides its own groups.
        o.Groups = Shifted(o.Groups, Gp + 1, G + 1);
        o.Groups.Include(0);
        o.Groups.Include(G + 1);
        o.Section = MovedIndex(o.Section, R, Rp);
        o.Material = MovedIndex(o.Material, R, Rp);
        o.Selected = 1;
        IfMinMaxData(s, o.Point);
    }
    s.AppendObjects(std::move(file->Objects));

    // The open model's description stays; the pasted one follows it.
    if (!file->Description.isEmpty())
        s.Description = s.Description.isEmpty() ? file->Description
                                                : s.Description + QStringLiteral("\n\n") + file->Description;
    s.Register.Count = R + Rp;
    s.Counters.GroupCount = G + 1 + Gp;
    // The highest scheme is the one the pasted load entries name, as a
    // model being opened takes it from its register (the header's count is
    // not trusted), unless the open model's is higher.
    for (int j = 1; j <= Rp; ++j)
        s.Header.SchemeCount =
            std::max(s.Header.SchemeCount, SchemeNumber(s.Register.Entry(R + j)).value_or(0));
    // The pasted objects have no mesh yet.
    s.Settings.MeshStale = 1;
    out.Pasted = true;
    out.FirstObject = N + 1;
    out.FirstGroup = G + 1;
    return out;
}

PasteOutcome PasteModelFile(ModelStore& s, const QString& path, int& counter) {
    // The bytes go into the buffer of the model file read before, as an
    // opened model's do.
    QByteArray& bytes = s.ModelFileBytes;
    const ModelFileProblem p = ReadModelFileBytes(path, bytes, PasteVersion);
    if (!p) return PasteModel(s, bytes, path, counter);
    PasteOutcome out;
    out.Error = ModelFileMessage(p, path, s.Language);
    if (p.Fault == ModelFileFault::UnknownVersion) {
        // The header alone was read: the version word once more for the message.
        platform::InputFile file;
        uint8_t word[4];
        if (file.Open(path) == platform::FileFault::None && file.ReadAt(0, word, 4) == platform::FileFault::None)
            out.Error = VersionMessage(LoadI32(word), s.Language);
    }
    return out;
}

namespace {

bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Up to `most` blank-separated fields from the start of a line; the rest of
// the line is never looked at.
int LeadingFields(QByteArrayView line, QByteArrayView* fields, int most) {
    int n = 0;
    qsizetype i = 0;
    while (n < most) {
        while (i < line.size() && Blank(line[i]))
            ++i;
        if (i >= line.size()) break;
        const qsizetype start = i;
        while (i < line.size() && !Blank(line[i]))
            ++i;
        fields[n++] = line.sliced(start, i - start);
    }
    return n;
}

} // namespace

int64_t NodeImportBytes(int64_t points) {
    // The parsed point, its record with the heap's own word or two, its
    // copy in the undo snapshot taken after the import, and its place in
    // the list being built and in the store's list.
    constexpr int64_t each = int64_t(sizeof(TPoint3D) + 2 * sizeof(ModelObject) + 16 + 2 * sizeof(void*));
    return points * each;
}

namespace {

// Two sizes in megabytes, with as many decimals (up to three) as it takes
// for sizes that differ to read differently.
void MegabytePair(int64_t a, int64_t b, QString& aText, QString& bText) {
    for (int decimals = 0; decimals <= 3; ++decimals) {
        aText = num::FormatFixedComma(double(a) / 1048576.0, decimals) + QStringLiteral(" MB");
        bText = num::FormatFixedComma(double(b) / 1048576.0, decimals) + QStringLiteral(" MB");
        if (a == b || aText != bText) return;
    }
}

} // namespace

NodeFile ParseNodeFile(const QByteArray& text, const QString& path, int language, int64_t availableBytes) {
    NodeFile out;
    auto fail = [&](int64_t line, const char* pl, const char* en) {
        out.Points.clear();
        out.Error = Tr(language, pl, en).arg(path).arg(line);
        return out;
    };
    qsizetype at = 0;
    int64_t line = 0;
    QByteArrayView current;
    // The next line; false at the end of the text.
    auto next = [&]() {
        if (at >= text.size()) return false;
        qsizetype end = text.indexOf('\n', at);
        if (end < 0) end = text.size();
        current = QByteArrayView(text.constData() + at, end - at);
        at = end + 1;
        ++line;
        return true;
    };
    auto tooLong = [&] {
        return fail(line, "Plik \"%1\", wiersz %2: wiersz jest dłuższy niż 4096 znaków.",
                    "File \"%1\", line %2: the line is longer than 4096 characters.");
    };
    QByteArrayView fields[4];
    if (!next() || LeadingFields(current, fields, 1) < 1)
        return fail(1, "Plik \"%1\", wiersz %2: brak liczby punktów.", "File \"%1\", line %2: the number of points is missing.");
    if (current.size() > MaxNodeLineBytes) return tooLong();
    const std::optional<int64_t> n = num::ParseInt(QString::fromLatin1(fields[0]));
    if (!n || *n < 0 || *n > INT32_MAX / 2)
        return fail(1, "Plik \"%1\", wiersz %2: brak liczby punktów.", "File \"%1\", line %2: the number of points is missing.");
    // Each point line takes a few bytes at least: a count the text cannot
    // hold is found out at its end, without a table that large.
    const int64_t held = std::min<int64_t>(*n, text.size() / 8 + 1);
    // The points the file holds must fit the memory free before any table
    // is made: refused at once, not after minutes of reading.
    if (availableBytes >= 0 && NodeImportBytes(held) > availableBytes) {
        QString need, free;
        MegabytePair(NodeImportBytes(held), availableBytes, need, free);
        out.Error = Tr(language, "Plik \"%1\" (%2) potrzebuje około %3 pamięci, wolne jest %4.",
                       "File \"%1\": %2 points need about %3 of memory, %4 are free.")
                        .arg(path,
                             language == LanguageEnglish ? num::IntPlain(*n)
                                                         : PolishCount(*n, "punkt", "punkty", "punktów"),
                             need, free);
        return out;
    }
    out.Points.reserve(size_t(held));
    for (int64_t p = 0; p < *n; ++p) {
        if (!next()) {
            out.Points.clear();
            out.Error = Tr(language,
                           "Plik \"%1\" kończy się przed wierszem %2: brakuje punktów (liczba punktów w "
                           "wierszu 1 to %3, a wierszy z punktami jest %4).",
                           "File \"%1\" ends before line %2: points are missing (line 1 gives the number of "
                           "points as %3, but the file holds %4 point lines).")
                            .arg(path, num::IntPlain(line + 1), num::IntPlain(*n), num::IntPlain(p));
            return out;
        }
        if (current.size() > MaxNodeLineBytes) return tooLong();
        bool ok = LeadingFields(current, fields, 4) == 4 &&
                  num::ParseInt(QString::fromLatin1(fields[0])).has_value();
        double xyz[3] = {0, 0, 0};
        for (int c = 0; ok && c < 3; ++c) {
            const std::optional<double> v = num::ParsePoint(QString::fromLatin1(fields[c + 1]));
            ok = v && std::isfinite(*v);
            if (ok) xyz[c] = *v;
        }
        if (!ok)
            return fail(line, "Plik \"%1\", wiersz %2: oczekiwano numeru i trzech współrzędnych.",
                        "File \"%1\", line %2: a number and three coordinates were expected.");
        // The bound of every other entry: beyond it the model file could
        // not keep the model's extent.
        for (double v : xyz)
            if (!(std::fabs(v) <= MaxModelCoordinate))
                return fail(line, "Plik \"%1\", wiersz %2: współrzędna leży poza zakresem ±1e18.",
                            "File \"%1\", line %2: a coordinate is out of the range ±1e18.");
        out.Points.emplace_back(float(xyz[0]), float(xyz[1]), float(xyz[2]));
    }
    // Point lines beyond the count: the count or the file is wrong, and
    // either way the points are not what the user meant to add.
    int64_t lines = *n;
    while (next())
        if (std::any_of(current.begin(), current.end(), [](char c) { return !Blank(c); })) ++lines;
    if (lines > *n) {
        out.Points.clear();
        out.Error =
            Tr(language, "Plik \"%1\": liczba punktów w wierszu 1 to %2, a wierszy z punktami jest %3.",
               "File \"%1\": line 1 gives the number of points as %2, but the file holds %3 point "
               "lines.")
                .arg(path, num::IntPlain(*n), num::IntPlain(lines));
    }
    return out;
}

QString AddNodePoints(ModelStore& s, const std::vector<TPoint3D>& points, int& counter) {
    const int g = s.Counters.GroupCount + 1;
    if (g > RegisterSize - 1)
        return Tr(s.Language, "Nie można dodać grupy punktów: model ma już 255 grup.",
                  "The points cannot get a group: the model has 255 groups already.");
    // Everything the import needs is made first: memory that runs out here
    // leaves the model, its groups and the counter as they were.
    const int N = s.Header.N;
    std::vector<std::unique_ptr<ModelObject>> records;
    records.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        auto o = std::make_unique<ModelObject>();
        o->Kind = KindPoint;
        o->Ref(1, 1) = N + int(i) + 1;
        o->Len(1) = 1;
        o->Groups = SetofByte{0, g};
        o->Point = points[i];
        records.push_back(std::move(o));
    }
    QString name = QStringLiteral("New Nodes%1").arg(counter + 1).left(20);
    // The store takes the records whole (its list grows before any moves).
    s.AppendObjects(std::move(records));
    ++counter;
    s.Counters.GroupCount = g;
    s.Register.GroupName(g) = std::move(name);
    for (const TPoint3D& p : points)
        IfMinMaxData(s, p);
    s.Settings.MeshStale = 1;
    return {};
}

QString ImportNodeFile(ModelStore& s, const QString& path, int& counter, int64_t availableBytes) {
    QByteArray bytes;
    if (const platform::FileFault f = platform::ReadWholeFile(path, MaxNodeFileBytes, bytes);
        f != platform::FileFault::None)
        return platform::ReadFaultMessage(f, path, s.Language);
    // The memory was free before the text was read; the text holds some.
    const int64_t left = availableBytes < 0 ? -1 : std::max<int64_t>(0, availableBytes - bytes.size());
    const NodeFile file = ParseNodeFile(bytes, path, s.Language, left);
    if (!file.Error.isEmpty()) return file.Error;
    bytes = QByteArray(); // the text's memory for the points
    return AddNodePoints(s, file.Points, counter);
}

} // namespace kelta
