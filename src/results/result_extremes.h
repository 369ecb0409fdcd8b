#pragma once
// The extremes of the shown result over the visible part of the mesh, for
// the loaded scheme or across schemes, the diagram size factor made from
// them, and the two show commands built on them (element and node
// components) with the node titles of the chart record.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace kelta {

class ModelStore;
class ResultsFile;
class NodeAverageBuffers;
struct ResultViewState;
struct TDataWykres;

// What a search found: minimum 1e20 and maximum -1e20 when no visible item
// carries the component; items: a node when positive, minus an element.
struct ExtremesFound {
    float Minimum = 1e20f, Maximum = -1e20f;
    int MinimumItem = 0, MaximumItem = 0;
    // A strictly smaller or larger value replaces an extreme, so the first
    // item met keeps a tie.
    void Take(float v, int item) {
        if (v < Minimum) {
            Minimum = v;
            MinimumItem = item;
        }
        if (v > Maximum) {
            Maximum = v;
            MaximumItem = item;
        }
    }
};

// Each scheme's own element extremes, at scheme number - 1, as a search over
// all schemes meets them (none for a scheme the search skipped).
using SchemeExtremesTable = std::vector<std::optional<ExtremesFound>>;

// The element extremes x into the mesh counters, as the search of the one
// loaded scheme puts them, and as found into the view's state (the legend's).
void TakeElementExtremes(ModelStore& store, ResultViewState& state, ExtremesFound x);

// The extremes of the element component over the loaded scheme's visible
// elements, as the picture shows them.
ExtremesFound ShownElementExtremes(const ModelStore& store, const ResultViewState& state,
                                   NodeAverageBuffers& averages);

// The element range widened to include 0 and the factor 100 / (max - min)
// (0 for a component that is 0 everywhere). Returns the factor.
float ElementRangeAndFactor(float& minimum, float& maximum);
// The node range: equal non-zero extremes are widened to include 0.
void WidenNodeRange(float& minimum, float& maximum);

// MaxMinSilyWewPrzemRysuj(Wszystkie, Num): the extremes of the node or the
// element component into the mesh counters. Over all schemes when
// Wszystkie, or over the chooser's checked schemes when "Wykres
// wielokrotny" is checked; scheme Num is then loaded again. file may be null
// (no results file: one scheme only). Always true. perScheme, when given,
// receives each element scheme's own extremes of a search over all schemes
// (an animation by schemes draws each frame with them).
bool MaxMinSilyWewPrzemRysuj(ModelStore& store, ResultViewState& state, ResultsFile* file,
                             NodeAverageBuffers& averages, bool Wszystkie, int Num,
                             SchemeExtremesTable* perScheme = nullptr);

// The node averaging of element component c over the visible elements that
// carry it in their global set (bar ends after the first with their true
// sign, shells from the chosen surface).
void AverageElementComponent(const ModelStore& store, NodeAverageBuffers& averages, int c);

// The model window's part of the show commands.
struct ShowCommandHooks {
    std::function<void()> HideHint;          // TFiszka
    std::function<void()> ShowMesh;          // "Gen. MES" down, mesh flag on, model view off
    std::function<void()> ReleaseSolidView;  // "Widok 3D" up (when a map is shown)
    std::function<void()> SrodkiElementow;
    std::function<void()> Repaint;
    std::function<void(bool)> EnableSectionTools; // "Zgrubny", "Przekrój", "Powierzchniowy", "Po prostej"
    std::function<void()> ForceMode;         // UstawTryb(Force)
    std::function<void()> ShowSchemeChooser; // TObwiednia with its OK tag 10
    std::function<bool()> MeshButtonDown;
    std::function<void()> ClickMeshButton;
    QString LengthUnit = QStringLiteral("m");
};

// SilyWewRysuj: shows the element component held in the view state.
void SilyWewRysuj(ModelStore& store, ResultViewState& state, ResultsFile* file, NodeAverageBuffers& averages,
                  const ShowCommandHooks& hooks);
// XPrzem: shows the node component held in the view state.
void XPrzem(ModelStore& store, ResultViewState& state, ResultsFile* file, NodeAverageBuffers& averages,
            const ShowCommandHooks& hooks);
// Tytuly_napisow: the chart titles of node results.
void Tytuly_napisow(TDataWykres& chart, int family, int component, int language, const QString& lengthUnit);

} // namespace kelta
