// Rewriting the open binary results file with appended schemes or changed
// element records.
#include <algorithm>

#include "analysis/binary_results.h"
#include "analysis/binary_results_format.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "platform/file_access.h"

namespace kelta {

using namespace bitfile;

namespace {

const MeshRecord* StoreRecord(const void* src, int i) {
    const auto& s = *static_cast<const ModelStore*>(src);
    return s.HasMeshRecord(i) ? &s.Mesh(i) : nullptr;
}

// The node values (loads when `loads`) the store shows, as a set of
// `entries` records, written `count` times from pos on. Returns the
// position after them.
int64_t WriteShownSets(const ModelStore& store, bool loads, int64_t entries, int count, int64_t pos,
                       PositionedOut& w) {
    std::vector<uint8_t> set(size_t(entries * NodeValueRecordSize), 0);
    for (int64_t i = 1; i <= entries; ++i)
        if (store.HasMeshRecord(int(i))) {
            const MeshRecord& r = store.Mesh(int(i));
            PutRecord6(&set[size_t((i - 1) * NodeValueRecordSize)],
                       loads ? r.ShownLoads.data() : r.ShownResults.data());
        }
    for (int k = 0; k < count; ++k) {
        w.Write(pos, set.data(), set.size());
        pos += int64_t(set.size());
    }
    return pos;
}

// The changed element records: each is read again from the old file (its
// own bytes from oldElement on, then the records waiting beside it) and
// written over its copy at pos, set after set.
bool ChangeElementRecords(const ElementRecordChange& change, const ResultsFileInfo& info, int64_t NE,
                          int64_t oldElement, int64_t ownSize, QFile& src, QFile* pending, int64_t pos,
                          PositionedOut& w) {
    bool ok = true;
    // The changed records are read again from the old file and written
    // over their copies, set after set.
    std::vector<uint8_t> record(ElementResultRecordSize);
    std::array<float, ElementResultRecordSize / 4> values{};
    for (int64_t k = 0; ok && k < info.Sets; ++k)
        for (int e : change.Elements) {
            if (e < 1 || e > NE) continue;
            const int64_t at = int64_t(ElementResultRecordSize) * (k * NE + e - 1);
            // A record lies whole in the file's own bytes or whole among
            // the waiting ones (the own bytes end after a whole set).
            const int64_t from = oldElement + at;
            QFile* in = from < ownSize ? &src : pending;
            const int64_t inAt = from < ownSize ? from : from - ownSize;
            ok = in && in->seek(inAt) &&
                 in->read(reinterpret_cast<char*>(record.data()), ElementResultRecordSize) ==
                     ElementResultRecordSize;
            if (!ok) break;
            DecodeFloats(record.data(), values.data(), values.size());
            change.Change(e, values);
            EncodeFloats(record.data(), values.data(), values.size());
            w.Write(pos + at, record.data(), record.size());
        }
    return ok;
}

// The head of a results file rewritten from the store: its settings,
// counters, header, objects and register with the file's layout.
void WriteAppendedHead(const ModelStore& store, bool objects, int64_t records, ResultsFileInfo& info,
                       PositionedOut& w) {
    SettingsImage settings;
    settings.Settings = store.Settings;
    settings.Settings.ModelLoaded = objects ? 1 : 0;
    settings.SetNames = info.SetNames;
    settings.SetCategories = info.SetCategories;
    MeshCounters c = store.Counters;
    c.NN = info.NN;
    c.NE = info.NE;
    c.NLS = info.LoadSets;
    c.ResultSetCount = info.Sets;
    ModelHeader header = store.Header;
    if (!objects) header.N = 0;
    HeadParts parts = ModelHeadParts(store, objects, info, settings, c, header, store.Register);
    parts.RecordAt = StoreRecord;
    parts.RecordSource = &store;
    parts.Records = records;
    info.RunIntegers[15] = store.Language;
    WriteHead(w, info, parts);
}

} // namespace

bool DopiszSchematDoBin(const ModelStore& store, ResultsFile& file, int appended, ResultsProblem& problem,
                        const ElementRecordChange& change) {
    ResultsFileInfo info = file.Info();
    const QString path = info.Path;
    if (!file.IsOpen()) {
        problem = FileProblem(path, QStringLiteral("brak otwartego zbioru wyników / no open results file"));
        return false;
    }
    // A regular file only: a pipe swapped in for it would hold the window.
    QFile src;
    platform::InputFile checked;
    platform::FileFault fault = checked.Open(path);
    if (fault == platform::FileFault::None) fault = checked.HandTo(src);
    if (fault != platform::FileFault::None) {
        problem = FileProblem(path, platform::FileFaultText(fault, 0) + QStringLiteral(" / ") +
                                        platform::FileFaultText(fault, 1));
        return false;
    }
    // The very file open, read again under its name: a file put in its
    // place since (a link planted there names any file of the user's) is
    // neither copied into the results nor replaced.
    if (!file.IsTheOpenFile(src.handle())) {
        problem = FileProblem(path, QStringLiteral("zbiór zastąpiono innym, gdy był otwarty / the file was "
                                                   "replaced by another while it was open"));
        return false;
    }
    // The records of a scheme being appended wait beside the file, and
    // follow its own bytes.
    QFile* pending = file.Pending();
    const int64_t ownSize = src.size();
    const int64_t oldSize = ownSize + file.PendingBytes();
    const BitOffsets old = info.Offsets;
    // Before an append the new scheme's element records already end the file.
    const int64_t NN = info.NN, NE = info.NE;
    const int64_t records = RecordCount(NN, NE);
    const bool objects = store.Settings.ModelLoaded && store.Header.N > 0;
    const int64_t head = HeadSize(records, objects ? store.Header.N : 0);
    // Written whole beside the file and renamed over it (a link planted at
    // its name is replaced, never written through).
    platform::OutputFile tmp;
    if (fault = tmp.Open(path); fault != platform::FileFault::None) {
        problem = FileProblem(path, fault);
        return false;
    }
    PositionedOut w(tmp);
    std::vector<char> buf(static_cast<size_t>(CopyPiece));
    auto copyFrom = [&](QFile& in, int64_t from, int64_t to, int64_t at) {
        // Inside the system, without the bytes passing through here (the
        // element records are most of the file); what it cannot copy goes
        // through the buffer below. The regions never overlap what the
        // buffered writer holds, and the source's own writes are flushed.
        if (from < to && in.flush() && in.handle() >= 0 && tmp.Handle() >= 0) {
            const int64_t moved = platform::CopyFileRange(in.handle(), from, tmp.Handle(), at, to - from);
            from += moved;
            at += moved;
            if (from >= to) return true;
        }
        if (!in.seek(from)) return false;
        for (int64_t pos = from; pos < to;) {
            const int64_t n = std::min<int64_t>(CopyPiece, to - pos);
            if (in.read(buf.data(), n) != n) return false;
            w.Write(at + (pos - from), buf.data(), size_t(n));
            pos += n;
        }
        return true;
    };
    // Bytes from..to of the file followed by the records waiting.
    auto copy = [&](int64_t from, int64_t to, int64_t at) {
        const int64_t own = std::min(to, ownSize);
        if (from < own && !copyFrom(src, from, own, at)) return false;
        if (to <= ownSize) return true;
        if (!pending) return false;
        const int64_t start = std::max(from, ownSize);
        return copyFrom(*pending, start - ownSize, to - ownSize, at + (start - from));
    };
    BitOffsets& o = info.Offsets;
    o.Acceleration = head;
    const int64_t shift = head - old.Acceleration;
    o.Velocity = old.Velocity + shift;
    o.Displacement = old.Displacement + shift;
    bool ok = copy(old.Acceleration, old.Load, head);
    int64_t pos = head + (old.Load - old.Acceleration);
    appended = std::max(appended, 0);
    if (ok && appended) {
        pos = WriteShownSets(store, false, NN + 2, appended, pos, w);
        info.Sets += appended;
    }
    o.Load = pos;
    ok = ok && copy(old.Load, old.Scheme, pos);
    pos += old.Scheme - old.Load;
    if (ok && appended) {
        pos = WriteShownSets(store, true, NN, appended, pos, w);
        info.LoadSets += appended;
    }
    o.Scheme = pos;
    if (int(info.SetNames.size()) < info.Sets) {
        info.SetNames.resize(size_t(info.Sets), QStringLiteral("  "));
        info.SetCategories.resize(size_t(info.Sets), 0);
    }
    for (int k = 0; k < info.Sets; ++k) {
        uint8_t entry[SchemeEntrySize];
        EncodeSchemeEntry(entry, info.SetCategories[size_t(k)], info.SetNames[size_t(k)]);
        w.Write(pos, entry, SchemeEntrySize);
        pos += SchemeEntrySize;
    }
    o.Element = pos;
    const int64_t elementBytes = info.ElementSetBytes() * info.Sets;
    ok = ok && oldSize - old.Element == elementBytes && copy(old.Element, oldSize, pos);
    if (ok && change.Change && !change.Elements.empty())
        ok = ChangeElementRecords(change, info, NE, old.Element, ownSize, src, pending, pos, w);
    const int64_t end = pos + elementBytes;

    if (ok) WriteAppendedHead(store, objects, records, info, w);
    w.Flush();
    src.close();
    fault = w.Fault();
    if (fault == platform::FileFault::None && !ok) {
        problem = FileProblem(path, QStringLiteral("kopia nie powiodła się / the copy failed"));
        return false;
    }
    if (fault == platform::FileFault::None && tmp.Size() != end) fault = platform::FileFault::WriteFailed;
    // The rename replaces the old file in one step; until then it stays open.
    if (fault == platform::FileFault::None) fault = tmp.Commit();
    if (fault != platform::FileFault::None) {
        problem = FileProblem(path, fault);
        return false;
    }
    QString reason;
    if (!file.Open(info, reason)) {
        problem = FileProblem(path, reason);
        return false;
    }
    return true;
}

} // namespace kelta
