#pragma once
// The result picture of the model window (GrafikaWynikow): for each shown
// scheme it walks the visible mesh elements, places each at its deformed
// position and hands it to the drawing of its family (bars, surfaces,
// solids); then the legend, the loads, the supports and the label overlays.
// It decides every figure and paints nothing itself: everything goes through
// the ResultCanvas. The mesh records are only read, except for the loading
// of the schemes of a multi-scheme picture (the shown scheme is loaded again
// at the end) and the element counters of the objects.

#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "core/point3d.h"
#include "results/result_points.h"
#include "results/value_labels.h"

namespace kelta {

class ModelStore;
class ViewState;
class ResultCanvas;
class SolidViewServices;
struct ResultViewState;
struct DrawingColours;

// The model window's switches and texts that the picture reads.
struct PictureSwitches {
    bool SolidView = false;      // the solid view is on
    bool Widok3D = false;        // "Widok 3D" down: the solid drawing order, bars with their sections
    bool ShowLoads = false;      // "Pokaż obciążenia"
    bool ShowSupports = false;   // "Pokaż podpory"
    bool ViewCen = false;        // "View CEN": elements counted per object in the solid view
    bool ReactionValues = false; // "Wartości"
    bool ViewMode = false;       // "View mode": loads rather than displacement vectors
    bool AnimationRunning = false;
    bool Snapshot = false;       // a picture of the view is being taken ("Zdjęcie")
    bool GeneralUnits = false;   // "Jednostki ogólne - Metoda Przemieszczeń"
    QString ForceUnit = QStringLiteral("kN");
    QString LengthUnit = QStringLiteral("m");
    QRgb LabelFontColour = 0xFF000000u; // the label font's colour
    int LegendTop = 0; // the first free row at the top left (below the scheme toolbar)
};

// The overlays and services of the model window the picture calls; each may
// be left empty.
struct PictureHooks {
    std::function<void()> GlobalAxes;    // RysujOsieGlobalne
    std::function<void(bool busy)> Cursor; // the hourglass during the picture
    std::function<void()> MeshLoads;     // ObciazeniaPokaz(0): loads on the mesh
    std::function<void()> ObjectLoads;   // NumerowanieObciazenALL
    std::function<void()> ObjectSupports; // NumerowanieWarunkowBrzegowych(0, 1, N)
    std::function<void()> MeshSupports;  // WarBrzegPokaz(1, NE)
    std::function<void()> LabelLayers;   // the checked label overlays, in their order
    std::function<void(int kind)> MeshNumbers; // DrawMeshNumbers(1 nodes / 2 elements) when checked
    // ZmianaSchematuSilent(k): loads scheme k into the mesh records.
    std::function<bool(int scheme)> LoadScheme;
    // The columns at the left of the drawing kept for the legend (0: none):
    // the view places the structure in the area beside them.
    std::function<void(int columns)> ReserveLeft;
};

// Each node placed once per scheme: its deformed position, screen point and
// eye distance, read again by every element at the node. Kept between
// pictures only so that its storage is not made afresh each time.
struct NodePlaces {
    struct Place {
        TPoint3D Deformed, Undeformed, Rotation;
        QPoint Pixel;
        float Depth = 0;
    };
    std::vector<Place> Nodes;
    // 0 not placed yet, 1 placed, 2 cannot be drawn; bit 4: depth found.
    std::vector<uint8_t> State;
    void Reset(int nn) {
        Nodes.resize(size_t(nn) + 1);
        State.assign(size_t(nn) + 1, 0);
    }
};

// What the picture keeps between pictures.
struct ResultPictureBuffers {
    ResultPointCache Cache;
    NodeAverageBuffers Averages;
    NodePlaces Places;
    ValueLabels Labels;
    QRect LegendBox; // the legend's box on the last picture, empty without one
    QString LegendTitle; // the title the legend of the last picture wrote
};

struct PictureContext {
    PictureContext(ModelStore& store, const ViewState& view, ResultViewState& state, ResultCanvas& canvas,
                   ResultPictureBuffers& buffers, SolidViewServices& solid);

    ModelStore& Store;
    const ViewState& View;
    ResultViewState& State;
    ResultCanvas& Canvas;
    ResultPictureBuffers& Buffers;
    SolidViewServices& Solid;
    const DrawingColours& Colours;
    PictureSwitches Switches;
    PictureHooks Hooks;

    // While the picture runs: the scheme being drawn, the count of schemes
    // drawn so far (l, 1 for the first) and whether several are drawn.
    int Scheme = 0;
    int SchemeOrdinal = 0;
    bool MultiScheme = false;

    QRgb Colour(int slot) const;
};

constexpr int MaxElementPoints = 8;

// One element as the family drawings receive it; all lists 1-based.
struct ElementFigure {
    int F = 0;        // the mesh element
    int Type = 0;
    int Family = 0;   // 2 bars, 3 surfaces, 4 solids
    int Corners = 0;  // corner count of the type
    int Count = 0;    // node-list length
    // The value array: on entry the node numbers, filled by Podaj_wartosci_sil.
    std::array<float, 81> Values{};
    std::array<int32_t, MaxElementPoints + 1> Nodes{};
    std::array<TPoint3D, MaxElementPoints + 1> Deformed{};
    std::array<TPoint3D, MaxElementPoints + 1> Undeformed{};
    std::array<TPoint3D, MaxElementPoints + 1> Rotations{};
    std::array<QPoint, MaxElementPoints + 1> Screen{};
    // The eye distances of the undeformed corners (the depth of a map face).
    std::array<float, MaxElementPoints + 1> Depths{};
    bool GlobalSet = false;      // the component set is the global one ("Coor" down)
    bool ComponentInSet = false; // the element component is in the set
    int Shade = 0;               // the depth shade p of the solid view
    std::optional<QRgb> Override; // the diagram's colour override
};

// GrafikaWynikow. Nothing is drawn while the shown element count is 0.
void GrafikaWynikow(PictureContext& pc);

// The family drawings, called for every visible element.
void DrawBarElement(PictureContext& pc, ElementFigure& e);

// The element's value array filled for drawing (values[k] for point k).
void FillElementValues(PictureContext& pc, ElementFigure& e);

// fmt: the general form with the options' significant digits; fmt6 with 6.
QString FormatValue(const PictureContext& pc, double v);
QString FormatValue6(const PictureContext& pc, double v);

// s: the diagram size factor (view factor x diagram scale x range factor).
double DiagramFactor(const PictureContext& pc);

// Appends a record of the result point cache for a point of element e.
void AddResultPoint(PictureContext& pc, QPoint at, float value, const ElementFigure& e, int node);

// The line colour of the l-th scheme of a multi-scheme picture: entry
// (l - 1) mod 16 of the 16-colour table.
QRgb SchemeColour(int l);

} // namespace kelta
