#pragma once
// The one-page design report of the steel member check: an A4 page of 596
// by 842 points whose layout (inside 32-point margins) is a table of fields,
// each with its place, size, font size, alignment and initial text. The page
// is data; one painter draws it on any paint device at one unit a point (the
// window's view of it and the PDF file alike).

#include <QHash>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

class QFont;
class QPaintDevice;
class QPainter;

namespace kelta {

constexpr int ReportPageWidth = 596, ReportPageHeight = 842, ReportMargin = 32;
// Panel b (the buckling data) inside the layout: its top, its place for a
// compression check, its size.
constexpr int ReportPanelTop = 353, ReportPanelLeft = 303, ReportPanelWidth = 225, ReportPanelHeight = 169;

struct ReportField {
    // Paragraph: a text broken into lines to fit its box, never cut.
    enum Kind : uint8_t { Label, Picture, Rule, Note, Paragraph };
    const char* Name;
    int Left, Top, Width, Height; // inside the layout, or inside panel b
    int FontSize;                 // pixels (points on the page); 0 for pictures and rules
                                  // (a text too wide for the box is set smaller, then cut)
    bool Right;                   // right-aligned: the text ends at Left + Width
    const char* Initial;
    Kind What = Label;
    bool InPanel = false;
};
// Every field of the layout and of panel b.
const std::vector<ReportField>& ReportFields();
const ReportField* FindReportField(const QString& name);

// The notes' lines: tension (PRText1) and compression (PRText2).
QStringList TensionNoteLines(uint8_t language = 0);
QStringList CompressionNoteLines(uint8_t language = 0);

// The page as shown and printed.
struct ReportPage {
    ReportPage(); // every field with its initial text
    QString Text(const char* name) const { return Texts.value(QString::fromLatin1(name)); }
    void SetText(const char* name, const QString& text) { Texts[QString::fromLatin1(name)] = text; }
    QHash<QString, QString> Texts;
    int Tag = 0;                           // the check kind: 0 none, 1 compression, 2 tension
    uint8_t Language = 0;                  // the fixed texts and notes drawn: 0 Polish, 1 English
    int PanelLeft = ReportPanelLeft;       // panel b; off the page (negative) for tension
    bool TensionNote = false;              // PRText1 shown and printed
    bool CompressionNote = false;          // PRText2 shown and printed
    bool VerdictRed = false;               // PRLabel3 red (failed) or black
    // PRText3: the buckling curves taken and why, in Polish and in English
    // (the page shows the one of its language); empty for tension.
    std::array<QString, 2> CurveNote;
    // The bar's true axial forces at its ends (tension positive), as the
    // results hold them: the check computes from these, the page shows them
    // rounded to the number precision.
    double N1 = std::numeric_limits<double>::quiet_NaN();
    double N2 = std::numeric_limits<double>::quiet_NaN();
    // The unrounded value behind a value field's shown text (the bar's
    // length, the section's and the steel's values): the check takes it
    // while the field still shows the text it was shown with, and reads a
    // text only when the user typed it.
    QHash<QString, double> Exact;
    // A verdict and a utilisation of the bar on the page: false from the
    // fill until a check succeeds; a page without one is not printed.
    bool Checked = false;
    QImage Location;                       // PRImage4: where the bar is in the model
};

// The text a label field shows in the page's language: the page keeps the
// Polish words of its fixed texts, titles and verdicts; in English each is
// drawn as its English text (numbers, units and names pass unchanged).
QString ShownReportText(const ReportPage& page, const char* name);

// The family of the page's "Arial": Liberation Sans, metric-compatible.
QString ReportFontFamily();

// The smallest type (pixels, points on the page) a field is set in before
// its text is cut.
constexpr int ReportSmallestType = 6;

// What a field shows of text in a box width wide: the text in font when it
// fits, else in smaller type down to ReportSmallestType, else cut with an
// ellipsis at that size. font takes the size used; the page keeps the
// whole text.
QString FitToBox(const QString& text, double width, QFont& font, QPaintDevice* device);

// What a paragraph field shows of text in a box: the text broken into lines
// (at blanks, and inside a word only where the word is wider than the box)
// in font, or in smaller type down to ReportSmallestType, so that the lines
// fit the box's width and, as far as that type allows, its height. Nothing
// is left out. font takes the size used.
QStringList WrapToBox(const QString& text, const QSizeF& box, QFont& font, QPaintDevice* device);

// The fixed drawing of the bar (PRImage3) in its box: the bar, the shafts of
// its two end forces' arrows (upper, lower: each from its tail to its head,
// away from the bar's end for a bar in tension, onto it for a compressed
// one), the length's dimension line and its two ticks.
std::vector<QLineF> BarDrawingLines(const QRectF& r, bool compressed);

// Paints the page with its top-left corner at the painter's origin, one unit
// a point.
void PaintReportPage(QPainter& p, const ReportPage& page);

// Writes the page as a one-page A4 PDF (resolution 72, no margins, so one
// unit is one point), through a temporary file renamed into place when whole.
// False with the writer's problem, in the language given.
bool WriteReportPdf(const ReportPage& page, const QString& path, QString& problem, int language = 1);
// Writes the page as a new report of folder (which ends in a separator):
// "Page" + n + ".pdf", n the first number above counter whose file does not
// exist. The file is put in place only when whole and never over another:
// a file of that name that comes to exist while the page is written sends it
// to the next number. counter takes n and path the file's name; false with
// the problem (path the name it was to take).
bool WriteNewReportPdf(const ReportPage& page, const QString& folder, int& counter, QString& path,
                       QString& problem, int language = 1);

} // namespace kelta
