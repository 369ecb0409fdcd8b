#include "editor/copy_attributes.h"

#include <utility>

#include "core/model_file.h"
#include "core/model_store.h"

namespace kelta {

namespace {

bool IsObject(const ModelStore& s, int n) {
    return n >= 1 && n <= s.Header.N && s.HasObjectRecord(n);
}

// The register entries of a set that a copy moves, as a set of bits.
template <class Pred> SetofByte EntriesOf(const ModelStore& s, const SetofByte& set, Pred take) {
    SetofByte out;
    for (int n = 1; n <= RegisterSize; ++n)
        if (set.Contains(n - 1) && take(s.Register.Entry(n))) out.Include(n - 1);
    return out;
}

bool MaterialOrSection(const RegisterEntry& e) {
    return e.Group == 1 || (e.Group == 2 && (e.Kind == 1 || e.Kind == 2));
}

} // namespace

bool StartCopyFrom(ModelStore& s, int anchor) {
    for (int i = 1; i <= s.Header.N && s.HasObjectRecord(i); ++i)
        s.Obj(i).Selected = 0;
    if (!IsObject(s, anchor)) return false;
    s.Obj(anchor).Selected = 1;
    return true;
}

void CopyAttributes(ModelStore& s, int source, int target, CopyWhat what, int scheme) {
    if (!IsObject(s, source) || !IsObject(s, target)) return;
    const ModelObject& from = std::as_const(s).Obj(source);
    ModelObject& to = s.Obj(target);
    switch (what) {
    case CopyWhat::MaterialAndParameters: {
        // The mesh takes the first material attached: the target's own go,
        // so that it ends as the source is.
        to.Registers = to.Registers - EntriesOf(s, to.Registers, MaterialOrSection);
        to.Registers.Unite(EntriesOf(s, from.Registers, MaterialOrSection));
        to.ElementType = from.ElementType;
        to.Section = from.Section;
        to.Material = from.Material;
        break;
    }
    case CopyWhat::Loads:
        to.Registers.Unite(EntriesOf(s, from.Registers, [&](const RegisterEntry& e) {
            if (e.Group != 3) return false;
            const std::optional<int> n = SchemeNumber(e);
            return n && *n == scheme;
        }));
        break;
    case CopyWhat::Supports:
        to.Registers.Unite(EntriesOf(s, from.Registers, [](const RegisterEntry& e) { return e.Group == 4; }));
        break;
    }
    if (to.Kind == KindLine) {
        if (to.Divisions == 0) to.Divisions = 1;
        const int t = to.ElementType;
        if (t == 1 || t == 18 || t == 19 || t == 21) to.Divisions = 1;
    }
}

CopyClick KopiujZClick(ModelStore& s, int& anchor, int picked, bool shift, CopyWhat what, int scheme) {
    if (picked <= 0 || !IsObject(s, picked)) return CopyClick::Left;
    const int kind = IsObject(s, anchor) ? std::as_const(s).Obj(anchor).Kind : -1;
    if (std::as_const(s).Obj(picked).Kind != kind) return CopyClick::Ignored;
    if (shift) {
        s.Obj(picked).Selected = 1;
        anchor = picked;
        return CopyClick::Added;
    }
    for (int t = 1; t <= s.Header.N && s.HasObjectRecord(t); ++t) {
        const ModelObject& o = std::as_const(s).Obj(t);
        if (t != picked && o.Selected == 1 && o.Kind == kind) CopyAttributes(s, picked, t, what, scheme);
    }
    return CopyClick::Copied;
}

std::array<QString, 4> CopyFromHints(int language) {
    if (language == 1)
        return {QStringLiteral("You are in COPY_FROM mode..."),
                QStringLiteral("It means, that you can copy the object parameters from another object, defined yet."),
                QStringLiteral("If you want check more objects, you must hold SHIFT key and next you must click on "
                               "center of objects, finally you release SHIFT key and click on copied object. "),
                QStringLiteral("You need click only on center of such another object.")};
    return {QStringLiteral("Jesteś w trybie KOPIUJ_Z..."),
            QStringLiteral("Oznacza to, że możesz skopiować parametry obiektu z innego obiektu, już zdefiniowanego."),
            QStringLiteral("Jeżeli chcesz to zrobić dla większej liczby obiektów to przytrzymaj klawisz SHIFT i "
                           "zaznaczaj, potem puść SHIFT i kliknij obiekt kopiowany."),
            QStringLiteral("Wystarczy najechać i kliknąć na obiekt, z którego chcesz kopiować.")};
}

} // namespace kelta
