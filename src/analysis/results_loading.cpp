/*
 * Takes a results file from its path to the results on screen. The extension decides the way: a
 * hook reads the model beside the file, a text file is converted to a binary one or a binary one
 * is read, and the outcome is gathered in a LoadedResults before the open results file is
 * exchanged and the outcome applied to the store. Questions, messages and view changes go through
 * hooks, in an order that matters. Two readers stand apart: one takes the run numbers at a file's
 * head to tell runs apart, the other picks a column of the spectrum table.
 */
#include "analysis/results_loading.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <cmath>
#include <cstring>

#include "analysis/binary_results.h"
#include "analysis/results_record.h"
#include "analysis/text_results.h"
#include "core/binary_io.h"
#include "core/file_names.h"
#include "core/model_store.h"
#include "platform/file_access.h"

namespace kelta {

namespace {

struct RoadText {
    const char* Key;
    const char* Pl;
    const char* En;
};

const RoadText Texts[] = {
    {"loading", "Ładowanie wyników.   Proszę czekać...", "Loading of results. Please wait..."},
    {"noModel", "Brak zbioru danych: %1. Czy kontynuować?", "Data file missing: %1. Continue?"},
    {"message12", "Błędy w zbiorze wyników - nieprawidłowe obliczenia !!!",
     "Errors in output file - incorrect calculations !!!"},
    {"binaryUnreadable", "Zbiór binarny jest nieczytelny - wczytaj zbiór .WYN",
     "Binary file is unreadable - read .WYN file"},
    {"textUnreadable", "Zbiór wynikowy jest nieczytelny - wykonaj ponowne, prawidłowe obliczenia",
     "Output file is unreadable - make follow, correct analysis"},
    {"notResults", "To nie jest zbiór wyników: %1", "Not a results file: %1"},
    {"otherRun", "Zbiór %1 zawiera wyniki innych obliczeń niż pokazane: widma nie można z niego odczytać.",
     "The file %1 holds the results of another run than the one shown: the spectrum cannot be read from it."},
};

// Hooks are optional: calling an empty std::function throws, so an unset one is passed over here.
void Call(const std::function<void(const QString&)>& f, const QString& s) {
    if (f) f(s);
}

} // namespace

// Language 1 gives English, any other value Polish. An unknown key gives an empty string without
// an error, so a mistyped key would show as a blank message.
QString ResultsRoadText(const char* key, int language) {
    for (const RoadText& t : Texts)
        if (std::strcmp(t.Key, key) == 0) return QString::fromUtf8(language == 1 ? t.En : t.Pl);
    return {};
}

ResultsFileKind KindOfResultsFile(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toUpper();
    if (suffix == QLatin1String("WYN")) return ResultsFileKind::Text;
    if (suffix == QLatin1String("BIT")) return ResultsFileKind::Binary;
    return ResultsFileKind::Other;
}

// The fault is cleared first, so an empty result with fault None means a wrong extension, for
// which the disk is not touched, or a head that is short or damaged.
std::optional<ResultsRunHead> ReadResultsRunHead(const QString& path, platform::FileFault* fault) {
    if (fault) *fault = platform::FileFault::None;
    const ResultsFileKind kind = KindOfResultsFile(path);
    if (kind == ResultsFileKind::Other) return std::nullopt;
    // A regular file only: the results' folder may be shared, and a pipe
    // put under the name while a question is open would hold the window in
    // the opening.
    platform::InputFile f;
    if (const platform::FileFault opened = f.Open(path); opened != platform::FileFault::None) {
        if (fault) *fault = opened;
        return std::nullopt;
    }
    // A ".BIT"'s run integers and reals are its first 92 bytes; a ".WYN"'s
    // head is 51 short lines, which a few kilobytes hold.
    constexpr qsizetype BinaryHead = 64 + 28;
    QByteArray head(kind == ResultsFileKind::Binary ? BinaryHead : 64 * 1024, '\0');
    const int64_t got = f.Read(head.data(), head.size());
    if (got < 0) {
        if (fault) *fault = platform::FileFault::ReadFailed;
        return std::nullopt;
    }
    // Cuts off the zero filling of the buffer beyond what was read: the text parser must not see
    // it, and the length check for a binary head relies on the true size.
    head.truncate(qsizetype(got));
    ResultsRunHead run;
    if (kind == ResultsFileKind::Binary) {
        if (head.size() != BinaryHead) return std::nullopt;
        const auto* bytes = reinterpret_cast<const uint8_t*>(head.constData());
        // The 16 integers take bytes 0 to 63 and the 7 reals start at 64; the last real, k = 6,
        // ends at byte 91, exactly the length checked above.
        for (size_t k = 0; k < run.Integers.size(); ++k)
            run.Integers[k] = LoadI32(bytes + 4 * k);
        for (size_t k = 0; k < run.Reals.size(); ++k)
            run.Reals[k] = LoadF32(bytes + 64 + 4 * k);
        return run;
    }
    try {
        TextResultsReader reader(head.constData(), size_t(head.size()));
        const TextResultsHead& h = reader.ReadRunHead();
        run.Integers = h.RunIntegers;
        run.Reals = h.RunReals;
        return run;
    } catch (const TextResultsError&) {
        return std::nullopt;
    }
}

std::optional<std::array<int32_t, 16>> ResultsRunIntegers(const QString& path, platform::FileFault* fault) {
    const auto head = ReadResultsRunHead(path, fault);
    if (!head) return std::nullopt;
    return head->Integers;
}

QString OtherRunText(const QString& textPath, const std::array<int32_t, 16>& shownIntegers,
                     const std::array<float, 7>& shownReals, int language) {
    const auto head = ReadResultsRunHead(textPath);
    // An unreadable text gives the same empty answer as a matching one. The reals are compared
    // exactly, so a difference in the last digit already counts as another run.
    if (!head || (head->Integers == shownIntegers && head->Reals == shownReals)) return {};
    return ResultsRoadText("otherRun", language).arg(textPath);
}

QString WithExtension(const QString& path, const QString& extension) {
    return ReplaceExtension(path, extension);
}

QString ModelBeside(const QString& resultsPath) {
    const QString wanted = ReplaceExtension(resultsPath, QStringLiteral(".KLT"));
    const QString found = FindWithExtensionCase(wanted);
    return found.isEmpty() ? wanted : found;
}

ResultsRoadOutcome GrafikaWynikowPobierz(ModelStore& store, ResultsFile& file, ResultsRoadNames& names,
                                         int bez, const QString& name, const ResultsRoadHooks& hooks) {
    const int lang = store.Language;
    // Without an AskForFile hook, bez 0 ends as a cancelled dialog does.
    QString path = bez == 0 ? (hooks.AskForFile ? hooks.AskForFile() : QString()) : name;
    if (path.isEmpty()) return ResultsRoadOutcome::Cancelled;
    const ResultsFileKind kind = KindOfResultsFile(path);
    if (kind == ResultsFileKind::Other) {
        Call(hooks.Information, ResultsRoadText("notResults", lang).arg(path));
        return ResultsRoadOutcome::NotResults;
    }
    // The steps shared by the refusals after the loading text was shown. That text is taken down
    // first, so that it does not stand behind the error box. The detail goes to the monitor only
    // when there is one.
    auto refuse = [&](const QString& message, const QString& detail) {
        Call(hooks.Status, QString());
        if (!detail.isEmpty()) Call(hooks.Monitor, detail);
        Call(hooks.Error, message);
        if (hooks.BackToModel) hooks.BackToModel();
        // After the model is back: its read clears the status line.
        Call(hooks.Verdict, message);
        return ResultsRoadOutcome::Refused;
    };
    // One of the two names is the path given and the other is derived from it: for "dom.wyn" the
    // binary name becomes "dom.BIT". On the text road LastBinary waits until the conversion has
    // succeeded.
    names.Kind = kind;
    if (kind == ResultsFileKind::Text) {
        names.BinaryName = WithExtension(path, QStringLiteral(".BIT"));
        names.TextPath = path;
        names.LastText = path;
    } else {
        names.BinaryName = path;
        names.TextPath = WithExtension(path, QStringLiteral(".WYN"));
        names.LastBinary = path;
    }
    // The model that belongs to the results is read first.
    names.ModelPath = ModelBeside(path);
    // A model file that is missing and one that cannot be read lead to the same question. Without
    // a hook to answer it, the load is cancelled.
    const bool modelRead =
        QFileInfo::exists(names.ModelPath) && hooks.ReadModel && hooks.ReadModel(names.ModelPath);
    if (!modelRead && !(hooks.ContinueWithoutModel && hooks.ContinueWithoutModel(names.ModelPath)))
        return ResultsRoadOutcome::Cancelled;
    // Asks the store again instead of using lang, which was taken before ReadModel ran and may no
    // longer be the store's language.
    Call(hooks.Status, ResultsRoadText("loading", store.Language));

    LoadedResults loaded;
    ResultsProblem problem;
    if (kind == ResultsFileKind::Text) {
        if (!KonwertujWynDoBit(path, names.BinaryName, store, loaded, problem)) {
            const int l = store.Language;
            // Damaged text gets the general message in the box, with the path and the details in
            // the monitor. Other problems are told in the box in their own words.
            if (problem.What == ResultsProblem::DamagedText)
                return refuse(ResultsRoadText("message12", l), path + QStringLiteral(": ") + problem.Text(l));
            return refuse(problem.Text(l), QString());
        }
        names.LastBinary = names.BinaryName;
        // The results now on disk are those of the model's last run.
        RecordResultsWritten(names.ModelPath);
    } else {
        if (!ReadBinaryResults(path, loaded, problem)) {
            const int l = store.Language;
            return refuse(ResultsRoadText("binaryUnreadable", l), problem.Text(l));
        }
        store.SetWorkingFolder(QFileInfo(names.TextPath).absolutePath());
        names.WorkingFolder = store.WorkingFolder;
    }
    // The new file must open before anything of the store changes.
    const ResultsFileInfo info = loaded.Info;
    ResultsFile fresh;
    QString reason;
    // A trial with a separate object: the results file open until now is closed only once the new
    // one is known to open, so a refusal here leaves it as it was.
    if (!fresh.Open(info, reason))
        return refuse(ResultsRoadText("binaryUnreadable", store.Language),
                      info.Path + QStringLiteral(": ") + reason);
    fresh.Close();
    file.Close();
    ApplyLoadedResults(store, std::move(loaded));
    file.Open(info, reason);
    // In a 2D model the supports were computed as springs: their entries stay
    // in the register but are not drawn while results are shown.
    store.SupportEntriesHidden = store.Units.Model3D == 0 ? 1 : 0;
    Call(hooks.Status, QString());
    if (hooks.ShowResultsView) hooks.ShowResultsView();
    return ResultsRoadOutcome::Loaded;
}

std::vector<QPointF> SpektrumPokazGrafike(const QString& textPath, const std::array<float, 7>& r, int Num) {
    // Offsets from the period, which is field 1 of a row. Num 5 gives offset 9 and so field 10;
    // Num 7 gives field 12, the last of the 13 fields a row must have.
    static const int Position[7] = {1, 3, 5, 7, 9, 10, 11};
    std::vector<QPointF> points;
    if (Num < 1 || Num > 7) return points;
    long long n = -1; // no limit but the rows found
    if (r[2] > 0) {
        // Rounding absorbs the error of the float step: from 0.1 to 1 by 0.1 the quotient falls
        // just under 9, is rounded to 9 and gives 10 rows, where cutting it off would lose one. A
        // result that is negative, not finite or too large leaves the number of rows unlimited.
        const double rows = std::round((double(r[1]) - r[0]) / r[2]) + 1;
        if (std::isfinite(rows) && rows >= 0 && rows < 1e9) n = (long long)rows;
    }
    // A regular file only, a bounded line at a time: the results' folder may
    // be shared, and a pipe or a device under the name would hold the
    // window or feed it without end.
    platform::InputFile f;
    bool open = false;
    // An open that fails is tried up to five times, with the calling thread asleep for 100 ms
    // after each failure, half a second at most. Something that is not a regular file ends the
    // attempts at once.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const platform::FileFault fault = f.Open(textPath);
        if ((open = fault == platform::FileFault::None) || fault == platform::FileFault::NotRegularFile)
            break;
        QThread::msleep(100);
    }
    if (!open) return points;
    platform::TextLines lines(f, 4096);
    QByteArray line;
    bool found = false;
    // The heading must stand at the very start of its line; the first such line in the file is
    // taken.
    while (!found && lines.Next(line))
        found = line.startsWith("Lp OKRES");
    if (!found) return points;
    for (int i = 0; i < 3; ++i) // the column heads
        lines.Next(line);
    // The table has no end mark: the first line with fewer than 13 fields, such as a blank one, or
    // with an unreadable number ends it, and the points gathered so far are kept. Runs of blanks
    // are reduced to one before splitting, so that they make no empty fields.
    while ((n < 0 || (long long)points.size() < n) && lines.Next(line)) {
        const QList<QByteArray> t = line.simplified().split(' ');
        if (t.size() < 13) break;
        bool okX = false, okY = false;
        const double x = t[1].toDouble(&okX);
        const double y = t[1 + Position[Num - 1]].toDouble(&okY);
        if (!okX || !okY) break;
        points.emplace_back(x, y);
    }
    return points;
}

} // namespace kelta
