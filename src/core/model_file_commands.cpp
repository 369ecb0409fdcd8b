// Saving and opening model files: what the save commands and the reader do
// around the file layout of model_file.cpp.

#include <QFileInfo>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <future>
#include <new>
#include <system_error>

#include "core/language.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "core/undo_history.h"
#include "platform/file_access.h"
#include "platform/memory_status.h"

namespace kelta {

namespace {

constexpr uint8_t LoadGroup = 3, GravityKind = 4, SchemeNameKind = 9;

// The silent mesh for drawing and the depth order of the solid view.
void Regenerate(ModelStore& s, Uses<SolidViewServices, MeshServices> nb) {
    s.DepthOrderRefresh = 1;
    s.Settings.MeshStale = 1;
    nb.Get<MeshServices>().GenerujSiatkeSilent(s);
    nb.Get<SolidViewServices>().UstawKolejnoscElementow(s);
    s.DepthOrderRefresh = 0;
}

// The kind of an object as the repair note counts it: 0 an empty record,
// 1 point, 2 line, 3 multiline, 4 surface, 5 solid.
uint8_t RepairKind(const ModelObject& o) {
    if (o.Kind == KindLine) return o.Len(2) == 1 ? 2 : 3;
    return o.Kind <= KindPoint ? o.Kind : uint8_t(std::min<int>(o.Kind, KindSolid) + 1);
}

// Runs the cleaning after a read and counts what it removed, by kind. (A
// section entry it sets is routine, as after any edit, and not told.)
ReadRepairs CleanAfterRead(ModelStore& store, const OpenServices& services) {
    ReadRepairs repairs;
    if (!services.FullCleaning) return repairs;
    const ModelStore& cs = store;
    const int n = store.Header.N;
    std::vector<uint8_t> kinds(size_t(n) + 1);
    for (int o = 1; o <= n; ++o)
        kinds[size_t(o)] = RepairKind(cs.Obj(o));
    std::vector<int32_t> map;
    services.FullCleaning(store, &map);
    for (int o = 1; o <= n; ++o) {
        const int32_t k = o < int(map.size()) ? map[size_t(o)] : o;
        if (k == 0) ++repairs.Removed[kinds[size_t(o)]];
    }
    return repairs;
}

} // namespace

bool ReadRepairs::Any() const {
    return std::any_of(Removed.begin(), Removed.end(), [](int n) { return n > 0; });
}

QString ReadRepairsMessage(const ReadRepairs& r, const QString& path, int language) {
    if (!r.Any()) return {};
    const bool en = language == 1;
    static const char* const polish[] = {"puste rekordy", "punkty",       "linie",
                                         "multilinie",    "powierzchnie", "bryły"};
    static const char* const english[] = {"empty records", "points",   "lines",
                                          "multilines",    "surfaces", "solids"};
    QStringList parts;
    int removed = 0;
    for (size_t k = 0; k < r.Removed.size(); ++k) {
        if (r.Removed[k] == 0) continue;
        removed += r.Removed[k];
        parts << QStringLiteral("%1: %2").arg(Tr(language, polish[k], english[k])).arg(r.Removed[k]);
    }
    QString text = en ? QStringLiteral("The model read from \"%1\" was repaired.").arg(path)
                      : QStringLiteral("Model odczytany z pliku \"%1\" został poprawiony.").arg(path);
    if (removed > 0)
        text += (en ? QStringLiteral(" Objects removed: %1 (%2).")
                    : QStringLiteral(" Usunięto obiekty: %1 (%2)."))
                    .arg(removed)
                    .arg(parts.join(QStringLiteral(", ")));
    return text + (en ? QStringLiteral(" The file stays as it is until the model is saved.")
                      : QStringLiteral(" Plik pozostaje bez zmian, dopóki model nie zostanie zapisany."));
}

std::optional<int> SchemeNumber(const RegisterEntry& e) {
    constexpr uint8_t SeismicKind = 7;
    if (e.Group != LoadGroup || e.Kind == SeismicKind) return std::nullopt;
    const auto v = num::ParseInt(e.Cells[1]);
    if (!v || *v < 1 || *v > MaxSchemeNumber) return std::nullopt;
    return int(*v);
}

int LargestSchemeNumber(const ModelStore& s) {
    int largest = 0;
    for (int e = 1; e <= s.Register.Count; ++e)
        largest = std::max(largest, SchemeNumber(s.Register.Entry(e)).value_or(0));
    return largest;
}

QStringList SchemeNameList(const ModelStore& s) {
    QStringList list{QStringLiteral("NONE")};
    for (int e = 1; e <= s.Register.Count; ++e) {
        const RegisterEntry& r = s.Register.Entry(e);
        if (r.Group == LoadGroup && r.Kind == SchemeNameKind) list << r.Cells[0];
    }
    return list;
}

QStringList GroupNameList(const ModelStore& s) {
    QStringList list{QStringLiteral("ALL")};
    for (int g = 1; g <= std::min(s.Counters.GroupCount, RegisterSize - 1); ++g)
        list << s.Register.GroupName(g);
    return list;
}

SchemeControls RefreshSchemeTables(ModelStore& s) {
    SchemeControls c;
    // The categories are shown in the current language whatever language
    // the model's register names them in; the register keeps its words, so
    // a model read and saved again is the same file.
    s.Settings.CategoryNames = SchemeCategoryNames(s.Language);
    s.Header.SchemeCount = LargestSchemeNumber(s);
    for (int k = 1; k <= std::min(s.Header.SchemeCount, MaxSchemeNumber); ++k)
        s.Settings.SchemeCategory[size_t(k)] = 0;

    c.SchemeList << QStringLiteral("NONE");
    int firstCategory = 0;
    bool first = true;
    for (int e = 1; e <= s.Register.Count; ++e) {
        const RegisterEntry& r = s.Register.Entry(e);
        if (r.Group != LoadGroup || r.Kind != SchemeNameKind) continue;
        const int scheme = SchemeNumber(r).value_or(0);
        // Read in either language: a model saved in English keeps its
        // categories when it is opened in Polish, and the reverse.
        const uint8_t category = uint8_t(std::max(0, SchemeCategoryOfName(r.Cells[2])));
        if (scheme >= 1 && scheme <= MaxSchemeNumber) {
            s.Settings.SchemeNameTable[size_t(scheme)] = r.Cells[0].left(RegisterCellLength);
            s.Settings.SchemeCategory[size_t(scheme)] = category;
        }
        if (first) firstCategory = category;
        first = false;
        c.SchemeList << r.Cells[0];
    }

    c.SpinMin = 1;
    c.SpinMax = s.Header.SchemeCount;
    c.SpinValue = c.SpinMax < 1 ? 0 : 1;
    for (int e = 1; e <= s.Register.Count && !c.GravityDown; ++e) {
        const RegisterEntry& r = s.Register.Entry(e);
        c.GravityDown = r.Group == LoadGroup && r.Kind == GravityKind && SchemeNumber(r) == c.SpinValue;
    }
    if (s.Header.SchemeCount >= 1 && c.SchemeList.size() > 1) {
        c.SchemeIndex = 1;
        c.CategoryIndex = firstCategory;
    }

    c.GroupList = GroupNameList(s);
    return c;
}

bool WriteBakCopy(const QString& path, const QByteArray& bytes) {
    const QString bak = BakPath(path);
    if (bak == path) return false;
    // Only a new file: the oldest backup is never overwritten, and a failed
    // write leaves no half backup standing in for it. Its permissions are
    // the model's, as a copy's would be, given before it takes its name.
    platform::OutputFile file;
    platform::FileFault fault = file.Open(bak, true);
    if (fault == platform::FileFault::None) {
        file.KeepPermissionsOf(path);
        fault = file.Write(bytes);
    }
    if (fault == platform::FileFault::None) fault = file.Commit();
    return fault == platform::FileFault::None;
}

namespace {

// The ".bak" copy of a file refused before it was read whole.
void BackUpRefusedFile(const QString& path) {
    if (QFileInfo::exists(BakPath(path))) return;
    const int64_t available = platform::AvailableMemoryBytes();
    QByteArray bytes;
    if (platform::ReadWholeFile(path, available >= 0 ? available / 3 : platform::AnySize, bytes) ==
        platform::FileFault::None)
        WriteBakCopy(path, bytes);
}

} // namespace

bool SaveNeedsName(const QString& saveDialogName) {
    return saveDialogName.size() < 2;
}

QString EditionCaption(const QString& path, int language) {
    return (language == 1 ? QStringLiteral("EDITION WINDOW    ") : QStringLiteral("OKNO EDYCJI    ")) + path;
}

SaveResult ZapiszDane(ModelStore& store, const QString& path, Uses<ModelFileControls> nb) {
    SaveResult result;
    const bool en = store.Language == 1;
    auto fail = [&](const QString& why) {
        result.Message =
            en ? QStringLiteral("Cannot save the file \"%1\": %2. The file was not changed.").arg(path, why)
               : QStringLiteral("Nie można zapisać pliku \"%1\": %2. Plik nie został zmieniony.")
                     .arg(path, why);
        return result;
    };
    if (path.size() < 2)
        return fail(en ? QStringLiteral("no file name") : QStringLiteral("brak nazwy pliku"));
    // Written beside the target and put in its place only when complete, so
    // a failed save never destroys the file the user had. The model is saved
    // under the name it is known by, the one in the caption, beside its
    // backup and its results: a link there is replaced by the saved file,
    // never written through (one planted in a shared folder while the model
    // was open could name any file of the user's).
    platform::OutputFile file;
    platform::FileFault fault = file.Open(path);
    if (fault == platform::FileFault::None)
        WriteModelFile(store, [&](const QByteArray& part) {
            fault = file.Write(part);
            return fault == platform::FileFault::None;
        });
    if (fault == platform::FileFault::None) fault = file.Commit();
    if (fault != platform::FileFault::None) return fail(platform::FileFaultText(fault, store.Language));
    MarkModelSaved(store);
    nb.Get<ModelFileControls>().SetSaveButtonDown(false);
    result.Ok = true;
    return result;
}

OpenResult OtworzZbiorKelta(ModelStore& store, const QString& path, ModelFileUses nb,
                            const OpenServices& services) {
    OpenResult result;
    result.Path = path;

    if (path.size() < 2) {
        // Nothing chosen: the model in memory stays and gets its mesh again.
        store.ResultsLoaded = 0;
        Regenerate(store, nb);
        result.MeshRegenerated = true;
        return result;
    }

    auto refuse = [&](const ModelFileProblem& problem) {
        result.Status = OpenStatus::Refused;
        result.Message = ModelFileMessage(problem, path, store.Language);
        return result;
    };
    // Running out of memory while reading is this file's failure, told as
    // such; the model in memory is untouched until the file is read whole.
    const ModelFileProblem noMemory{ModelFileFault::CannotOpen, 0, platform::FileFault::NotEnoughMemory};
    // The bytes go into the buffer of the model file read before.
    QByteArray& data = store.ModelFileBytes;
    try {
        if (const ModelFileProblem problem = ReadModelFileBytes(path, data)) {
            // Refused by its header (a version or a count this program does
            // not read): copied all the same, as every file is before it is
            // read, when it can be read whole as a model could. Not a file
            // that cannot be opened or is too large for the memory, nor one
            // longer than its header allows: that one is refused unread so
            // that a file padded out to many gigabytes is never read, and a
            // copy would read it and write it whole.
            if (problem.Fault != ModelFileFault::CannotOpen && problem.Fault != ModelFileFault::Unaccounted)
                BackUpRefusedFile(path);
            return refuse(problem);
        }
    } catch (const std::bad_alloc&) {
        return refuse(noMemory);
    }

    // The backup is written from the bytes just read, beside the checking of
    // them; it is complete before anything below can touch the model, and it
    // is made for a file that is then refused too.
    std::future<bool> backup;
    try {
        backup = std::async(std::launch::async, WriteBakCopy, std::cref(path), std::cref(data));
    } catch (const std::system_error&) {
        WriteBakCopy(path, data); // no thread to spare: write it here
    }
    auto backupDone = [&] {
        if (backup.valid()) backup.wait();
    };

    // The whole file is checked before the model in memory is touched. It
    // is read into the records of the model before the one open now.
    ModelFileContents contents;
    contents.Objects = store.TakeSpareObjects();
    ModelFileProblem problem;
    try {
        problem = ParseModelFile(data, contents);
    } catch (const std::bad_alloc&) {
        problem = noMemory;
    }
    backupDone();
    if (problem) {
        store.KeepSpareObjects(std::move(contents.Objects));
        return refuse(problem);
    }
    if (contents.CutAnnotation) result.Notice = CutAnnotationMessage(path, store.Language);

    result.Version = contents.Version;
    const bool old = contents.OldLayout();
    if (old) result.Message = OldVersionMessage(store.Language);

    ApplyModelFile(store, std::move(contents));
    store.Settings.MeshView = 0;
    store.Settings.ModelView = 1;
    // The model is shown: "Gen. MES" is up, also when the read follows a run
    // started from the mesh.
    nb.Get<MeshDisplayControls>().SetMeshButtonDown(false);

    // The cleaning may take objects out of a damaged file; the user is told
    // what went before the model is shown.
    const QString repairs = ReadRepairsMessage(CleanAfterRead(store, services), path, store.Language);
    if (!repairs.isEmpty())
        result.Notice += (result.Notice.isEmpty() ? QString() : QStringLiteral("\n")) + repairs;
    nb.Get<GroupWindowControls>().RefillGroupList(store);
    store.Header.ModelReadMark = 1;
    KopiaDanych(store, nb); // the first snapshot: "Cofnij" stays disabled
    store.Settings.ModelLoaded = 1;
    if (services.UnitsChanged) services.UnitsChanged(store);
    MarkModelSaved(store);
    nb.Get<ModelFileControls>().SetSaveButtonDown(false);

    SchemeControls& c = result.Controls;
    c.SpinMax = LargestSchemeNumber(store);
    c.SpinValue = c.SpinMax < 1 ? 0 : 1;
    c.GroupList << QStringLiteral("ALL");
    if (old) {
        // Files of the old layout are read, cleaned and snapshotted only.
        result.Status = OpenStatus::ReadOldVersion;
        return result;
    }

    result.Status = OpenStatus::Read;
    result.Controls = RefreshSchemeTables(store);
    result.ListsFilled = true;
    Regenerate(store, nb);
    result.MeshRegenerated = true;
    return result;
}

} // namespace kelta
