/*
 * Takes a section line by its two end points, shows it on the model view and starts a chart along
 * it. The six coordinate fields are the only source of the line: an element or node number merely
 * fills three of them through SetPoint. Both command buttons first call ReadLine, which puts the
 * model points and their pixels into the shared ChartData; only then do the drawing or chart hooks
 * run. The owner supplies these hooks, and each is tested before it is called.
 */
#include "results/ui/section_window.h"

#include <QGridLayout>
#include <array>
#include <cmath>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "core/model_store.h"
#include "core/numbers.h"
#include "core/ui/captions.h"
#include "core/ui/edit_checks.h"
#include "results/scheme_switch.h"
#include "results/section_chart.h"

namespace kelta {

void PaintSectionLine(QImage& image, QPoint a, QPoint b, const QString& symbol, QRgb lineColour,
                      QRgb textBackground) {
    QPainter p(&image);
    // Without antialiasing the line and letters have no blended edge pixels, just the two given
    // colours over the picture.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    QPen pen{QColor::fromRgb(lineColour)};
    pen.setWidth(3);
    p.setPen(pen);
    p.drawLine(a, b);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(24);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    const QString text = QStringLiteral("  ") + symbol + QStringLiteral("  ");
    const QFontMetrics fm(font);
    // The place is computed from the size of the padded text, the same size the box is filled with
    // below, so the two must be changed together.
    const SectionSymbolPlace place = SectionSymbolAt(a, b, fm.horizontalAdvance(text), fm.height());
    for (QPoint end : {a, b}) {
        // Each end starts from the untouched coordinate system; without the save and restore the
        // second symbol would be moved and turned on top of the first.
        p.save();
        p.translate(end.x() - place.ShiftLeft, end.y() - place.ShiftUp);
        // Orientation is in tenths of a degree and counts anticlockwise, while QPainter turns
        // clockwise for positive angles, hence the division and the sign: 450 becomes -45. As the
        // move comes first, the box turns about its own top left corner.
        p.rotate(-place.Orientation / 10.0);
        const QRect box(0, 0, fm.horizontalAdvance(text), fm.height());
        // The fill comes before the text so that the symbol stays readable over the line and the
        // model picture.
        p.fillRect(box, QColor::fromRgb(textBackground));
        p.setPen(QColor::fromRgb(lineColour));
        p.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
        p.restore();
    }
}

TUnitWykres::TUnitWykres(ModelStore& store, ResultViewState& state, QWidget* parent)
    : QFrame(parent), store_(store), state_(state) {
    setObjectName(QStringLiteral("TUnitWykres"));
    MarkAsWindow(this);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto edit = [this](const char* name, const char* text) {
        auto* e = new QLineEdit(QString::fromLatin1(text), this);
        e->setObjectName(QString::fromLatin1(name));
        e->setFixedWidth(70);
        return e;
    };
    auto label = [this](const QString& text) { return new QLabel(text, this); };
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setCursor(Qt::SizeAllCursor);
    // The title label gets the mouse events itself, so the window has to filter them to be dragged
    // by it.
    Panel1->installEventFilter(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = edit("Edit1", "0,0");
    Edit2 = edit("Edit2", "0,0");
    Edit3 = edit("Edit3", "0,0");
    Edit4 = edit("Edit4", "0,0");
    Edit5 = edit("Edit5", "0,0");
    Edit6 = edit("Edit6", "0,0");
    Edit7 = edit("Edit7", "1");
    Edit8 = edit("Edit8", "1");
    Edit10 = edit("Edit10", "1");
    Edit9 = edit("Edit9", "1");
    Edit11 = edit("Edit11", "I");
    BitBtn2 = new QPushButton(this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn3 = new QPushButton(this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(3);
    grid->addWidget(Panel1, 0, 0, 1, 4);
    grid->addWidget(Label1, 1, 0, 1, 4);
    grid->addWidget(label(QStringLiteral("x")), 2, 1);
    grid->addWidget(label(QStringLiteral("y")), 2, 2);
    grid->addWidget(label(QStringLiteral("z")), 2, 3);
    grid->addWidget(label(QStringLiteral("P1")), 3, 0);
    grid->addWidget(Edit1, 3, 1);
    grid->addWidget(Edit2, 3, 2);
    grid->addWidget(Edit3, 3, 3);
    grid->addWidget(label(QStringLiteral("P2")), 4, 0);
    grid->addWidget(Edit4, 4, 1);
    grid->addWidget(Edit5, 4, 2);
    grid->addWidget(Edit6, 4, 3);
    grid->addWidget(label(QStringLiteral("Elem1")), 5, 0);
    grid->addWidget(Edit7, 5, 1);
    grid->addWidget(label(QStringLiteral("Elem2")), 5, 2);
    grid->addWidget(Edit8, 5, 3);
    grid->addWidget(label(QStringLiteral("Node1")), 6, 0);
    grid->addWidget(Edit10, 6, 1);
    grid->addWidget(label(QStringLiteral("Node2")), 6, 2);
    grid->addWidget(Edit9, 6, 3);
    grid->addWidget(label(QStringLiteral("Symbol")), 7, 0);
    grid->addWidget(Edit11, 7, 1);
    grid->addWidget(BitBtn2, 8, 0, 1, 2);
    grid->addWidget(BitBtn1, 8, 2, 1, 2);
    grid->addWidget(BitBtn3, 9, 0, 1, 4);

    // textEdited fires for typing only, not for setText, so coordinates filled in by SetPoint or
    // Reset do not run these checks, and resetting the number fields does not load a point.
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6})
        connect(e, &QLineEdit::textEdited, this, [e] { SprawdzEditFloat(e, -1e20f, 1e20f); });
    connect(Edit7, &QLineEdit::textEdited, this, [this] { ElementChanged(false); });
    connect(Edit8, &QLineEdit::textEdited, this, [this] { ElementChanged(true); });
    connect(Edit10, &QLineEdit::textEdited, this, [this] { NodeChanged(false); });
    connect(Edit9, &QLineEdit::textEdited, this, [this] { NodeChanged(true); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    // The captions come before adjustSize because the fitted size depends on their length. The
    // explicit hide keeps the panel from appearing together with its parent.
    FormActivate();
    adjustSize();
    hide();
}

void TUnitWykres::FormActivate() {
    const bool en = store_.Language == 1;
    Panel1->setText(en ? QStringLiteral("Section") : QStringLiteral("Przekrój"));
    Panel1->setToolTip(en ? QStringLiteral("Take & move") : QStringLiteral("Chwyć i przesuń"));
    Label1->setText(en ? QStringLiteral("Graph by coordinates") : QStringLiteral("Wykres po współrzędnych"));
    BitBtn2->setText(en ? QStringLiteral("&Show a graph") : QStringLiteral("&Pokaż przekrój"));
    BitBtn1->setText(en ? QStringLiteral("&Draw a graph") : QStringLiteral("&Rysuj wykres"));
    BitBtn3->setText(en ? QStringLiteral("      &Close") : QStringLiteral("      &Zamknij"));
}

// Hiding a visible window also goes through hideEvent, so a reset made while it is open calls
// Closed.
void TUnitWykres::Reset() {
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6})
        e->setText(QStringLiteral("0,0"));
    for (QLineEdit* e : {Edit7, Edit8, Edit10, Edit9})
        e->setText(QStringLiteral("1"));
    Edit11->setText(QStringLiteral("I"));
    hide();
}

// Overwrites all three coordinates of one end, P2 when second is true and P1 otherwise, leaving
// the other end alone.
void TUnitWykres::SetPoint(bool second, const TPoint3D& p) {
    const std::array<QLineEdit*, 3> edits = second ? std::array<QLineEdit*, 3>{Edit4, Edit5, Edit6}
                                                   : std::array<QLineEdit*, 3>{Edit1, Edit2, Edit3};
    const float c[3] = {p.X, p.Y, p.Z};
    for (int i = 0; i < 3; ++i)
        edits[size_t(i)]->setText(num::FormatGeneralComma(c[i], 7));
}

// Without loaded results or with no elements there is no valid range 1..NE, so the field is left
// unchecked and the end point stays as it was.
void TUnitWykres::ElementChanged(bool second) {
    if (!store_.ResultsLoaded || store_.Counters.NE < 1) return;
    QLineEdit* e = second ? Edit8 : Edit7;
    SprawdzZakresEditInt(e, 1, store_.Counters.NE);
    // The text is read after the range check has had the field. No number, or a number without a
    // mesh record, leaves the coordinates untouched.
    const std::optional<int64_t> n = num::ParseInt(e->text());
    if (!n || !store_.HasMeshRecord(int(*n))) return;
    SetPoint(second, store_.Mesh(int(*n)).DrawnCentre);
}

void TUnitWykres::NodeChanged(bool second) {
    if (!store_.ResultsLoaded || store_.Counters.NN < 1) return;
    QLineEdit* e = second ? Edit9 : Edit10;
    SprawdzZakresEditInt(e, 1, store_.Counters.NN);
    const std::optional<int64_t> n = num::ParseInt(e->text());
    if (!n || !store_.HasMeshRecord(int(*n))) return;
    // The same numbered record serves both kinds of field: node n takes its Coordinates, while
    // ElementChanged takes the DrawnCentre of element n.
    SetPoint(second, store_.Mesh(int(*n)).Coordinates);
}

// All six fields are parsed into a local array before ChartData is touched, so a bad field leaves
// the previously read line whole. The first field that fails gets the focus and ends the reading.
bool TUnitWykres::ReadLine() {
    float v[6];
    QLineEdit* edits[6] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6};
    for (int i = 0; i < 6; ++i) {
        const std::optional<double> d = num::ParseComma(edits[i]->text());
        if (!d) {
            if (Message) Message(16);
            edits[i]->setFocus();
            return false;
        }
        // A double may lie outside the range of float; 1e300 is brought down to 1e20, which a
        // float can hold.
        v[i] = float(std::clamp(*d, -1e20, 1e20));
    }
    TDataWykres& t = state_.ChartData;
    t.xx1 = {v[0], v[1], v[2]};
    t.xx2 = {v[3], v[4], v[5]};
    // The pixels are refreshed from the model points on each reading, so a line typed earlier
    // follows the current view.
    if (Project) {
        Project(t.xx1, t.x1);
        Project(t.xx2, t.x2);
    }
    return true;
}

void TUnitWykres::BitBtn2Click() {
    if (!ReadLine()) return;
    const TDataWykres& t = state_.ChartData;
    // The length is measured in pixels, not model units: ends at (10, 20) and (13, 24) are 5
    // apart. Two distinct model points can fall on one pixel, and such a line has no direction to
    // turn the symbol by. The length must exceed MergePrecision; an equal one draws nothing.
    const double gap = std::hypot(double(t.x2.x() - t.x1.x()), double(t.x2.y() - t.x1.y()));
    if (gap > store_.Settings.MergePrecision && DrawSectionLine) DrawSectionLine(t.x1, t.x2, Edit11->text());
}

// DrawChart takes no arguments and works on the line ReadLine has just put into ChartData, so the
// reading must succeed first.
void TUnitWykres::BitBtn1Click() {
    if (!ReadLine() || !DrawChart) return;
    // No chart: the user is told why and what to do instead.
    const SectionChartOutcome out = DrawChart();
    const bool en = store_.Language == 1;
    // Stays empty for an outcome other than the two below, and then no message is shown.
    QString text;
    if (out == SectionChartOutcome::NoMap)
        text = en ? QStringLiteral(
                        "No chart: the chart by elements needs an element result component shown as a "
                        "colour map (\"Map\" on the element palette).")
                  : QStringLiteral(
                        "Brak wykresu: wykres po elementach wymaga składowej wyników elementów pokazanej "
                        "jako mapa kolorowa (\"Map\" na palecie elementów).");
    else if (out == SectionChartOutcome::NoCrossing)
        text = en ? QStringLiteral(
                        "No chart: the line crosses no plane, shell or solid element, the only ones the "
                        "chart by elements reads. For bars use the diagrams of the element palette or "
                        "\"Zgrubny\" with a line drawn over a colour map.")
                  : QStringLiteral(
                        "Brak wykresu: linia nie przecina żadnego elementu płaskiego, powłokowego ani "
                        "bryłowego, a tylko z nich czyta wykres po elementach. Dla prętów użyj wykresów "
                        "palety elementów albo \"Zgrubny\" z linią narysowaną na mapie kolorowej.");
    if (!text.isEmpty() && Inform) Inform(text);
}

void TUnitWykres::BitBtn3Click() {
    hide();
}

// Closed is called here rather than in BitBtn3Click, so that it also runs when the window is
// hidden by Reset or by other code.
void TUnitWykres::hideEvent(QHideEvent* e) {
    QFrame::hideEvent(e);
    if (Closed) Closed();
}

bool TUnitWykres::eventFilter(QObject* o, QEvent* e) {
    if (o != Panel1) return QFrame::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        // Global positions are needed because the label moves along with the window, which would
        // shift local ones during the drag.
        press_ = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        dragging_ = true;
        Panel1->setFrameShadow(QFrame::Sunken);
        return true;
    case QEvent::MouseMove:
        if (dragging_) {
            const QPoint at = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
            // Moves by the step since the last event, then makes this position the new start: from
            // (100, 100) to (107, 98) the window goes 7 right and 2 up. Without the update below,
            // the earlier steps would be added again each time.
            move(pos() + at - press_);
            press_ = at;
        }
        // The label's mouse moves are consumed even when no drag is on.
        return true;
    case QEvent::MouseButtonRelease:
        dragging_ = false;
        Panel1->setFrameShadow(QFrame::Raised);
        return true;
    default:
        return QFrame::eventFilter(o, e);
    }
}

} // namespace kelta
