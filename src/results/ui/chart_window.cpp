#include "results/ui/chart_window.h"
#include "core/language.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "core/model_store.h"
#include "core/modes.h"
#include "core/numbers.h"
#include "core/ui/captions.h"
#include "core/ui/screen_fit.h"
#include "platform/clipboard.h"
#include "platform/file_access.h"
#include "results/chart_prepare.h"
#include "results/scheme_switch.h"
#include "results/ui/chart_readout.h"
#include "view/pictures.h"

namespace kelta {

namespace {

// Captions and hints, Polish then English.
struct Caption {
    const char* Name;
    const char* Pl;
    const char* En;
    const char* HintPl;
    const char* HintEn;
};
constexpr Caption Captions[] = {
    {"Zapiszjakotekst1", "Zapisz jako &tekst", "&Save as text", "", ""},
    {"BitBtn1", "Zapisz jako &tekst", "&Save as text", "Zapisz wykres jako tekst", "Save graph as text"},
    {"Zapiszgrafik1", "Zapisz &grafikę", "Save as &graphic", "", ""},
    {"SpeedButton1", "Zapisz &grafikę", "Save as &graphic", "Zapisz obraz do pliku", "Save graph to file"},
    {"Drukujobraz1", "&Drukuj grafikę", "&Print graph", "", ""},
    {"SpeedButton3", "&Drukuj grafikę", "&Print graph", "Drukuj obraz", "Print graph"},
    {"Ustawdrukark1", "&Ustaw drukarkę", "Set prin&ter", "", ""},
    {"Zakocz1", "&Zakończ", "&Close", "", ""},
    {"SpeedButton2", "Zamknij", "Close", "Zamknij", "Close"},
    {"Copy1", "&Kopiuj", "&Copy", "", ""},
    {"SpeedButton6", "&Kopiuj", "&Copy", "Kopiuj obraz do schowka", "Copy image to clipboard"},
    {"Liniowy1", "&Liniowy", "&Linear", "", ""},
    {"Supkowy1", "&Słupkowy", "&Bars", "", ""},
    {"Osi1", "&Osie", "&Axes", "", ""},
    {"Wartosci1", "&Wartości", "&Values", "", ""},
    {"Tytulosi1", "&Tytuł osi", "&Title of axes", "", ""},
    {"Glownytytul1", "&Nazwa wykresu", "&Main title", "", ""},
    {"Silywpasmie1", "&Siły w pasmie", "&Forces in string", "", ""},
    {"SpeedButton4", "L", "L", "Legenda", "Description"},
    {"SpeedButton7", "K", "F", "Kreskowanie wykresu", "Fill of graph"},
    {"SpeedButton5", "V", "V", "Pokaż wartości na wykresie", "Show values on the graph"},
    {"BitBtn2", "", "", "Pokaż początkowy wykres", "View initial graph"},
    {"BitBtn3", "", "", "Przytnij", "Cut"},
    {"Label2", "Legenda", "Description", "", ""},
    {"BitBtn5", "&Zamknij", "&Close", "", ""},
    {"SpeedButton9", "", "", "Chwyć i przesuń", "Take & Move"},
    {"SpeedButton10", "", "", "Chwyć i przesuń", "Take & Move"},
    {"SpeedButton8", "", "", "Chwyć i przesuń", "Take & Move"},
    {"SpeedButton11", "", "", "Chwyć i przesuń", "Take & Move"},
    {"Edit2", "", "", "lub wpisz wartość i zaakceptuj przez DBLClick",
     "or insert value & accept by DBLClick"},
    {"Edit3", "", "", "lub wpisz wartość i zaakceptuj przez DBLClick",
     "or insert value & accept by DBLClick"},
};
// The menus in their order.
constexpr Caption MenuCaptions[] = {
    {"Plik1", "&Plik", "&File", "", ""},
    {"Edit1", "&Edycja", "&Edit", "", ""},
    {"ypwykresu1", "&Typ wykresu", "&Type of graph", "", ""},
    {"Font1", "&Font", "&Font", "", ""},
    {"Oblicz1", "&Oblicz", "&Calculate", "", ""},
};

} // namespace

TForm3::TForm3(ModelStore& store, ResultViewState& state, QWidget* parent)
    : QMainWindow(parent), store_(store), state_(state), printer_(std::make_unique<QPrinter>()) {
    setObjectName(QStringLiteral("TForm3"));
    MarkAsWindow(this);
    setWindowTitle(QStringLiteral("Rysowanie wykresu"));
    resize(900, 650);
    Fonts = DefaultChartFonts();
    auto action = [this](const char* name, auto&& run) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, std::forward<decltype(run)>(run));
        return a;
    };
    Zapiszjakotekst1 = action("Zapiszjakotekst1", [this] { SaveAsText(); });
    Zapiszgrafik1 = action("Zapiszgrafik1", [this] { SavePicture(); });
    Drukujobraz1 = action("Drukujobraz1", [this] { PrintPicture(); });
    Ustawdrukark1 = action("Ustawdrukark1", [this] { PrintSetup(); });
    Zakocz1 = action("Zakocz1", [this] { close(); });
    Copy1 = action("Copy1", [this] { CopyPicture(); });
    Copy1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    Liniowy1 = action("Liniowy1", [this] { SetChartType(Liniowy); });
    Supkowy1 = action("Supkowy1", [this] { SetChartType(Slupkowy); });
    Osi1 = action("Osi1", [this] { ChooseFont(ChartFont::AxisLabels); });
    Wartosci1 = action("Wartosci1", [this] { ChooseFont(ChartFont::Values); });
    Tytulosi1 = action("Tytulosi1", [this] { ChooseFont(ChartFont::AxisTitles); });
    Glownytytul1 = action("Glownytytul1", [this] { ChooseFont(ChartFont::MainTitle); });
    Silywpasmie1 = action("Silywpasmie1", [this] { Silywpasmie1Click(); });
    for (QAction* a : {Liniowy1, Supkowy1})
        a->setCheckable(true);
    Liniowy1->setChecked(true);

    QMenuBar* bar = menuBar();
    for (int i = 0; i < 5; ++i) {
        menus_[i] = bar->addMenu(QString());
        menus_[i]->setObjectName(QString::fromLatin1(MenuCaptions[i].Name));
    }
    menus_[0]->addActions({Zapiszjakotekst1, Zapiszgrafik1, Drukujobraz1, Ustawdrukark1});
    menus_[0]->addSeparator();
    menus_[0]->addAction(Zakocz1);
    menus_[1]->addAction(Copy1);
    menus_[2]->addActions({Liniowy1, Supkowy1});
    menus_[3]->addActions({Osi1, Wartosci1, Tytulosi1, Glownytytul1});
    menus_[4]->addAction(Silywpasmie1);

    auto* tools = addToolBar(QStringLiteral("ToolBar1"));
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setMovable(false);
    BitBtn1 = Button("BitBtn1", false);
    SpeedButton1 = Button("SpeedButton1", false);
    SpeedButton3 = Button("SpeedButton3", false);
    SpeedButton6 = Button("SpeedButton6", false);
    SpeedButton4 = Button("SpeedButton4", true);
    SpeedButton7 = Button("SpeedButton7", true);
    SpeedButton5 = Button("SpeedButton5", true);
    BitBtn2 = Button("BitBtn2", false);
    BitBtn3 = Button("BitBtn3", false);
    SpeedButton2 = Button("SpeedButton2", false);
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    BitBtn3->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    for (QToolButton* b : {BitBtn1, SpeedButton1, SpeedButton3, SpeedButton6, SpeedButton4, SpeedButton7,
                           SpeedButton5, BitBtn2, BitBtn3, SpeedButton2})
        tools->addWidget(b);
    connect(BitBtn1, &QToolButton::clicked, this, [this] { SaveAsText(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SavePicture(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { PrintPicture(); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { CopyPicture(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { close(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(SpeedButton7, &QToolButton::clicked, this, [this] { RysujWykres(true); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { RysujWykres(true); });
    connect(BitBtn2, &QToolButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QToolButton::clicked, this, [this] { BitBtn3Click(); });
    BitBtn3->setEnabled(false);

    PaintBox1 = new ChartArea(this);
    setCentralWidget(PaintBox1);
    PaintBox1->MouseMoved = [this](QPoint at) { ShowValueTip(at); };
    PaintBox1->Resized = [this] { AreaResized(); };
    LeftMarker = new MarkerPanel(PaintBox1, QStringLiteral("SpeedButton9"), QStringLiteral("Edit2"));
    RightMarker = new MarkerPanel(PaintBox1, QStringLiteral("SpeedButton10"), QStringLiteral("Edit3"));
    for (bool right : {false, true}) {
        MarkerPanel* m = right ? RightMarker : LeftMarker;
        m->Dragged = [this, right](int dx, int) {
            DragMarker(markers_, right, dx, PaintBox1->width());
            PlaceMarker(right, right ? markers_.Right : markers_.Left);
        };
        m->Released = [this, right] {
            ReleaseMarker(markers_, right, PaintBox1->width());
            PlaceMarker(right, right ? markers_.Right : markers_.Left);
        };
        m->FieldDoubleClicked = [this, right] { TypedValue(right); };
    }
    // A frame that comes after the show places the chart anew with it.
    SetOwnPlacement(this, [this] { PlaceBesideStructure(); });
    Legend = new LegendPanel(PaintBox1);
    Legend->hide();
    Strip = new StripPanel(PaintBox1);
    Strip->hide();
    connect(Strip->BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    // A panel dropped over the chart: the chart is drawn again.
    for (FloatingPanel* p : {static_cast<FloatingPanel*>(Legend), static_cast<FloatingPanel*>(Strip)})
        p->Released = [this] { RysujWykres(false); };
    ReadOut = new TText2Unit(PaintBox1);

    Hooks.AskSaveName = [this](const QString& filter, const QString& name) {
        return QFileDialog::getSaveFileName(this, QString(), name, filter);
    };
    Hooks.AskFont = [this](QFont& font) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, this);
        if (ok) font = chosen;
        return ok;
    };
    Hooks.AskPrint = [this](QPrinter& p) { return QPrintDialog(&p, this).exec() == QDialog::Accepted; };
    Hooks.AskPrintSetup = [this](QPrinter& p) {
        return QPageSetupDialog(&p, this).exec() == QDialog::Accepted;
    };
    FormActivate();
}

TForm3::~TForm3() = default;

QToolButton* TForm3::Button(const char* name, bool checkable) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setCheckable(checkable);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

void TForm3::FormActivate() {
    const int lang = store_.Language;
    for (const Caption& c : Captions) {
        const QString name = QString::fromLatin1(c.Name);
        const QString caption = Tr(lang, c.Pl, c.En), hint = Tr(lang, c.HintPl, c.HintEn);
        for (QObject* o : findChildren<QObject*>(name)) {
            if (auto* a = qobject_cast<QAction*>(o)) {
                a->setText(caption);
            } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
                if (*c.Pl || *c.En) b->setText(caption);
                b->setToolTip(hint);
            } else if (auto* l = qobject_cast<QLabel*>(o)) {
                l->setText(caption);
            } else if (auto* w = qobject_cast<QWidget*>(o)) {
                w->setToolTip(hint);
            }
        }
    }
    for (int i = 0; i < 5; ++i)
        menus_[i]->setTitle(Tr(lang, MenuCaptions[i].Pl, MenuCaptions[i].En));
    setWindowTitle(Tr(lang, "Rysowanie wykresu", "Drawing of graph"));
    Legend->Label2->adjustSize();
    ReadOut->SetLanguage(lang);
}

ChartStyle TForm3::Style() const {
    const DrawingColours& c = store_.Appearance.Colours;
    ChartStyle s;
    s.Background = c[ColourSlot::Background];
    s.Axes = c[ColourSlot::Axes];
    s.Series = c[ColourSlot::Chart];
    s.Grid = c[ColourSlot::Panel];
    s.ValuesPen = c[ColourSlot::Chart];
    s.Values = SpeedButton5->isChecked();
    s.Hatching = SpeedButton7->isChecked();
    s.ElementPairs = ElementPairs;
    s.ValuesFontSize = int(std::lround(Fonts[size_t(ChartFont::Values)].pixelSize() * 0.75));
    const ChartUnits u = Hooks.Units ? Hooks.Units() : ChartUnits();
    if (state_.ChartData.ComponentUnit) s.Unit = ComponentUnit(ShownQuantity(), u, true);
    return s;
}

ChartQuantity TForm3::ShownQuantity() const {
    // The node palette's component while it is shown, the element
    // palette's otherwise: the other palette's last choice stays in the
    // counters and is not the chart's.
    ChartQuantity q;
    const auto [kind, method] = Hooks.RunKind ? Hooks.RunKind() : std::pair{0, 0};
    q.ModeShapes = ModeShapeRun(kind, method);
    if (state_.NodeMode) {
        q.NodeComponent = store_.Counters.NodeComponent;
        q.NodeFamily = store_.Counters.ResultFamily;
        return q;
    }
    q.ElementComponent = store_.Counters.ElementComponent;
    q.ElementType = ChartElementType(store_, state_.ChartData, q.ElementComponent);
    q.Strains = state_.Palettes.Element.StrainBlock == 1;
    return q;
}

void TForm3::UstawWykres(bool Przytnij) {
    ChartPreparationMode m;
    m.PoSchematach = store_.MouseMode == Po_schematach;
    m.Przytnij = Przytnij;
    m.ElementPairs = ElementPairs;
    switch (PrepareChart(state_.ChartData, m)) {
    case ChartPreparation::Close:
        close();
        return;
    case ChartPreparation::NoDraw:
        return;
    case ChartPreparation::Draw:
        break;
    }
    if (!isVisible()) {
        // Placed before it shows, so that the window manager takes the place
        // as the program's, and again when its frame comes.
        PlaceBesideStructure();
        preparing_ = true;
        show();
        preparing_ = false;
    }
    raise();
    QApplication::processEvents();
    RysujWykres(true);
}

void TForm3::PlaceBesideStructure() {
    const QRect structure = Hooks.DrawnStructure ? Hooks.DrawnStructure() : QRect();
    if (!structure.isValid() || !screen()) return;
    const QRect frame = ExpectedFrame(this);
    const QRect placed = FitBeside(frame, structure, PlacingArea(this, frame.size()), QSize(420, 320));
    if (placed.size() != frame.size())
        resize(placed.width() - (frame.width() - width()), placed.height() - (frame.height() - height()));
    move(placed.topLeft());
}

void TForm3::RysujWykres(bool First) {
    if (!isVisible()) return;
    if (Hooks.ModelWindowEnabled) Hooks.ModelWindowEnabled(false);
    const int W = PaintBox1->width(), H = PaintBox1->height();
    if (W < 1 || H < 1) return;
    const TDataWykres& t = state_.ChartData;
    const ChartStyle st = Style();
    if (First) {
        PaintBox1->MarkerShown = {false, false};
        markers_.Left = MarkerLeftmost;
        markers_.Right = MarkerRightmost(W);
        for (MarkerPanel* m : {LeftMarker, RightMarker}) {
            m->setPalette(QPalette(QColor::fromRgb(st.Grid)));
            m->show();
        }
        LeftMarker->move(markers_.Left, 97 - LeftMarker->height());
        RightMarker->move(markers_.Right, 97 - RightMarker->height());
        LeftMarker->Field->setText(num::FormatGeneralComma(t.MinX, 3));
        RightMarker->Field->setText(num::FormatGeneralComma(t.MaxX, 3));
    }
    PaintBox1->MarkerColour = st.Grid;
    QImage picture(W, H, QImage::Format_RGB32);
    picture.fill(st.Background);
    {
        QPainter p(&picture);
        const ChartFonts& fonts = Fonts;
        const ChartPicture figures = ChartFigures(
            t, W, H, st, [&fonts](const QString& s, ChartFont f) { return ChartTextWidthOf(fonts, s, f); },
            [&fonts](ChartFont f) { return ChartTextHeightOf(fonts, f); });
        PaintChartFigures(p, figures.Figures, Fonts);
    }
    PaintBox1->Picture = std::move(picture);
    PaintBox1->update();
    if (Hooks.HideHint) Hooks.HideHint();
}

void TForm3::PlaceMarker(bool right, int left) {
    MarkerPanel* m = right ? RightMarker : LeftMarker;
    m->move(left, m->y());
    m->Field->setText(num::FormatGeneralComma(MarkerValue(state_.ChartData, left, PaintBox1->width()), 3));
    PaintBox1->MarkerX[right ? 1 : 0] = left - 5;
    PaintBox1->MarkerShown[right ? 1 : 0] = true;
    BitBtn3->setEnabled(true);
    PaintBox1->update();
}

void TForm3::TypedValue(bool right) {
    MarkerPanel* m = right ? RightMarker : LeftMarker;
    MarkerPanel* other = right ? LeftMarker : RightMarker;
    const std::optional<double> v = num::ParseComma(m->Field->text());
    if (!v) {
        if (Hooks.Message) Hooks.Message(16);
        return;
    }
    const TDataWykres& t = state_.ChartData;
    const double otherValue = num::ParseComma(other->Field->text()).value_or(right ? t.MinX : t.MaxX);
    const double kept = TypedMarkerValue(t, right, *v, otherValue);
    const int left = MarkerLeftOf(t, kept, PaintBox1->width());
    (right ? markers_.Right : markers_.Left) = left;
    m->move(left, m->y());
    m->Field->setText(num::FormatGeneralComma(kept, 3));
    PaintBox1->MarkerX[right ? 1 : 0] = left - 5;
    PaintBox1->MarkerShown[right ? 1 : 0] = true;
    BitBtn3->setEnabled(true);
    PaintBox1->update();
}

void TForm3::Edit2DblClick() {
    TypedValue(false);
}
void TForm3::Edit3DblClick() {
    TypedValue(true);
}

void TForm3::BitBtn3Click() {
    PaintBox1->MarkerShown = {false, false};
    PaintBox1->update();
    const std::optional<double> left = num::ParseComma(LeftMarker->Field->text());
    const std::optional<double> right = num::ParseComma(RightMarker->Field->text());
    if (!left || !right) return;
    if (!CutChart(state_.ChartData, *left, *right, ElementPairs)) return;
    BitBtn3->setEnabled(false);
    UstawWykres(true);
}

void TForm3::BitBtn2Click() {
    BitBtn3->setEnabled(false);
    KopiujWykres(state_.ChartData, state_.ChartCopy, true);
    UstawWykres(false);
}

void TForm3::Silywpasmie1Click() {
    const DrawingColours& c = store_.Appearance.Colours;
    Strip->setPalette(QPalette(QColor::fromRgb(c[ColourSlot::Background])));
    Strip->Grip->setPalette(QPalette(QColor::fromRgb(c[ColourSlot::Panel])));
    const std::optional<double> left = num::ParseComma(LeftMarker->Field->text());
    const std::optional<double> right = num::ParseComma(RightMarker->Field->text());
    if (!left || !right) return;
    const TDataWykres& t = state_.ChartData;
    const MarkerRange r = RangeOfMarkers(t, *left, *right, ElementPairs);
    // No point within reach of a marker gives no range to integrate over.
    if (r.P == 0 || r.Q == 0) {
        if (Hooks.Message) Hooks.Message(16);
        return;
    }
    if (r.P >= r.Q) return;
    const StripForces f = StripForcesOf(t, *left, *right, ElementPairs, Hooks.Thickness);
    if (!f.Computed) {
        if (Hooks.Message) Hooks.Message(16);
        return;
    }
    const ChartUnits u = Hooks.Units ? Hooks.Units() : ChartUnits();
    const StripForceTexts texts = StripForceReport(f, store_.Counters.ElementComponent, u.Force, u.Length,
                                                   ElementPairs, store_.Language);
    Strip->Label4->setText(texts.M);
    Strip->Label5->setText(texts.N);
    Strip->Label6->setText(texts.Note);
    Strip->adjustSize();
    if (!Strip->isVisible()) Strip->move(std::max(0, (PaintBox1->width() - Strip->width()) / 2), 110);
    Strip->show();
    Strip->raise();
    QApplication::processEvents();
}

void TForm3::BitBtn5Click() {
    Strip->hide();
    UstawWykres(true);
}

void TForm3::SpeedButton4Click() {
    if (SpeedButton4->isChecked()) {
        const ChartFonts& fonts = Fonts;
        const ChartLegend legend =
            LegendFigures(state_.ChartData, store_.Appearance.Colours[ColourSlot::Chart],
                          PlatformToRgb(store_.Appearance.LabelFont().Colour),
                          [&fonts](const QString& s, ChartFont f) { return ChartTextWidthOf(fonts, s, f); });
        Legend->Figures = legend.Figures;
        Legend->Fonts = Fonts;
        Legend->Background = store_.Appearance.Colours[ColourSlot::Background];
        Legend->resize(legend.Size);
        if (!Legend->isVisible())
            Legend->move(std::max(0, PaintBox1->width() - legend.Size.width() - 110), 60);
        Legend->show();
        Legend->raise();
    } else {
        Legend->hide();
    }
    QApplication::processEvents();
    RysujWykres(true);
}

void TForm3::SetChartType(uint8_t type) {
    state_.ChartData.WykresTypu = type;
    Liniowy1->setChecked(type == Liniowy);
    Supkowy1->setChecked(type == Slupkowy);
    RysujWykres(true);
}

void TForm3::ChooseFont(ChartFont font) {
    if (!Hooks.AskFont || !Hooks.AskFont(Fonts[size_t(font)])) return;
    Fonts[size_t(font)].setStyleStrategy(QFont::NoAntialias);
    RysujWykres(true);
}

void TForm3::ShowValueTip(QPoint at) {
    const TDataWykres& t = state_.ChartData;
    const ChartHit hit = t.IlWykres > 0
                             ? ChartPointAt(t, PaintBox1->width(), PaintBox1->height(), at.x(), at.y())
                             : ChartHit{};
    if (hit.Point == 0) {
        ReadOut->hide();
        return;
    }
    const ChartUnits u = Hooks.Units ? Hooks.Units() : ChartUnits();
    auto [kind, method] = Hooks.RunKind ? Hooks.RunKind() : std::pair{0, 0};
    ChartQuantity q = ShownQuantity();
    if (!t.ComponentUnit) {
        // A spectrum: periods in the time unit, coefficients without a unit.
        kind = method = 1;
        q = ChartQuantity();
    }
    const ValueTip tip = ChartValueTip(t.At(0, hit.Point), t.At(hit.Series, hit.Point), kind, method, q, u);
    ReadOut->SetLines(tip.X, tip.Y);
    QPoint place(at.x() + 12, at.y() - ReadOut->height() - 4);
    place.setX(std::clamp(place.x(), 0, std::max(0, PaintBox1->width() - ReadOut->width())));
    place.setY(std::clamp(place.y(), 0, std::max(0, PaintBox1->height() - ReadOut->height())));
    ReadOut->move(place);
    ReadOut->show();
    ReadOut->raise();
}

QImage TForm3::Picture() const {
    return PaintBox1->Shown();
}

void TForm3::SaveAsText() {
    if (!Hooks.AskSaveName) return;
    const QString name = Hooks.AskSaveName(QStringLiteral("*.txt (*.txt);;*.* (*)"), QStringLiteral("txt"));
    if (name.size() <= 1) return;
    const platform::FileFault fault = platform::WriteWholeFile(name, ChartText(state_.ChartData));
    if (fault != platform::FileFault::None && Hooks.Error)
        Hooks.Error(platform::WriteFaultMessage(fault, name, store_.Language));
}

void TForm3::SavePicture() {
    if (!Hooks.AskSaveName) return;
    const QString name = Hooks.AskSaveName(QStringLiteral("PNG (*.png);;Bitmaps (*.bmp)"), QString());
    if (name.size() <= 1) return;
    platform::FileFault fault = platform::FileFault::None;
    if (kelta::SavePicture(Picture(), name, &fault) == PictureSave::Failed && Hooks.Error)
        Hooks.Error(platform::WriteFaultMessage(fault, name, store_.Language));
}

void TForm3::CopyPicture() {
    QImage image = Picture();
    if (image.isNull()) return;
    if (Hooks.NoBackground && Hooks.NoBackground()) {
        const QRgb background = store_.Appearance.Colours[ColourSlot::Background] | 0xFF000000u;
        image = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] | 0xFF000000u) == background) line[x] = 0xFFFFFFFFu;
        }
    }
    platform::CopyImageToClipboard(image);
}

void TForm3::PrintPicture() {
    if (!Hooks.AskPrint || !Hooks.AskPrint(*printer_)) return;
    QPainter painter;
    if (!painter.begin(printer_.get())) return;
    PaintPictureOnPage(painter, Picture(), painter.viewport());
}

void TForm3::PrintSetup() {
    if (Hooks.AskPrintSetup) Hooks.AskPrintSetup(*printer_);
}

void TForm3::AreaResized() {
    // Each size gets its picture once the resizing has settled; until then
    // the cached picture is shown as it is.
    QTimer::singleShot(0, this, [this] {
        if (PaintBox1->Picture.size() != PaintBox1->size()) RysujWykres(true);
    });
}

void TForm3::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    FormActivate();
}

void TForm3::closeEvent(QCloseEvent* e) {
    FormClose();
    QMainWindow::closeEvent(e);
}

void TForm3::FormClose() {
    if (Hooks.ModelWindowEnabled) Hooks.ModelWindowEnabled(true);
    ElementPairs = false;
    if (Hooks.ElementPairsOff) Hooks.ElementPairsOff();
    ReadOut->hide();
    Strip->hide();
    BitBtn3->setEnabled(false);
    SpeedButton4->setChecked(false);
    Legend->hide();
    TDataWykres& t = state_.ChartData;
    for (int k = 0; k <= std::clamp(t.IlWykres, 0, MaxChartSeries); ++k)
        std::vector<float>().swap(t.Data[size_t(k)]);
    t.IlWykres = 0;
    // The model view's legend heading is the shown result's again.
    RestoreHeading(state_);
    if (Hooks.ClearPicked) Hooks.ClearPicked();
    const uint8_t previous = store_.PreviousMouseMode;
    const bool plain = previous == Zoom || previous == Select || previous == Move || previous == Rotate;
    if (Hooks.SetMode) Hooks.SetMode(plain ? previous : uint8_t(Zoom));
    if (Hooks.SendMainWindowBack) Hooks.SendMainWindowBack();
}

} // namespace kelta
