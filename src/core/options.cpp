#include "core/options.h"

#include <utility>

#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "core/undo_history.h"

namespace kelta {

void OptionsSettings::CopyBoxes(bool (&boxes)[6]) const {
    boxes[0] = AppendParameters;
    boxes[1] = AppendLoads;
    boxes[2] = AppendSupports;
    boxes[3] = KeepGroups;
    boxes[4] = MergeOverlapping;
    boxes[5] = ModifyMesh;
}

ValueCheck CheckMergePrecision(const QString& text) {
    const auto v = num::ParseComma(text);
    if (!v) return {NotANumber, std::nullopt};
    if (!(*v > 0)) return {IncorrectValue, std::nullopt};
    return {OptionsOk, v};
}

ValueCheck CheckMaxElementSize(const QString& text, double mergePrecision) {
    const auto v = num::ParseComma(text);
    if (!v) return {NotANumber, std::nullopt};
    // Elements no larger than the merge distance would merge into nothing.
    if (!(*v > 0) || *v <= mergePrecision) return {IncorrectValue, std::nullopt};
    return {OptionsOk, v};
}

OkCheck CheckOnOk(double mergePrecision, double maxElementSize) {
    if (mergePrecision >= maxElementSize) return {IncorrectValue, OptionsField::MaxElementSize};
    if (!(mergePrecision > 0)) return {IncorrectValue, OptionsField::MergePrecision};
    return {};
}

int ApplyMergePrecision(ModelStore& store, const QString& text) {
    if (!store.Settings.ModelLoaded) return OptionsOk;
    const ValueCheck c = CheckMergePrecision(text);
    if (c.Value) store.Settings.SetMergePrecision(float(*c.Value));
    return c.Message;
}

int ApplyMaxElementSize(ModelStore& store, Uses<ObjectWindowFields> nb, const QString& text) {
    if (!store.Settings.ModelLoaded) return OptionsOk;
    const ValueCheck c = CheckMaxElementSize(text, store.Settings.MergePrecision);
    if (c.Value) {
        store.Settings.MaxElementSize = float(*c.Value);
        nb.Get<ObjectWindowFields>().SetMaxElementSizeEdits(text);
    }
    return c.Message;
}

bool RebuildAll(ModelStore& store, OptionsUses nb, const LineDivisionFn& lineDivision) {
    if (!store.Settings.ModelView) return false;
    if (store.Settings.ModelLoaded && store.Settings.MaxElementSize > 0 && lineDivision) {
        for (int i = 1; i <= store.Header.N; ++i)
            if (std::as_const(store).Obj(i).Kind == KindLine) lineDivision(store, i);
    }
    KopiaDanych(store, nb);
    nb.Get<LabelSwitches>().ShowDivisionMarks();
    nb.Get<ModelViewControls>().Repaint();
    return true;
}

SolverPageLayout SolverLayout(const OptionsSettings& o) {
    SolverPageLayout l;
    const bool iterative = o.Solving == 1;
    l.DirectMethod = !iterative;
    l.IterativePanel = iterative;
    l.BlockLists = !iterative && o.DirectMethod == 1;
    return l;
}

QStringList BlockGroupChoices(const ModelStore& store) {
    QStringList names;
    const int count = std::min(store.Counters.GroupCount, RegisterSize - 1);
    for (int g = 1; g <= count; ++g)
        names << store.Register.GroupName(g);
    return names;
}

QString BlockLine(int group, const QString& name) {
    return QString::number(group) + QStringLiteral(" :") + name;
}

} // namespace kelta
