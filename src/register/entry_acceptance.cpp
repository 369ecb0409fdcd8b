#include "register/entry_acceptance.h"

#include <QRegularExpression>
#include <optional>
#include <utility>

#include "core/codepage.h"
#include "core/model_store.h"
#include "core/numbers.h"
#include "platform/file_access.h"
#include "register/register_kinds.h"

namespace kelta {

namespace {

// Message numbers of the catalogue.
enum : int {
    BadValue = 15,
    BadNumber = 16,
    BadCharacteristic = 17,
    BadName = 18,
    BadGroup = 19,
    BadScheme = 20,
    BadDataCount = 21,
    NameTaken = 22,
    BadMaterial = 23,
    OutOfRange = 25,
    NotAPoint = 26,
    BadDataFile = 27,
    NoDataFile = 28,
};

bool Blank(const QString& t) {
    return t.isEmpty() || t == QLatin1String(" ") || t == QLatin1String("  ");
}

// One acceptance: the row as it will be stored, the cells that the checks
// store, and the first failure.
class Acceptance {
  public:
    Acceptance(const ModelStore& store, int entry, int group, int kind,
               const std::array<QString, RegisterCells>& row)
        : store_(store), entry_(entry), group_(group), kind_(kind) {
        for (int c = 0; c < RegisterCells; ++c)
            row_[size_t(c)] = StoredForm(row[size_t(c)]);
        if (entry >= 1 && entry <= RegisterSize) out_.Cells = store.Register.Entry(entry).Cells;
    }

    AcceptanceOutcome Run(const QString& rawPath) {
        rawPath_ = rawPath;
        if (NameUsedElsewhere(row_[0])) return Fail(NameTaken, 0);
        Store(0);
        Store(9);
        if (!Kind()) return out_;
        out_.Ok = true;
        return out_;
    }

  private:
    const QString& Cell(int c) const { return row_[size_t(c)]; }
    void Store(int c) { out_.Cells[size_t(c)] = Cell(c); }
    void StoreText(int c, const QString& t) { out_.Cells[size_t(c)] = t; }
    AcceptanceOutcome Fail(int message, int column) {
        out_.Ok = false;
        out_.Message = message;
        out_.Column = column;
        return out_;
    }
    bool Failed(int message, int column) {
        Fail(message, column);
        return false;
    }

    bool NameUsedElsewhere(const QString& name) const {
        const PropertyRegister& reg = store_.Register;
        for (int n = 1; n <= reg.Count; ++n)
            if (n != entry_ && reg.Entry(n).Cells[0] == name) return true;
        return false;
    }
    // Another entry (not the edited one) named text, of a kind that pass accepts.
    template <class Pred> bool OtherEntryNamed(const QString& text, Pred pass) const {
        const PropertyRegister& reg = store_.Register;
        for (int n = 1; n <= reg.Count; ++n) {
            const RegisterEntry& e = reg.Entry(n);
            if (n != entry_ && e.Cells[0] == text && pass(e)) return true;
        }
        return false;
    }
    bool AnyEntryNamed(const QString& text) const {
        return text == Cell(0) || OtherEntryNamed(text, [](const RegisterEntry&) { return true; });
    }
    bool IsGroupName(const QString& text) const {
        for (int g = 1; g <= store_.Counters.GroupCount && g < RegisterSize; ++g)
            if (store_.Register.GroupName(g) == text) return true;
        return false;
    }

    // --- the checks, each storing its cell when it passes ------------------
    bool Number(int c, int message = BadNumber) {
        if (!num::ParseComma(Cell(c))) return Failed(message, c);
        Store(c);
        return true;
    }
    bool Numbers(int first, int last, int message = BadNumber) {
        for (int c = first; c <= last; ++c)
            if (!Number(c, message)) return false;
        return true;
    }
    bool OptionalNumber(int c) {
        if (Blank(Cell(c))) {
            Store(c);
            return true;
        }
        return Number(c);
    }
    // A number, or "0" for a blank cell.
    bool NumberOrZero(int c) {
        if (Blank(Cell(c))) {
            StoreText(c, QStringLiteral("0"));
            return true;
        }
        return Number(c);
    }
    bool IntegerIn(int c, int64_t low, int64_t high, int message) {
        const auto v = num::ParseInt(Cell(c));
        if (!v || *v < low || *v > high) return Failed(message, c);
        Store(c);
        return true;
    }
    bool Continuation(int message, bool (*kindOk)(const RegisterEntry&)) {
        const QString& t = Cell(10);
        if (!Blank(t) && !OtherEntryNamed(t, kindOk)) return Failed(message, 10);
        Store(10);
        return true;
    }
    bool NotNegative(std::initializer_list<int> cells) {
        for (int c : cells)
            if (*num::ParseComma(Cell(c)) < 0) return Failed(BadValue, 1);
        return true;
    }
    bool IsPoint(int64_t o) const {
        return o >= 1 && o <= store_.Header.N && store_.HasObjectRecord(int(o)) &&
               std::as_const(store_).Obj(int(o)).Kind == KindPoint;
    }
    bool Point(int c) {
        const auto v = num::ParseInt(Cell(c));
        if (!v || !IsPoint(*v)) return Failed(NotAPoint, c);
        Store(c);
        return true;
    }
    // Cell 1 of a load: a scheme number the store's scheme tables can hold
    // and the register can still create on closing.
    bool Scheme() {
        const auto v = num::ParseInt(Cell(1));
        const int64_t free = RegisterSize - store_.Register.Count;
        const int64_t reachable = std::min<int64_t>(MaxSchemeNumber, store_.Header.SchemeCount + free);
        if (!v || *v < 1 || *v > std::max<int64_t>(reachable, store_.Header.SchemeCount))
            return Failed(BadScheme, 1);
        Store(1);
        return true;
    }
    void StoreAll(std::initializer_list<int> cells) {
        for (int c : cells)
            Store(c);
    }

    static bool Material(const RegisterEntry& e) { return e.Group == 1; }
    static bool Characteristic(const RegisterEntry& e) {
        return e.Group == 5 && (e.Kind == 6 || e.Kind == 7);
    }
    static bool Kind56(const RegisterEntry& e) { return e.Group == 5 && e.Kind == 6; }
    static bool Kind57(const RegisterEntry& e) { return e.Group == 5 && e.Kind == 7; }

    bool Kind() {
        switch (group_ * 100 + kind_) {
        case 101:
            Store(7);
            return Numbers(1, 5) && (Cell(6) == QLatin1String("auto") ? (Store(6), true) : Number(6)) &&
                   Continuation(BadMaterial, Material);
        case 102:
            return Numbers(1, 3) && Continuation(BadMaterial, Material);
        case 103:
            return Numbers(1, 4);
        case 104:
            return Numbers(1, 8);
        case 201:
            StoreAll({5, 7});
            return Continuation(BadMaterial, Material) && Numbers(1, 4) && NotNegative({1, 2, 3, 4});
        case 202:
            return Section();
        case 203:
            StoreAll({2, 3, 4, 5, 6, 7, 8});
            if (num::ParseInt(Cell(1)) || IsGroupName(Cell(1))) {
                Store(1);
                return true;
            }
            return Failed(BadGroup, 1);
        case 204:
            Store(7);
            return Continuation(BadMaterial, Material) && Numbers(1, 2);
        case 205:
            return IntegerIn(1, 0, 2, BadNumber) && IntegerIn(2, 0, 0, BadNumber);
        case 206:
            return IntegerIn(1, 0, 6, BadNumber) && IntegerIn(2, 1, 2, BadNumber);
        case 301:
        case 302:
        case 304:
        case 306:
        case 308:
            StoreAll({3, 4, 5});
            return Scheme() && Number(2) && OptionalNumber(4);
        case 303:
            StoreAll({6, 7, 8});
            return Scheme() && Number(2) && Number(4) && Point(3) && Point(5) && OptionalNumber(7);
        case 305:
            StoreAll({6, 7});
            return Scheme() && Number(2) && Number(4) && Point(3) && Point(5) && OptionalNumber(6);
        case 307:
            return true;
        case 309:
            Store(2);
            return Scheme();
        case 310:
            return TimeFunction();
        case 311:
            Store(6);
            return Scheme() && IntegerIn(2, 1, INT32_MAX, BadValue) && Numbers(3, 5);
        case 312:
            if (!Scheme()) return false;
            Store(2);
            return Numbers(3, 10);
        case 313:
            return Scheme() && Numbers(2, 8);
        case 401:
            StoreAll({1, 2, 3, 4, 5, 6});
            return true;
        case 402:
        case 404:
            if (!Numbers(1, 3)) return false;
            Store(4);
            return true;
        case 403:
            if (!Numbers(1, 3)) return false;
            Store(4);
            if (num::ParseComma(Cell(5)) || AnyEntryNamed(Cell(5))) {
                Store(5);
                return true;
            }
            return Failed(BadNumber, 5);
        case 405:
            return IntegerIn(1, 1, 3, BadNumber) && IntegerIn(2, 1, 1, BadNumber);
        case 501:
            return Nonlinear();
        case 503:
            if (!Blank(Cell(1)) && !IsGroupName(Cell(1))) return Failed(BadGroup, 1);
            Store(1);
            return Number(2);
        case 505:
            return IntegerIn(1, INT64_MIN, INT64_MAX, BadScheme);
        case 506:
        case 507: {
            for (int c = 1; c <= 9; ++c)
                if (!NumberOrZero(c)) return false;
            return Continuation(BadCharacteristic, kind_ == 6 ? Kind56 : Kind57);
        }
        case 502:
        case 504:
        case 508:
            return true;
        default:
            return true; // not a kind: only the name and cell 9
        }
    }

    bool Section() {
        Store(7);
        if (!Continuation(BadMaterial, Material)) return false;
        for (int c : {1, 2, 4, 5, 6})
            if (!Number(c)) return false;
        if (!NotNegative({1, 4, 5, 6})) return false;
        // The direction node: blank or 0 is none; otherwise a point object.
        const QString& t = Cell(3);
        if (Blank(t)) {
            StoreText(3, QStringLiteral("0"));
            return true;
        }
        const auto v = num::ParseInt(t);
        if (!v) return Failed(BadValue, 3);
        if (*v == 0) {
            StoreText(3, QStringLiteral("0"));
            return true;
        }
        if (*v < 1 || *v > store_.Header.N) return Failed(OutOfRange, 3);
        if (!IsPoint(*v)) return Failed(NotAPoint, 3);
        Store(3);
        return true;
    }

    bool TimeFunction() {
        Store(5);
        if (!IntegerIn(3, 1, INT32_MAX, BadDataCount) || !Scheme() || !Number(4, BadScheme)) return false;
        if (rawPath_.size() < 2) return Failed(NoDataFile, 2);
        // A path the model file cannot hold as it is would name another file
        // once saved and read back.
        if (rawPath_.size() > RegisterCellLength || StoredForm(rawPath_) != rawPath_) {
            Fail(0, 2);
            out_.PathRefused = true;
            return false;
        }
        if (!TimeFunctionHasPairs(rawPath_, int(*num::ParseInt(Cell(3))))) return Failed(BadDataFile, 2);
        Store(2);
        return true;
    }

    bool Nonlinear() {
        // The words of the cells' pick lists, which the module reads by their place.
        static const QStringList directions = PickListItems(PickListId::YieldDirection, 0);
        static const QStringList criteria = PickListItems(PickListId::YieldCriterion, 0);
        if (!directions.contains(Cell(1))) return Failed(BadName, 1);
        Store(1);
        if (!criteria.contains(Cell(2))) return Failed(BadName, 2);
        Store(2);
        if (num::ParseComma(Cell(3)) || OtherEntryNamed(Cell(3), Characteristic))
            Store(3);
        else
            return Failed(BadCharacteristic, 3);
        for (int c = 4; c <= 10; ++c)
            if (!NumberOrZero(c)) return false;
        return true;
    }

    const ModelStore& store_;
    int entry_, group_, kind_;
    std::array<QString, RegisterCells> row_;
    QString rawPath_;
    AcceptanceOutcome out_;
};

} // namespace

QString StoredForm(const QString& text) {
    return cp1250::Decode(cp1250::Encode(text)).left(RegisterCellLength);
}

AcceptanceOutcome CheckEntry(const ModelStore& store, int entry, int group, int kind,
                             const std::array<QString, RegisterCells>& row) {
    if (entry < 1 || entry > store.Register.Count) {
        AcceptanceOutcome none;
        return none;
    }
    Acceptance a(store, entry, group, kind, row);
    return a.Run(row[2]);
}

void StoreAcceptedEntry(ModelStore& store, int entry, int group, int kind, const AcceptanceOutcome& outcome) {
    if (!outcome.Ok || entry < 1 || entry > store.Register.Count) return;
    RegisterEntry& e = store.Register.Entry(entry);
    e.Cells = outcome.Cells;
    e.Group = uint8_t(group);
    e.Kind = uint8_t(kind);
}

QString TimeFunctionPathMessage(int language) {
    if (language == 1)
        return QStringLiteral("The path of the time-function file is too long or holds characters that "
                              "the model file cannot store. Move the file to a shorter plain path.");
    return QStringLiteral("Ścieżka zbioru z funkcją czasu jest za długa lub zawiera znaki, których nie "
                          "można zapisać w pliku modelu. Przenieś zbiór do krótszej, prostej ścieżki.");
}

bool TimeFunctionHasPairs(const QString& path, int count) {
    // A regular file only, read a bounded line at a time: the path may name
    // a pipe (which would hold the window) or a device (which would feed it
    // without end) in a folder others write.
    platform::InputFile file;
    if (file.Open(path) != platform::FileFault::None) return false;
    platform::TextLines lines(file, 4096);
    QByteArray line;
    int pairs = 0;
    while (pairs < count && lines.Next(line)) {
        const QStringList parts =
            QString::fromUtf8(line).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (parts.isEmpty()) continue;
        if (parts.size() < 2 || !num::ParsePoint(parts[0]) || !num::ParsePoint(parts[1])) return false;
        ++pairs;
    }
    return pairs >= count;
}

} // namespace kelta
