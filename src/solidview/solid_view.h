#pragma once
// The solid 3D view as the rest of the program calls it: the "Widok 3D"
// switch, the painter's order of the elements and the drawing of one element
// as a solid body into the model window's bitmap and depth buffer.

#include <functional>

class QPainter;
#include <optional>

#include "core/neighbours.h"
#include "solidview/depth_order.h"
#include "solidview/element_faces.h"
#include "solidview/solid_switch.h"
#include "view/raster.h"

namespace kelta {

class ModelStore;

// What a solid element's drawing reads besides the store and the target.
struct SolidDrawOptions {
    bool ViewCen = false;        // "View CEN": the centre mark of each element's object
    bool MeshButtonDown = false; // "Gen. MES"
};

// Draws element num through the target: the faces coloured by the values
// (shells and solids; one value per corner) or, in the solid view, shaded by
// their angle to the view; the bar's cap at its nearer end when that end is
// an end of its line; the centre mark (through painter when one is open on
// the bitmap). Returns the number of faces built, 0
// when the element is left out (see BuildElementFaces).
int DrawSolidElement(RasterTarget& t, const ModelStore& store, int num, std::span<const float> values,
                     int colourMode, float minimum, float maximum, bool pair, SolidPlainColours plain,
                     const SolidDrawOptions& options, SectionOutlineCache& sections, ElementFaces& scratch,
                     QPainter* painter = nullptr);

// The four corner values of a face: a shell's faces take its first four
// values; face u of a solid element the values of its own corners (qk is
// values[k - 1]), the 4-node solid's triangles with the last corner again.
std::array<float, 4> SolidFaceValues(int family, int corners, int faceCode, std::span<const float> values);

class SolidView : public SolidViewServices {
  public:
    explicit SolidView(ModelStore& store) : store_(store) {}

    // The target of the picture being painted (the model window's bitmap,
    // depth buffer and view) and the painter open on its bitmap; Widok3D
    // draws nothing while there is no target.
    std::function<RasterTarget*()> Raster;
    std::function<QPainter*()> Painter;
    std::function<SolidDrawOptions()> Options;
    SolidSwitchHooks Switch;

    void UstawPrzeslanianie() override;
    // Cleared by a command, the flag takes the two "Widok 3D" buttons up with
    // it: a button never stays down over a picture drawn flat.
    void ReleaseSolidView(ModelStore& store) override;
    void SetSolidViewOn(ModelStore& store, bool on) override;
    void UstawKolejnoscElementow(ModelStore& store) override;
    bool Widok3D(ModelStore& store, int num, std::span<const float> values, int colourMode, float minimum,
                 float maximum, bool pair = false, SolidPlainColours plain = {}) override;

  private:
    ModelStore& store_;
    DepthOrderScratch order_;
    SectionOutlineCache sections_;
    ElementFaces faces_;
};

} // namespace kelta
