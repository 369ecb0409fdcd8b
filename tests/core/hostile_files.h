#pragma once
// A small corpus of hostile model files and paths, written into a folder by a
// few lines of code each: damaged counts, numbers that are not finite,
// references to what is not there, a fan of multilines that would expand
// without end, a file cut inside its last annotation, and paths that are not
// regular files at all.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cmath>
#include <limits>
#include <sys/stat.h>
#include <vector>

#include "core/binary_io.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "model_file_fixture.h"

namespace kelta::testing {

struct HostileFile {
    QString Name;
    QString Path;
    bool ReadWithNotice = false; // read, with one message; all others are refused
    bool SpecialPath = false;    // not a regular file with bytes of its own
};

// Offsets in the golden file of four objects.
constexpr int GoldenObjectCount = 4;
constexpr int GoldenObjects = ModelFileHeaderSize + 256 * RegisterRecordSize;
constexpr int GoldenDescription = GoldenObjects + GoldenObjectCount * ObjectRecordSize;
constexpr int GoldenAnnotations = GoldenDescription + 4 + 8;

// Two points, a line between them and multilines 4..depth+3, each naming the
// multiline (or line) of the level below 25 times: 25 to the power of the
// depth segments at the top.
inline QByteArray FanOfMultilines(int depth) {
    ModelStore s;
    auto add = [&](uint8_t kind) -> ModelObject& {
        ModelObject& o = s.Obj(s.AddObject(kind));
        o.Groups = SetofByte{0};
        return o;
    };
    add(KindPoint).Point = TPoint3D(0, 0, 0);
    add(KindPoint).Point = TPoint3D(1, 0, 0);
    ModelObject& line = add(KindLine);
    line.Ref(1, 1) = 1, line.Ref(1, 2) = 2, line.Len(1) = 2;
    line.Ref(2, 1) = 3, line.Len(2) = 1;
    line.Divisions = 1;
    for (int level = 1; level <= depth; ++level) {
        ModelObject& m = add(KindLine);
        for (int k = 1; k <= ObjectListSize; ++k)
            m.Ref(2, k) = 2 + level;
        m.Len(2) = ObjectListSize;
    }
    return SerializeModel(s);
}

inline QByteArray WithI32(QByteArray b, int at, int32_t v) {
    StoreI32(reinterpret_cast<uint8_t*>(b.data()) + at, v);
    return b;
}

inline QByteArray WithU8(QByteArray b, int at, uint8_t v) {
    b[at] = char(v);
    return b;
}

// A triangle's points, sides and surface, and a solid that names that one
// surface as all four of its faces.
inline QByteArray SolidOfOneFace() {
    ModelStore s;
    auto add = [&](uint8_t kind) -> int {
        const int i = s.AddObject(kind);
        s.Obj(i).Groups = SetofByte{0};
        return i;
    };
    auto list = [&](int i, int l, std::initializer_list<int> refs) {
        int k = 0;
        for (int r : refs)
            s.Obj(i).Ref(l, ++k) = r;
        s.Obj(i).Len(l) = uint8_t(k);
    };
    const int p[3] = {add(KindPoint), add(KindPoint), add(KindPoint)};
    s.Obj(p[1]).Point = TPoint3D(1, 0, 0);
    s.Obj(p[2]).Point = TPoint3D(0, 1, 0);
    int lines[3];
    for (int k = 0; k < 3; ++k) {
        lines[k] = add(KindLine);
        list(lines[k], 1, {p[k], p[(k + 1) % 3]});
        list(lines[k], 2, {lines[k]});
        s.Obj(lines[k]).Divisions = 1;
    }
    const int face = add(KindSurface);
    list(face, 1, {p[0], p[1], p[2]});
    list(face, 2, {lines[0], lines[1], lines[2]});
    const int solid = add(KindSolid);
    list(solid, 1, {p[0], p[1], p[2]});
    list(solid, 3, {face, face, face, face});
    return SerializeModel(s);
}

inline QByteArray WithF32(QByteArray b, int at, float v) {
    StoreF32(reinterpret_cast<uint8_t*>(b.data()) + at, v);
    return b;
}

// Writes the corpus into folder.
inline std::vector<HostileFile> WriteHostileCorpus(const QString& folder) {
    const QByteArray golden = GoldenModelFile();
    const int line = GoldenObjects + ObjectRecordSize, surface = line + ObjectRecordSize;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        QByteArray bytes;
        bool notice = false;
    } files[] = {
        {"fan7.klt", FanOfMultilines(7)},
        {"n-down.klt", WithI32(golden, 12, 2)},
        {"n-up.klt", WithI32(golden, 12, GoldenObjectCount + 1)},
        {"n-zero.klt", WithI32(golden, 12, 0)},
        {"description-down.klt", WithI32(golden, GoldenDescription, 7)},
        {"description-up.klt", WithI32(golden, GoldenDescription, 9)},
        {"nan-coordinate.klt", WithF32(golden, GoldenObjects + 400, nan)},
        {"infinite-precision.klt", WithF32(golden, 80, std::numeric_limits<float>::infinity())},
        {"missing-object.klt", WithI32(golden, line + 4, GoldenObjectCount + 1)},
        // Degenerate objects: a line naming one point twice, a line of one
        // point, a solid whose faces are one surface.
        {"line-one-point-twice.klt", WithI32(golden, line + 4, 1)},
        {"line-of-one-point.klt", WithU8(golden, line + 477, 1)},
        {"solid-one-face.klt", SolidOfOneFace()},
        {"line-names-surface.klt", WithI32(golden, line + 4, 3)},
        {"surface-names-itself.klt", WithI32(golden, surface + 100, 3)},
        // Multiline 4 names multiline 5, which names multiline 4.
        {"circle.klt", WithI32(FanOfMultilines(2), GoldenObjects + 3 * ObjectRecordSize + 100, 5)},
        {"after-the-end.klt", golden + QByteArray(AnnotationRecordSize, '\0') + "x"},
        {"cut-annotation.klt", golden.left(GoldenAnnotations + AnnotationRecordSize + 1), true},
    };
    std::vector<HostileFile> corpus;
    for (const auto& f : files) {
        const QString path = folder + '/' + QString::fromLatin1(f.name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(f.bytes) != f.bytes.size()) return {};
        corpus.push_back({QString::fromLatin1(f.name), path, f.notice});
    }
    const QString pipe = folder + "/pipe.klt", zero = folder + "/zero.klt", dir = folder + "/folder.klt",
                  sparse = folder + "/sparse.klt";
    if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) != 0 || !QFile::link("/dev/zero", zero) ||
        ::mkdir(QFile::encodeName(dir).constData(), 0700) != 0)
        return {};
    {
        // The golden file, then 40 GB of nothing that its counts do not allow.
        QFile out(sparse);
        if (!out.open(QIODevice::WriteOnly) || out.write(golden) != golden.size() ||
            !out.resize(qint64(40) << 30))
            return {};
    }
    for (const QString& p : {pipe, zero, dir, sparse})
        corpus.push_back({p.mid(folder.size() + 1), p, false, true});
    return corpus;
}

} // namespace kelta::testing
