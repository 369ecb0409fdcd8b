#pragma once
// The dimension and label windows and the quick 2D supports window as the
// rest of the program reaches them: created once as child overlays of the
// model window; the entry services of the value window, the floating label,
// the dimensions bar and the quick 2D window forward here.

#include <memory>

#include "core/neighbours.h"
#include "entry/ui/annotation_context.h"

namespace kelta {

class TSupport2D;

class AnnotationWindows {
  public:
    // What it uses of the other windows.
    using Services = Uses<ModelFileControls, SchemeListControls, UndoControls, RegisterWindowLink,
                          PointerState, SolidViewServices, MeshServices, MessagePresenter>;

    AnnotationWindows(ModelStore& store, Services nb, QWidget* host);
    ~AnnotationWindows();

    AnnotationContext Context;
    TForm16* Form16 = nullptr;
    TLabelUnit* LabelUnit = nullptr;
    TUnitWymiary* UnitWymiary = nullptr;
    TSupport2D* Support2D = nullptr;

    // Re-captions the four windows in the current language.
    void Activate();
    // Kasuj2Typ: the annotations of the kinds and those made outside the
    // model view deleted, the floating label hidden.
    void DeleteKinds(const SetofByte& kinds);
    // The bar shown with a caption (the distance mode, the inspections, "Edytuj wpis").
    void ShowBar(const QString& caption);
    // The quick 2D window opened on its object (the popup's command).
    void ShowSupport2D();
};

} // namespace kelta
