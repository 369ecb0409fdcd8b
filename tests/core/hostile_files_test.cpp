// The hostile corpus against the model file reader: every file is refused
// with a message naming it (or, cut inside its last annotation, read with one
// message saying so), the model in memory stays as it was, and nothing that
// is not a regular file is ever opened for reading or copied.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "core/geometry_division.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/object_references.h"
#include "hostile_files.h"

using namespace kelta;
using kelta::testing::GoldenModelFile;

TEST(HostileFiles, EachIsRefusedWithItsMessageAndTheModelStays) {
    QTemporaryDir dir;
    const auto corpus = kelta::testing::WriteHostileCorpus(dir.path());
    ASSERT_EQ(corpus.size(), 21u);
    Neighbours nb = Neighbours::Defaults();
    ModelStore store;
    auto baseline = [&] {
        ModelFileContents c;
        ASSERT_FALSE(ParseModelFile(GoldenModelFile(), c));
        ApplyModelFile(store, std::move(c));
    };
    baseline();
    const QByteArray before = SerializeModel(store);
    for (const auto& f : corpus) {
        SCOPED_TRACE(f.Name.toStdString());
        for (int language : {0, 1}) {
            store.Language = uint8_t(language);
            const OpenResult r = OtworzZbiorKelta(store, f.Path, nb);
            if (f.ReadWithNotice) {
                ASSERT_EQ(r.Status, OpenStatus::Read) << r.Message.toStdString();
                EXPECT_EQ(r.Notice, CutAnnotationMessage(f.Path, language));
                EXPECT_EQ(store.Annotations.size(), 1u);
                baseline();
                continue;
            }
            EXPECT_EQ(r.Status, OpenStatus::Refused);
            EXPECT_TRUE(r.Message.contains(f.Path)) << r.Message.toStdString();
            EXPECT_TRUE(r.Message.contains(language == 1 ? "The model was not changed"
                                                         : "Model nie został zmieniony"));
            store.Language = 0;
            EXPECT_EQ(SerializeModel(store), before);
        }
        // A path that is not a regular file of its own is never copied.
        if (f.SpecialPath) {
            EXPECT_FALSE(QFileInfo::exists(BakPath(f.Path)));
        }
    }
}

TEST(HostileFiles, RefusalsSayWhat) {
    QTemporaryDir dir;
    const auto corpus = kelta::testing::WriteHostileCorpus(dir.path());
    Neighbours nb = Neighbours::Defaults();
    const struct {
        const char* name;
        const char* says;
    } cases[] = {
        {"fan7.klt", "multiline 8 holds more points than a line can"},
        {"nan-coordinate.klt", "object 1 is damaged"},
        {"infinite-precision.klt", "header"},
        {"line-names-surface.klt", "object 2 refers to"},
        {"surface-names-itself.klt", "object 3 refers to"},
        {"line-one-point-twice.klt", "line 2 does not name two different points"},
        {"line-of-one-point.klt", "line 2 does not name two different points"},
        {"solid-one-face.klt", "solid 8 has one surface as two of its faces"},
        {"circle.klt", "refers to"},
        {"description-up.klt", "description is damaged"},
        {"pipe.klt", "not a regular file"},
        {"zero.klt", "not a regular file"},
        {"folder.klt", "not a regular file"},
        {"sparse.klt", "longer than its contents"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto f = std::find_if(corpus.begin(), corpus.end(), [&](auto& h) { return h.Name == c.name; });
        ASSERT_NE(f, corpus.end());
        ModelStore store;
        store.Language = 1;
        const OpenResult r = OtworzZbiorKelta(store, f->Path, nb);
        EXPECT_TRUE(r.Message.contains(QString::fromUtf8(c.says))) << r.Message.toStdString();
    }
}

TEST(HostileFiles, AFanWithinWhatALineHoldsIsReadAndCentred) {
    // 25^4 segments: within the limit. Every level runs back and forth
    // between the two points an odd number of times, so its half-length
    // point lies half way between them.
    QTemporaryDir dir;
    const QString path = dir.filePath("fan4.klt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kelta::testing::FanOfMultilines(4));
    f.close();
    Neighbours nb = Neighbours::Defaults();
    ModelStore store;
    ASSERT_TRUE(OtworzZbiorKelta(store, path, nb).Ok());
    store.Settings.ModelView = 1;
    SrodkiObjektow(store, nb);
    for (int i = 3; i <= 7; ++i)
        EXPECT_EQ(store.Obj(i).Point, TPoint3D(0.5f, 0, 0)) << i;
    TPoint3R points;
    int dlug = 0;
    Punkty_Wielolinia(store, 7, dlug, false, points);
    EXPECT_EQ(dlug, 390626);
}

TEST(HostileFiles, DeepNestingIsCheckedWithoutRecursion) {
    // Multiline i names multiline i + 1 and the line: 200,000 levels.
    constexpr int Levels = 200000;
    std::vector<std::unique_ptr<ModelObject>> objects;
    auto add = [&](uint8_t kind) -> ModelObject& {
        objects.push_back(std::make_unique<ModelObject>());
        objects.back()->Kind = kind;
        return *objects.back();
    };
    add(KindPoint);
    add(KindPoint);
    ModelObject& line = add(KindLine);
    line.Ref(1, 1) = 1, line.Ref(1, 2) = 2, line.Len(1) = 2;
    for (int level = 0; level < Levels; ++level) {
        ModelObject& m = add(KindLine);
        m.Ref(2, 1) = 3;
        m.Ref(2, 2) = level + 1 < Levels ? 5 + level : 3;
        m.Len(2) = 2;
    }
    EXPECT_FALSE(CheckObjectReferences(objects));
    objects.back()->Ref(2, 2) = 4; // the deepest names the first: a circle
    EXPECT_EQ(CheckObjectReferences(objects).Fault, ReferenceFault::BadReference);
}
