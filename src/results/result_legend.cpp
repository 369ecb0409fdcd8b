#include "results/result_legend.h"

#include <QRect>
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/element_types.h"
#include "core/model_store.h"
#include "core/numbers.h"
#include "results/result_extremes.h"
#include "results/result_picture.h"
#include "results/scheme_switch.h"
#include "view/raster.h"
#include "view/result_canvas.h"
#include "view/view_state.h"

namespace kelta {

QString SymbolText(const QString& s) {
    QString out = s;
    for (QChar& ch : out) {
        switch (ch.unicode()) {
        case 's':
            ch = QChar(0x03C3);
            break;
        case 't':
            ch = QChar(0x03C4);
            break;
        case 'e':
            ch = QChar(0x03B5);
            break;
        case 'g':
            ch = QChar(0x03B3);
            break;
        case 'a':
            ch = QChar(0x03B1);
            break;
        case 'b':
            ch = QChar(0x03B2);
            break;
        default:
            break;
        }
    }
    return out;
}

std::optional<QRgb> ValueColour(double v, double min, double max, int mode) {
    return LevelColour(ValueLevel(v, min, max), mode);
}

namespace {

QString Sci(double v) {
    return num::FormatExpComma(v, 3, 2);
}

// Some visible surface element carries sigma x in its global set.
bool SurfaceLineNeeded(const ModelStore& s) {
    const int c = s.Counters.ElementComponent;
    if (c < 7 || c > 9) return false;
    for (int i = 1; i <= s.Counters.NE; ++i) {
        if (!s.HasMeshRecord(i)) continue;
        const MeshRecord& e = s.Mesh(i);
        if (!IsElementType(e.Type) || ElementType(e.Type).Family != 3) continue;
        if ((e.ElementGroups * s.Settings.VisibleGroups).Empty()) continue;
        if (HasGlobalComponent(e.Type, 7)) return true;
    }
    return false;
}

const char* const FaceNames[2][3] = {{"Środkowej", "Dolnej", "Górnej"}, {"Middle", "Bottom", "Top"}};

// The pixel of the MIN or MAX mark of an item: a node moved by the
// deformation, or an element's drawn centre.
std::optional<QPoint> MarkPixel(const PictureContext& pc, int item) {
    if (item == 0) return std::nullopt;
    const ModelStore& s = pc.Store;
    TPoint3D p;
    if (item < 0) {
        if (!s.HasMeshRecord(-item)) return std::nullopt;
        p = s.Mesh(-item).DrawnCentre;
    } else {
        if (!s.HasMeshRecord(item)) return std::nullopt;
        const MeshRecord& n = s.Mesh(item);
        p = n.Coordinates + TPoint3D(n.ShownResults[0], n.ShownResults[1], n.ShownResults[2]) *
                                double(s.Counters.DeformationScale);
    }
    QPoint q;
    if (!pc.View.XYZ(p, q)) return std::nullopt;
    return q;
}

// The MIN or MAX mark: a dot at the pixel and its word up and to the right,
// or, where that would lie over a box already taken (the word of the other
// mark, a value or a load written on the picture, the legend), at the first
// free corner of the dot; with every corner taken, on the first free row
// below the first corner. The box the word took joins those taken. An
// extreme under the legend is hidden with the structure there: no mark.
void Mark(PictureContext& pc, std::optional<QPoint> at, const QString& text, QRgb colour, QRgb background,
          TextFont font, const QRect& legend) {
    if (!at || legend.contains(*at)) return;
    const QPoint q = *at;
    ResultCanvas& cv = pc.Canvas;
    const QSize size = cv.TextSize(text, font);
    const QPoint corners[4] = {{q.x() + 10, q.y() - 10},
                               {q.x() + 10, q.y() + 6},
                               {q.x() - 10 - size.width(), q.y() - 10},
                               {q.x() - 10 - size.width(), q.y() + 6}};
    std::optional<QRect> box;
    for (const QPoint& c : corners)
        if (cv.BoxFree(QRect(c, size))) {
            box = QRect(c, size);
            break;
        }
    constexpr int MaxRows = 8;
    for (int row = 1; !box && row <= MaxRows; ++row) {
        const QRect below = QRect(corners[0], size).translated(0, row * (size.height() + 2));
        if (cv.BoxFree(below)) box = below;
    }
    if (!box) box = QRect(corners[0], size); // a crowd all round: the mark is written all the same
    cv.Text(box->x(), box->y(), text, font, colour, background);
    cv.Dot(q, 3, colour);
    cv.Take(*box, text);
}

// Writes the legend's figures, or only measures the box they take.
struct LegendPen {
    ResultCanvas& Canvas;
    bool Draw = false;
    QRect Box;
    void Text(int x, int y, const QString& s, TextFont font, QRgb ink, QRgb background) {
        if (s.isEmpty()) return;
        Box |= QRect(QPoint(x, y), Canvas.TextSize(s, font));
        if (Draw) Canvas.Text(x, y, s, font, ink, background);
    }
    void Line(QPoint a, QPoint b, QRgb colour, int width = 1) {
        const int h = width / 2;
        Box |= QRect(a, b).normalized().adjusted(-h, -h, h, h);
        if (Draw) Canvas.Line(a, b, colour, width);
    }
};

// The legend's titles, lines, values and colour bar (without the marks);
// returns the box they take, empty when the legend is not drawn.
QRect LegendFigures(PictureContext& pc, int mode, float max, float min, bool draw) {
    ModelStore& s = pc.Store;
    LegendPen cv{pc.Canvas, draw, {}};
    const bool animation = pc.Switches.AnimationRunning;
    if (std::fabs(max) + std::fabs(min) < 1e-20 && !animation) return {};
    const bool found = !(min > max);
    const int lang = s.Language == 1 ? 1 : 0;
    const QRgb background =
        pc.Switches.Snapshot ? qRgb(255, 255, 255) : pc.Colour(int(ColourSlot::Background));
    const QRgb ink = pc.Switches.LabelFontColour;
    const ChartTitles t = ShownTitles(s, pc.State);
    if (draw) pc.Buffers.LegendTitle = t.TytulY1 + t.TytulY2 + t.TytulY3;
    // The legend starts below a bar that covers the top of the drawing area.
    const int dy = std::max(0, pc.Switches.LegendTop + 4 - 30);

    // Titles at y = 30, each right after the previous.
    int x = 20;
    cv.Text(x, 30 + dy, t.TytulY1, TextFont::Legend15, ink, background);
    x += pc.Canvas.TextSize(t.TytulY1, TextFont::Legend15).width();
    const QString greek = SymbolText(t.TytulY2);
    cv.Text(x, 30 + dy, greek, TextFont::Legend15, ink, background);
    x += pc.Canvas.TextSize(greek, TextFont::Legend15).width();
    cv.Text(x, 34 + dy, t.TytulY3, TextFont::Legend15, ink, background);

    // The scheme line.
    int o = 0;
    const SchemeChooserList& chooser = pc.State.Chooser;
    if (s.Options.Multigraph && !chooser.Empty()) {
        QString line = lang ? QStringLiteral("Schemes: ") : QStringLiteral("Schematy: ");
        for (const SchemeChooserRow& r : chooser.Rows) {
            if (!r.Checked) continue;
            line += QString::number(r.Scheme) + QStringLiteral(", ");
            ++o;
            const int y = 90 + 15 * o;
            cv.Line({20, y + dy}, {50, y + dy}, SchemeColour(o));
            cv.Text(59, 80 + 15 * o + dy,
                    QStringLiteral("Sch.") + QString::number(r.Scheme) + QStringLiteral(" ") + r.Name,
                    TextFont::Legend10, ink, background);
        }
        cv.Text(20, 55 + dy, line, TextFont::Legend10, ink, background);
    } else {
        const QString line = (lang ? QStringLiteral("Scheme ") : QStringLiteral("Schemat ")) +
                             QString::number(pc.State.Scheme) + QStringLiteral(": ") + pc.State.SchemeLabel;
        cv.Text(20, 55 + dy, line, TextFont::Legend10, ink, background);
    }

    if (!pc.State.NodeMode) {
        if (SurfaceLineNeeded(s)) {
            const int face = std::clamp(s.Options.ShellStressFace, 0, 2);
            const QString line = (lang ? QStringLiteral(" surface ") : QStringLiteral("Powierzchnia ")) +
                                 QString::fromUtf8(FaceNames[lang][face]);
            cv.Text(20, 68 + dy, line, TextFont::Legend10, ink, background);
        }
        const bool global = pc.State.Palettes.Element.Coor;
        const QString axes = global
                                 ? (lang ? QStringLiteral("Global system") : QStringLiteral("Układ globalny"))
                                 : (lang ? QStringLiteral("Local system") : QStringLiteral("Układ lokalny"));
        cv.Text(20, 81 + dy, axes, TextFont::Legend10, ink, background);
    }

    if (found) {
        if (mode == 0) {
            cv.Text(40, 105 + 15 * o + dy, QStringLiteral("Max = ") + Sci(max), TextFont::Legend11, ink,
                    background);
            cv.Text(40, 125 + 15 * o + dy, QStringLiteral("Min = ") + Sci(min), TextFont::Legend11, ink,
                    background);
        }
        const bool maps = pc.State.NodeMode || pc.State.ElementColourMode != 0;
        if (maps && mode != 0) {
            QRgb colour = pc.Colour(int(ColourSlot::Mesh));
            for (int i = 1; i <= 16; ++i) {
                const double v = double(min) + (2.0 * i - 1) * (double(max) - min) / 32;
                if (auto c = ValueColour(v, min, max, mode)) colour = *c;
                const int y = 105 + 15 * o + 15 * i;
                cv.Line({20, y + dy}, {50, y + dy}, colour, 10);
            }
            for (int i = 0; i <= 16; ++i)
                cv.Text(59, 105 + 15 * o + 15 * i + dy, Sci(double(min) + i * (double(max) - min) / 16),
                        TextFont::Legend11, ink, background);
            cv.Text(38, 100 + 15 * o + dy, QStringLiteral("Min"), TextFont::Legend8, ink, background);
            cv.Text(38, 350 + 15 * o + dy, QStringLiteral("Max"), TextFont::Legend8, ink, background);
        }
    }
    return cv.Box;
}

// Room left around the legend's figures.
constexpr int LegendMargin = 4;

} // namespace

ChartTitles ShownTitles(const ModelStore& store, const ResultViewState& state) {
    // Node values are drawn from the node component and family alone, so
    // their title is made from the same two: a command that turned the node
    // mode on without writing titles ("Przerysuj" after an element map) would
    // otherwise leave the element's title over the node values.
    const int component = store.Counters.NodeComponent;
    if (state.NodeMode && component >= 1 && component <= 8) {
        TDataWykres node;
        Tytuly_napisow(node, store.Counters.ResultFamily, component, store.Language, QString());
        return node.Titles();
    }
    return state.ChartData.Titles();
}

QRect ResultsLegendBox(PictureContext& pc, int mode, float max, float min) {
    const QRect box = LegendFigures(pc, mode, max, min, false);
    return box.isEmpty() ? box : box.adjusted(-LegendMargin, -LegendMargin, LegendMargin, LegendMargin);
}

void DrawResultsLegend(PictureContext& pc, int mode, float max, float min) {
    const QRect box = ResultsLegendBox(pc, mode, max, min);
    if (box.isEmpty()) return;
    // The legend stands on a box of the background: whatever of the picture
    // lay there (a structure zoomed or panned under it) is hidden, never
    // mixed with its words.
    const QRgb bg = pc.Colour(int(ColourSlot::Background));
    pc.Canvas.ClearBox(box, bg);
    LegendFigures(pc, mode, max, min, true);
    const ModelStore& s = pc.Store;
    if (!(min > max) && !s.Options.Multigraph) {
        const bool maps = pc.State.NodeMode || pc.State.ElementColourMode != 0;
        const TextFont markFont = maps && mode != 0 ? TextFont::Legend8 : TextFont::Legend11;
        const QRgb minus = pc.Colour(int(ColourSlot::DiagramMinus));
        const QRgb plus = pc.Colour(int(ColourSlot::DiagramPlus));
        // Clear of the labels written on the picture, of the legend and of
        // each other.
        pc.Canvas.Take(box);
        Mark(pc, MarkPixel(pc, s.Counters.MinimumItem), QStringLiteral("MIN"), minus, bg, markFont, box);
        Mark(pc, MarkPixel(pc, s.Counters.MaximumItem), QStringLiteral("MAX"), plus, bg, markFont, box);
    }
}

} // namespace kelta
