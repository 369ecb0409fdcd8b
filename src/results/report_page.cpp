#include "results/report_page.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

#include "platform/file_access.h"
#include "results/steel_check.h"
#include "view/pictures.h"

namespace kelta {

namespace {

using F = ReportField;

// clang-format off
const std::vector<ReportField> Fields = {
    // name          left top width height size right initial text
    {"PRLabel1",   64,  16, 433, 30, 20, false, "Pret rozciagany/sciskany osiowo"},
    {"PRLabel54",  64,  44, 436, 30, 12, false, "EC3 PN-EN 1993-1-1. Projektowanie konstrukcji stalowych"},
    {"PRImage3",   24, 116, 193, 161, 0, false, "", F::Picture},
    {"PRLabel4",  207, 130,  58, 25, 12, true,  "100,0"},
    {"PRLabel10", 271, 130,  26, 30, 12, false, "kN"},
    {"PRLabel6",  160, 204,  41, 25, 12, true,  "100,0"},
    {"PRLabel12", 207, 204,  18, 30, 12, false, "m"},
    {"PRLabel5",   80, 260,  57, 25, 12, true,  "100,0"},
    {"PRLabel11", 143, 260,  26, 30, 12, false, "kN"},
    {"PRImage2",   24, 291, 193, 161, 0, false, "", F::Picture},
    {"PRLabel55", 140, 298,  41, 25, 12, true,  "0,0"},
    {"PRLabel56", 187, 298,  26, 30, 12, false, "m"},
    {"PRLabel57",  64, 419, 185, 33, 12, false, "Prety polaczone mimosrodowo"},
    {"PRImage1",   24, 443, 193, 161, 0, false, "", F::Picture},
    {"PRLabel2",   88, 571, 161, 33, 12, false, "Prety polaczone wspolosiowo"},
    {"PRText1",    24, 625, 193, 104, 12, false, "", F::Note},
    {"PRText2",    24, 625, 193, 144, 12, false, "", F::Note},
    // Compression: which buckling curves were taken and why, beside the
    // buckling data (empty for tension, whose panel is off the page).
    {"PRText3",   238, 330,  62, 192, 8, false, "", F::Paragraph},
    {"PRLabel7",  312,  80,  57, 25, 12, false, "Material:"},
    {"PRLabel14", 375,  80, 154, 30, 12, false, "S355"},
    {"PRLabel38", 312, 104,  98, 25, 12, false, "Klasa przekroju"},
    {"PRLabel39", 416, 104,  35, 30, 12, false, "1"},
    {"PRLabel8",  312, 135,  33, 25, 12, false, "E ->"},
    {"PRLabel17", 351, 135,  50, 30, 12, true,  "S355"},
    {"PRLabel20", 416, 135,  33, 30, 12, false, "GPa"},
    {"PRLabel9",  312, 166,  25, 25, 12, false, "A ->"},
    {"PRLabel15", 351, 166,  50, 30, 12, true,  "0,100"},
    {"PRLabel18", 416, 166,  33, 30, 12, false, "m2"},
    // The section's name is part of the design: broken into lines down to
    // the row of gM0, never cut.
    {"PRLabel58", 446, 166,  83, 120, 12, false, "m", F::Paragraph},
    {"PRLabel26", 311, 197,  44, 25, 12, false, "Anet ->"},
    {"PRLabel25", 351, 197,  50, 30, 12, true,  "0,100"},
    {"PRLabel24", 416, 197,  33, 30, 12, false, "m2"},
    {"PRLabel13", 312, 228,  25, 25, 12, false, "fy ->"},
    {"PRLabel22", 351, 228,  50, 30, 12, true,  "S355"},
    {"PRLabel19", 416, 228,  33, 30, 12, false, "kPa"},
    {"PRLabel23", 312, 259,  25, 25, 12, false, "fu ->"},
    {"PRLabel16", 351, 259,  50, 30, 12, true,  "S355"},
    {"PRLabel21", 416, 259,  33, 30, 12, false, "kPa"},
    {"PRLabel33", 311, 290,  25, 25, 12, false, "gM0"},
    {"PRLabel32", 350, 290,  50, 30, 12, true,  "1,0"},
    {"PRLabel35", 311, 306,  25, 25, 12, false, "gM1"},
    {"PRLabel34", 350, 306,  50, 30, 12, true,  "1,0"},
    {"PRLabel37", 311, 322,  25, 25, 12, false, "gM2"},
    {"PRLabel36", 350, 322,  50, 30, 12, true,  "1,25"},
    {"PRImage4",  255, 528, 266, 129, 0, false, "", F::Picture},
    {"PRLabel59", 416, 643,  91, 33, 12, false, "Lokalizacja preta"},
    {"PRLabel3",  271, 668, 209, 25, 14, false, "Warunek nosnosci jest spelniony"},
    {"PRLabel27", 271, 699, 226, 30, 12, false, "Stopien wykorzystania przekroju"},
    {"PRLabel31", 271, 735, 100, 30, 12, false, "n = 100 %"},
    {"PRRect1",     0,   0,  49,  1, 0, false, "", F::Rule},
    {"PRRect2",   472, 774,  57,  1, 0, false, "", F::Rule},
    // Panel b.
    {"PRLabel30",   8,  19,  34, 25, 12, false, "Lwy ->", F::Label, true},
    {"PRLabel29",  48,  19,  50, 30, 12, true,  "0,100", F::Label, true},
    {"PRLabel28", 112,  19, 113, 30, 12, false, "m", F::Label, true},
    {"PRLabel53",   8,  43,  34, 25, 12, false, "Lwz ->", F::Label, true},
    {"PRLabel52",  48,  43,  50, 30, 12, true,  "0,100", F::Label, true},
    {"PRLabel51", 112,  43, 113, 30, 12, false, "m", F::Label, true},
    {"PRLabel42",   8,  67,  34, 25, 12, false, "Aeff ->", F::Label, true},
    {"PRLabel41",  48,  67,  50, 30, 12, true,  "0,100", F::Label, true},
    {"PRLabel40", 112,  67,  33, 30, 12, false, "m2", F::Label, true},
    {"PRLabel48",   8,  91,  34, 25, 12, false, "Jy ->", F::Label, true},
    {"PRLabel47",  48,  91,  50, 30, 12, true,  "0,100", F::Label, true},
    {"PRLabel46", 112,  91, 113, 30, 12, false, "m4", F::Label, true},
    {"PRLabel45",   8, 115,  34, 25, 12, false, "Jz ->", F::Label, true},
    {"PRLabel44",  48, 114,  50, 30, 12, true,  "0,100", F::Label, true},
    {"PRLabel43", 112, 115, 113, 30, 12, false, "m4", F::Label, true},
    {"PRLabel50",   8, 144, 113, 25, 12, false, "Parametr imperfekcji", F::Label, true},
    {"PRLabel49", 127, 144,  34, 30, 12, true,  "0,21", F::Label, true},
};
// clang-format on

// The page's Polish words and their English texts, field by field: a field's
// text has each Polish piece replaced, so the filled titles ("... nr 5.
// Wezly  1  -  2") and units with a plane ("m w plaszczyznie") are drawn in
// English with their numbers.
struct ReportWords {
    const char* Field;
    const char* Polish;
    const char* English;
};
// clang-format off
const ReportWords EnglishWords[] = {
    {"PRLabel1",  "Pret rozciagany/sciskany osiowo", "Axially tensioned/compressed bar"},
    {"PRLabel1",  "Pret sciskany osiowo nr ", "Axially compressed bar no. "},
    {"PRLabel1",  "Pret rozciagany osiowo nr ", "Axially tensioned bar no. "},
    {"PRLabel1",  ". Wezly  ", ". Nodes  "},
    {"PRLabel54", "Projektowanie konstrukcji stalowych", "Design of steel structures"},
    {"PRLabel57", "Prety polaczone mimosrodowo", "Bars joined eccentrically"},
    {"PRLabel2",  "Prety polaczone wspolosiowo", "Bars joined centrically"},
    {"PRLabel38", "Klasa przekroju", "Section class"},
    {"PRLabel59", "Lokalizacja preta", "Bar location"},
    {"PRLabel3",  "Warunek nosnosci jest spelniony", "Resistance condition is met"},
    {"PRLabel3",  "Przekroczono warunek nosnosci", "Resistance condition exceeded"},
    {"PRLabel27", "Stopien wykorzystania przekroju", "Utilisation of the section"},
    {"PRLabel28", " w plaszczyznie", " in plane"},
    {"PRLabel46", " w plaszczyznie", " in plane"},
    {"PRLabel51", " z plaszczyzny", " out of plane"},
    {"PRLabel43", " z plaszczyzny", " out of plane"},
    {"PRLabel50", "Parametr imperfekcji", "Imperfection factor"},
};
// clang-format on

const QColor NoteColour(0, 0, 255);
constexpr int NoteLeading = 14;

// The three fixed drawings, each in its 193 x 161 box: an axially loaded bar
// with its end forces and length, bars joined eccentrically, bars joined
// centrically.
void Arrow(QPainter& p, QPointF from, QPointF to) {
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::max(1.0, std::hypot(to.x() - from.x(), to.y() - from.y()));
    const QPointF n(-d.y(), d.x());
    QPainterPath head;
    head.moveTo(to);
    head.lineTo(to - 8 * d + 4 * n);
    head.lineTo(to - 8 * d - 4 * n);
    head.closeSubpath();
    p.fillPath(head, p.pen().color());
}

void BarDrawing(QPainter& p, const QRectF& r, bool compressed) {
    const std::vector<QLineF> lines = BarDrawingLines(r, compressed);
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(lines[0]);
    p.setPen(QPen(Qt::black, 1));
    Arrow(p, lines[1].p1(), lines[1].p2());
    Arrow(p, lines[2].p1(), lines[2].p2());
    for (size_t i = 3; i < lines.size(); ++i)
        p.drawLine(lines[i]);
}

void JointDrawing(QPainter& p, const QRectF& r, bool eccentric) {
    const QPointF node(r.left() + 96, r.top() + 80);
    const double e = eccentric ? 18 : 0;
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(QPointF(r.left() + 10, node.y()), QPointF(r.right() - 10, node.y())); // the chord
    p.drawLine(QPointF(node.x() - e, node.y()), QPointF(node.x() - e - 60, node.y() - 60));
    p.drawLine(QPointF(node.x() + e, node.y()), QPointF(node.x() + e + 60, node.y() - 60));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(node, 4, 4);
    if (eccentric) {
        // The eccentricity between the bars' axes.
        p.drawLine(QPointF(node.x() - e, node.y() + 12), QPointF(node.x() + e, node.y() + 12));
        p.drawLine(QPointF(node.x() - e, node.y() + 6), QPointF(node.x() - e, node.y() + 18));
        p.drawLine(QPointF(node.x() + e, node.y() + 6), QPointF(node.x() + e, node.y() + 18));
    }
}

QFont FieldFont(int size) {
    QFont f(ReportFontFamily());
    f.setPixelSize(std::max(size, 1));
    return f;
}

} // namespace

std::vector<QLineF> BarDrawingLines(const QRectF& r, bool compressed) {
    // The bar ends 118 points down its box, so that the force arrow at its
    // lower end stops above the end force's label (N1 beside it, from 144
    // points down); the upper arrow stays left of N2's label.
    const double x = r.left() + 100, top = r.top() + 30, bottom = r.top() + 118;
    QLineF upper(x, top - 2, x, top - 26), lower(x, bottom + 2, x, bottom + 20);
    // A compressed bar's end forces push on its ends.
    if (compressed) {
        upper = QLineF(upper.p2(), upper.p1());
        lower = QLineF(lower.p2(), lower.p1());
    }
    return {QLineF(x, top, x, bottom), upper, lower,
            // The length between the ends.
            QLineF(x + 20, top, x + 20, bottom), QLineF(x + 14, top, x + 26, top),
            QLineF(x + 14, bottom, x + 26, bottom)};
}

QString FitToBox(const QString& text, double width, QFont& font, QPaintDevice* device) {
    // A little room for the rounding of glyph advances in the written file.
    const double room = width - 0.5;
    for (int size = font.pixelSize(); size > ReportSmallestType; --size) {
        if (QFontMetricsF(font, device).horizontalAdvance(text) <= room) return text;
        font.setPixelSize(size - 1);
    }
    const QFontMetricsF metrics(font, device);
    if (metrics.horizontalAdvance(text) <= room) return text;
    return metrics.elidedText(text, Qt::ElideRight, room);
}

namespace {

// The pieces a text may be broken after: a blank, or the "x" between two
// dimensions ("25x42,4x1,2"), so that no number is split.
QStringList BreakPieces(const QString& text) {
    QStringList pieces;
    QString piece;
    for (qsizetype i = 0; i < text.size(); ++i) {
        piece += text[i];
        const bool blank =
            text[i] == QLatin1Char(' ') && (i + 1 == text.size() || text[i + 1] != QLatin1Char(' '));
        const bool between = text[i] == QLatin1Char('x') && i > 0 && text[i - 1].isDigit() &&
                             i + 1 < text.size() && text[i + 1].isDigit();
        if (blank || between) {
            pieces << piece;
            piece.clear();
        }
    }
    if (!piece.isEmpty()) pieces << piece;
    return pieces;
}

// The lines of text in room points at the font's size: whole pieces where
// they fit, and a piece wider than the room broken where it must be.
QStringList Lines(const QString& text, double room, const QFontMetricsF& m) {
    QStringList lines;
    QString line;
    auto fits = [&](const QString& t) { return m.horizontalAdvance(t.trimmed()) <= room; };
    for (const QString& piece : BreakPieces(text)) {
        if (fits(line + piece)) {
            line += piece;
            continue;
        }
        if (!line.trimmed().isEmpty()) lines << line.trimmed();
        line.clear();
        for (const QChar c : piece) {
            if (!line.isEmpty() && !fits(line + c)) {
                lines << line.trimmed();
                line.clear();
            }
            line += c;
        }
    }
    if (!line.trimmed().isEmpty()) lines << line.trimmed();
    return lines;
}

} // namespace

QStringList WrapToBox(const QString& text, const QSizeF& box, QFont& font, QPaintDevice* device) {
    const double room = box.width() - 0.5;
    for (int size = font.pixelSize();; --size) {
        font.setPixelSize(size);
        const QFontMetricsF metrics(font, device);
        const QStringList lines = Lines(text, room, metrics);
        if (lines.size() * metrics.lineSpacing() <= box.height() || size <= ReportSmallestType) return lines;
    }
}

const std::vector<ReportField>& ReportFields() {
    return Fields;
}

const ReportField* FindReportField(const QString& name) {
    for (const ReportField& f : Fields)
        if (name == QLatin1String(f.Name)) return &f;
    return nullptr;
}

QStringList TensionNoteLines(uint8_t language) {
    if (language == 1)
        return {"NOTE", "", "Where there are holes for bolts", "take the net section Anetto", "",
                "Anetto must be smaller than A"};
    return {"UWAGA", "", "Jezeli sa otwory na lacznki to", "nalezy uwzglednic przekroj Anetto", "",
            "Anetto musi byc mniejsze od A"};
}

QStringList CompressionNoteLines(uint8_t language) {
    if (language == 1)
        return {"NOTE",
                "",
                "The flexural stiffness Jy is",
                "taken in the plane of the truss.",
                "If the section is turned,",
                "correct the values by hand.",
                "",
                "For web members the buckling",
                "length in plane Lwy",
                "may be cut by 10% (*0.9)",
                ""};
    return {"UWAGA",
            "",
            "Sztywnosc gietna Jy traktowana",
            "jest jako w plaszczyznie kraty.",
            "Jezeli przekroj jest obrocony",
            "nalezy wartosci recznie skorygowac",
            "",
            "Dla pretow skratowania dlugosc",
            "wyboczeniowa w plaszczyznie Lwy ",
            "mozna zmniejszyc o 10% (*0,9)",
            ""};
}

ReportPage::ReportPage() {
    for (const ReportField& f : Fields)
        if (f.What == ReportField::Label || f.What == ReportField::Paragraph)
            Texts.insert(QString::fromLatin1(f.Name), QString::fromLatin1(f.Initial));
}

QString ShownReportText(const ReportPage& page, const char* name) {
    QString text = page.Text(name);
    if (page.Language != 1) return text;
    for (const ReportWords& w : EnglishWords)
        if (qstrcmp(w.Field, name) == 0) text.replace(QLatin1String(w.Polish), QLatin1String(w.English));
    return text;
}

QString ReportFontFamily() {
    return QStringLiteral("Liberation Sans");
}

void PaintReportPage(QPainter& p, const ReportPage& page) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(0, 0, ReportPageWidth, ReportPageHeight), Qt::white);
    for (const ReportField& f : Fields) {
        double left = ReportMargin + f.Left, top = ReportMargin + f.Top;
        if (f.InPanel) {
            // Panel b off the page (tension) is not printed.
            if (page.PanelLeft < 0) continue;
            left += page.PanelLeft;
            top += ReportPanelTop;
        }
        const QRectF box(left, top, f.Width, f.Height);
        const QString name = QString::fromLatin1(f.Name);
        switch (f.What) {
        case ReportField::Rule:
            p.fillRect(box, Qt::black);
            break;
        case ReportField::Picture:
            if (name == QLatin1String("PRImage4")) {
                if (!page.Location.isNull())
                    p.drawImage(FitToPage(page.Location.size(), box.toRect()), page.Location);
            } else if (name == QLatin1String("PRImage3")) {
                BarDrawing(p, box, page.Tag == 1);
            } else {
                JointDrawing(p, box, name == QLatin1String("PRImage2"));
            }
            break;
        case ReportField::Note: {
            const bool tension = name == QLatin1String("PRText1");
            if (!(tension ? page.TensionNote : page.CompressionNote)) break;
            p.setPen(NoteColour);
            const double ascent = QFontMetricsF(FieldFont(f.FontSize), p.device()).ascent();
            const QStringList lines =
                tension ? TensionNoteLines(page.Language) : CompressionNoteLines(page.Language);
            for (int i = 0; i < lines.size(); ++i) {
                QFont font = FieldFont(f.FontSize);
                const QString shown = FitToBox(lines[i], f.Width, font, p.device());
                p.setFont(font);
                p.drawText(QPointF(left, top + ascent + i * NoteLeading), shown);
            }
            break;
        }
        case ReportField::Paragraph: {
            const QString text = name == QLatin1String("PRText3") ? page.CurveNote[page.Language == 1 ? 1 : 0]
                                                                  : ShownReportText(page, f.Name);
            if (text.isEmpty()) break;
            QFont font = FieldFont(f.FontSize);
            const QStringList lines = WrapToBox(text, box.size(), font, p.device());
            p.setFont(font);
            p.setPen(Qt::black);
            const QFontMetricsF metrics(font, p.device());
            for (int i = 0; i < lines.size(); ++i)
                p.drawText(QPointF(left, top + metrics.ascent() + i * metrics.lineSpacing()), lines[i]);
            break;
        }
        case ReportField::Label: {
            const QString text = ShownReportText(page, f.Name);
            if (text.isEmpty()) break;
            QFont font = FieldFont(f.FontSize);
            const QString shown = FitToBox(text, f.Width, font, p.device());
            p.setFont(font);
            p.setPen(name == QLatin1String("PRLabel3") && page.VerdictRed ? Qt::red : Qt::black);
            p.drawText(box, Qt::AlignTop | Qt::TextSingleLine | (f.Right ? Qt::AlignRight : Qt::AlignLeft),
                       shown);
            break;
        }
        }
    }
    p.restore();
}

namespace {

// The page as a one-page PDF document in memory: the PDF writer does not
// look at what its writes return, and a full disk would cut a file short
// without an error.
bool ReportPdfBytes(const ReportPage& page, QByteArray& bytes, QString& problem) {
    QBuffer document;
    document.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&document);
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                         QPageLayout::Point));
        writer.setCreator(QStringLiteral("Kelta Free"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            problem = QStringLiteral("PDF");
            return false;
        }
        PaintReportPage(painter, page);
        painter.end();
    }
    bytes = document.data();
    return true;
}

} // namespace

bool WriteReportPdf(const ReportPage& page, const QString& path, QString& problem, int language) {
    QByteArray bytes;
    if (!ReportPdfBytes(page, bytes, problem)) return false;
    // Whole or not at all; a link at the name is replaced, not written through.
    const platform::FileFault fault = platform::WriteWholeFile(path, bytes);
    if (fault == platform::FileFault::None) return true;
    problem = platform::FileFaultText(fault, language);
    return false;
}

bool WriteNewReportPdf(const ReportPage& page, const QString& folder, int& counter, QString& path,
                       QString& problem, int language) {
    QByteArray bytes;
    if (!ReportPdfBytes(page, bytes, problem)) return false;
    path = NextReportName(folder, counter);
    // Written whole under a name of its own in the same folder, then given
    // the report's name only where nothing is (not even a link): a report
    // that appears under that name meanwhile (another program printing into
    // the folder) sends this one to the next number.
    platform::FileFault fault = platform::FileFault::None;
    for (int tries = 0; tries < 1000; ++tries) {
        fault = platform::WriteWholeFile(path, bytes, true);
        if (fault != platform::FileFault::AlreadyExists) break;
        path = NextReportName(folder, counter);
    }
    if (fault == platform::FileFault::None) return true;
    problem = platform::FileFaultText(fault, language);
    return false;
}

} // namespace kelta
