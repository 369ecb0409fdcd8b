#pragma once
// What the side panel and the value-labels window show for the item under
// the pointer: a model object, a mesh node, a mesh element (its forces,
// stresses or resultants by family) or a result-point label, and the distance
// tip of the distance mode. Pure texts: the pointer handlers put them on
// screen, and the inspection windows take them from here as well.

#include <QString>
#include <array>
#include <optional>

#include "core/point3d.h"

namespace kelta {

class ModelStore;
struct ResultViewState;
struct DerivedUnitLabels;

// The switches the read-outs depend on.
struct ReadoutSettings {
    uint8_t Language = 0;
    int Digits = 3;                  // "Precyzja liczb": decimals of coordinates and lengths
    double Threshold = 0.000001;     // "Podaj jako zero wyników"
    int SamplingPoint = 0;           // "Siły wewnętrzne w węźle": 0 the centre, 1..8 a point
    int Face = 0;                    // "Pokaż naprężenia na powierzchni": 0 middle, 1 bottom, 2 top
    bool ElementDisplacements = false; // "Przemieszczenia elementowe"
    bool GlobalAxes = false;         // the element palette's "Coor" down
    bool Stresses = true;            // its "s" down (up: strains)
    bool GeneralUnits = false;       // "Jednostki ogólne - Metoda Przemieszczeń"
    QString Force = QStringLiteral("kN");
    QString Length = QStringLiteral("m ");
    QString Stress = QStringLiteral("kPa");
};

// The settings as the store, the results view and the units window hold them.
ReadoutSettings CurrentReadoutSettings(const ModelStore& store, const ResultViewState* results,
                                       const DerivedUnitLabels& units);

// Texts of the side panel labels Label1 .. Label30 that a read-out sets (an
// empty text empties its label; a label without a value is left alone).
struct PanelTexts {
    std::array<std::optional<QString>, 31> Labels; // [n]: Label n
    void Set(int n, const QString& text) { Labels[size_t(n)] = text; }
    QString At(int n) const { return Labels[size_t(n)].value_or(QString()); }
    bool Has(int n) const { return Labels[size_t(n)].has_value(); }
};

// The lines a read-out prepares for the value-labels window.
struct ValueTipTexts {
    bool Prepared = false;         // false: the window keeps what it holds
    std::optional<QString> Title;  // "Odległość" / "Distance"
    std::array<QString, 6> Lines;  // value lines 1..6
    int LineCount = 0;             // TipLineCount
};

struct Readout {
    PanelTexts Panel;
    ValueTipTexts Tip;
};

// A coordinate, length or distance: 6 significant digits with the options'
// decimals and the decimal comma.
QString FixedText(double v, int digits);
// A result value: at most 6 significant digits, trailing zeros dropped, the
// exponent form below 0,00001 and from 1000000 on.
QString GeneralText(double v);

// The side panel labels the read-outs fill and the pointer empties over
// empty space: Label7 .. Label14, Label20 .. Label25 and Label30.
constexpr std::array<int, 15> ReadoutLabels{7, 8, 9, 10, 11, 12, 13, 14, 20, 21, 22, 23, 24, 25, 30};

// Model object n: its kind word, number and centre (through the zero
// threshold).
Readout ObjectReadout(const ModelStore& store, int n, const ReadoutSettings& s);
// Mesh node n: its number, coordinates, result family and the six values of
// its shown result vector; Label21..Label25 emptied.
Readout NodeReadout(const ModelStore& store, int n, int family, const ReadoutSettings& s);
// Mesh element e: "Element" with its sampling suffix, its number, its centre
// and the values of its family; the value tip as far as the family
// prepares one. Never reads past the element's result block.
Readout ElementReadout(const ModelStore& store, int e, const ReadoutSettings& s);
// The text of a result-point label: the absolute value with the unit of the
// element component shown.
QString ResultLabelText(float value, int component, const ReadoutSettings& s);

// The distance tip between two points: title and the four lines L, Lx, Ly,
// Lz of v = B - A, with the length unit.
ValueTipTexts DistanceTip(const TPoint3D& v, const ReadoutSettings& s);
// The deformed offset of a node (its shown translations) and the mean over an
// element's corners (its own point displacements or its corner nodes'),
// used by the distance tips when a node component is chosen.
TPoint3D NodeTranslation(const ModelStore& store, int n);
TPoint3D ElementMeanTranslation(const ModelStore& store, int e, bool elementDisplacements);

} // namespace kelta
