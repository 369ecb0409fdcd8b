// The chart window, the section diagram window and the chart commands wired
// to the model window: the repeat button, the spectra, the section line and
// the chart over schemes picked on the view, and the scheme chooser's
// section chart.

#include "app/wiring_charts.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>

#include "analysis/binary_results.h"
#include "analysis/results_loading.h"
#include "app/application.h"
#include "core/file_names.h"
#include "core/messages.h"
#include "core/model_store.h"
#include "core/numbers.h"
#include "core/ui/main_window.h"
#include "core/ui/options_dialog.h"
#include "core/unit_names.h"
#include "editor/charts_picked.h"
#include "editor/ui/model_window.h"
#include "register/ui/units_window.h"
#include "results/chart_commands.h"
#include "results/scheme_switch.h"
#include "results/section_chart.h"
#include "results/ui/chart_window.h"
#include "results/ui/results_display.h"
#include "results/ui/section_window.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

namespace kelta {

SectionChartHooks ApplicationWindows::SectionHooks(ModelStore& store, Uses<ResultScene> links) {
    SectionChartHooks h;
    h.SetMode = [this](uint8_t mode) { Form1->UstawTryb(mode); };
    h.Multigraph = [&store] { return store.Options.Multigraph; };
    h.UntickMultigraph = [this, &store] {
        store.Options.Multigraph = false;
        ResultView->MultiDiagram = false;
        PagesDlg->CheckBox77->setChecked(false);
    };
    h.OpenChooser = [this] {
        SchemeChooser->SetOkTag(20);
        SchemeChooser->Show();
    };
    auto legend = [this, &store] {
        return SectionLegend(store.Language, Form2->Side().Scheme->value(), Form2->Side().Scheme->toolTip());
    };
    h.Sample = [this, &store, legend](int n) {
        float minimum = 0, maximum = 0;
        SectionValueRange(store, *ResultView, minimum, maximum);
        Rysuj_Wykres_Pojedynczy(ResultView->ChartData, n, View->Area->Buffer(), minimum, maximum, legend());
    };
    h.ByElements = [this, &store, legend](int n) {
        return Rysuj_Wykres_Pojedynczy_po_elementach(ResultView->ChartData, n, store, *ResultView,
                                                     Display->Buffers.Averages, legend()) > 0;
    };
    h.ShowScheme = [this, links](int scheme) {
        if (Form2->Side().Scheme->value() != scheme)
            Form2->Side().Scheme->setValue(scheme);
        else
            links.Get<ResultScene>().ZmianaSchematu();
    };
    h.ElementPairs = [this](bool on) { Form3->ElementPairs = on; };
    h.ShowChart = [this] { Form3->UstawWykres(false); };
    h.EnableRepeat = [this](bool on) { Form2->Charts().Repeat->setEnabled(on); };
    return h;
}

void ApplicationWindows::SpektrClick(ModelStore& store, int k) {
    QString text = ResultsNames->TextPath;
    if (text.isEmpty() && OpenResults->IsOpen())
        text = FindWithExtensionCase(ReplaceExtension(OpenResults->Info().Path, QStringLiteral(".WYN")));
    const std::array<float, 7> reals =
        OpenResults->IsOpen() ? OpenResults->Info().RunReals : std::array<float, 7>{};
    // The table is read from the text results beside the results shown,
    // which a later run may have written anew: only the shown run's is drawn.
    if (OpenResults->IsOpen()) {
        const QString other = OtherRunText(text, OpenResults->Info().RunIntegers, reals, store.Language);
        if (!other.isEmpty()) {
            Links.Get<MessagePresenter>().ShowMessage(MessageKind::Information,
                                                      MessageTitle(MessageKind::Information, store.Language),
                                                      other, mbOK, store.Language);
            return;
        }
    }
    Form3->ElementPairs = false;
    if (!SpectrumChart(ResultView->ChartData, text, reals, k)) return;
    KopiujWykres(ResultView->ChartData, ResultView->ChartCopy, false);
    Form3->UstawWykres(false);
}

void ApplicationWindows::InstallCharts(ModelStore& store, ChartWiringUses links) {
    Form3 = std::make_unique<TForm3>(store, *ResultView);
    // A move of the model window leaves the view as it is while the chart
    // window is shown.
    Form2->ChartWindowVisibleHook = [this] { return Form3->isVisible(); };
    InstallChartWindowHooks(store, links);
    InstallSectionWindow(store, links);
    InstallChartServices(store, links);
    InstallSpectrumMenu(store);
    InstallChartPicks(store, links);
}

// What the chart window asks of the rest of the program.
void ApplicationWindows::InstallChartWindowHooks(ModelStore& store, Uses<MessagePresenter> links) {
    TForm3::Services& h = Form3->Hooks;
    h.ModelWindowEnabled = [this](bool on) { Form2->SetModelWindowEnabled(on); };
    h.DrawnStructure = [this, &store] {
        // The nodes of the mesh shown, as the view projects them, within
        // the drawing area.
        QRect box;
        for (int n = 1; n <= store.Counters.NN; ++n) {
            if (!store.HasMeshRecord(n)) continue;
            QPoint at;
            View->View.XYZ(store.Mesh(n).Coordinates, at);
            box |= QRect(at, QSize(1, 1));
        }
        QWidget* area = View->Area;
        if (box.isEmpty() || !area->isVisible()) return QRect();
        box = box.adjusted(-20, -20, 20, 20) & area->rect();
        return QRect(area->mapToGlobal(box.topLeft()), box.size());
    };
    h.Units = [this, &store] {
        ChartUnits u;
        u.Force = UnitName(ForceUnitNames, store.Units.ForceUnit);
        u.Length = UnitName(LengthUnitNames, store.Units.LengthUnit);
        u.Time = UnitName(TimeUnitNames, store.Units.TimeUnit);
        u.Stress = Jednostki->Labels().Stress;
        return u;
    };
    h.RunKind = [this] {
        if (!OpenResults->IsOpen()) return std::pair{0, 0};
        return std::pair{int(OpenResults->Info().RunIntegers[0]), int(OpenResults->Info().RunIntegers[1])};
    };
    h.NoBackground = [this] {
        return Form2->Charts().NoBackground && Form2->Charts().NoBackground->isChecked();
    };
    h.HideHint = [this] { Form1->HideHints(); };
    h.ClearPicked = [this] { Form2->Mouse.PickedItem = 0; };
    h.SetMode = [this](uint8_t mode) { Form1->UstawTryb(mode); };
    h.SendMainWindowBack = [this] {
        if (Form1->isVisible()) Form1->lower();
    };
    h.Message = [&store, links](int code) { MessageOut(store, links, uint8_t(code)); };
    h.Error = [&store, links](const QString& text) {
        links.Get<MessagePresenter>().ShowMessage(MessageKind::Error, QString(), text, mbOK, store.Language);
    };
    // A wall's thickness is text cell 1 of the element's section entry.
    h.Thickness = [&store](int e) -> std::optional<double> {
        if (!store.HasMeshRecord(e)) return std::nullopt;
        const int entry = store.Mesh(e).Section;
        if (entry < 1 || entry > RegisterSize) return std::nullopt;
        return num::ParseComma(store.Register.Entry(entry).Cells[1]);
    };
    // The chart of a model closed or cleared goes with it.
    store.ResetHooks.push_back([this](ModelStore&) {
        ResultView->ChartData.IlWykres = 0;
        ResultView->ChartCopy.IlWykres = 0;
        if (UnitWykres) UnitWykres->Reset();
    });
}

// The section chart along a line drawn on the view ("Przekrój").
void ApplicationWindows::InstallSectionWindow(ModelStore& store, ChartWiringUses links) {
    UnitWykres = std::make_unique<TUnitWykres>(store, *ResultView, Form2.get());
    UnitWykres->Project = [this](const TPoint3D& p, QPoint& at) { return View->View.XYZ(p, at); };
    UnitWykres->DrawSectionLine = [this, &store](QPoint a, QPoint b, const QString& symbol) {
        const DrawingColours& c = store.Appearance.Colours;
        PaintSectionLine(View->Area->Bitmap().Image(), a, b, symbol, c[ColourSlot::Axes],
                         c[ColourSlot::Panel]);
        View->FormPaint();
    };
    UnitWykres->DrawChart = [this, &store, links] {
        return SectionByElements(*ResultView, store.Counters.ElementComponent, SectionHooks(store, links));
    };
    UnitWykres->Inform = [&store, links](const QString& text) {
        const auto kind = MessageKind::Information;
        links.Get<MessagePresenter>().ShowMessage(kind, MessageTitle(kind, store.Language), text, mbOK,
                                                  store.Language);
    };
    UnitWykres->Closed = [this] { Form3->ElementPairs = false; };
    UnitWykres->Message = [&store, links](int code) { MessageOut(store, links, uint8_t(code)); };
}

// The results' services for the charts: "Powtórz", zoom, the windows shown.
void ApplicationWindows::InstallChartServices(ModelStore& store, Uses<ResultScene> links) {
    ChartServices = std::make_unique<ChartResultsServices>();
    ChartServices->DisableRepeat = [this] { Form2->Charts().Repeat->setEnabled(false); };
    // The button's own state: the model window is disabled while a chart shows.
    ChartServices->RepeatEnabled = [this] { return Form2->Charts().Repeat->isEnabledTo(Form2.get()); };
    // A zoom step keeps the line that "Powtórz" samples on the same model
    // points: both the chart on show and its copy are projected again.
    ChartServices->Reproject = [this] {
        ReprojectSectionLine(ResultView->ChartCopy, View->View);
        ReprojectSectionLine(ResultView->ChartData, View->View);
    };
    ChartServices->ActivateCharts = [this] { Form3->FormActivate(); };
    ChartServices->ActivateSection = [this] { UnitWykres->FormActivate(); };
    ChartServices->ShowSection = [this] {
        UnitWykres->FormActivate();
        UnitWykres->adjustSize();
        if (!UnitWykres->isVisible()) UnitWykres->move(150, 100);
        UnitWykres->show();
        UnitWykres->raise();
    };
    MultiSchemeSectionChart = [this, &store, links](const std::vector<int>& schemes) {
        kelta::MultiSchemeSectionChart(*ResultView, schemes, SectionHooks(store, links));
    };

    // "Powtórz" repeats the last section chart.
    QObject::connect(Form2->Charts().Repeat, &QToolButton::clicked, Form2.get(), [this, &store, links] {
        PowtrzPoprostej1Click(*ResultView, SectionHooks(store, links));
    });
}

void ApplicationWindows::InstallSpectrumMenu(ModelStore& store) {
    // The seven response spectra of a spectral analysis, beside the other
    // charts of the results view.
    if (QToolButton* spectra = Form2->ResultsSetup().Spectrum) {
        spectra->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(spectra);
        for (int k = 1; k <= 7; ++k) {
            QAction* a = menu->addAction(SpectrumMenuText(k, store.Language));
            a->setObjectName(QStringLiteral("Spektr%1").arg(k));
            QObject::connect(a, &QAction::triggered, Form2.get(),
                             [this, &store, k] { SpektrClick(store, k); });
        }
        spectra->setMenu(menu);
        // The items follow the language with the rest of the model window.
        Form2->CaptionsHook = [previous = Form2->CaptionsHook, menu, &store] {
            if (previous) previous();
            const QList<QAction*> items = menu->actions();
            for (int k = 1; k <= items.size(); ++k)
                items[k - 1]->setText(SpectrumMenuText(k, store.Language));
        };
    }
}

// The charts picked on the view, handed over by the release handler.
void ApplicationWindows::InstallChartPicks(ModelStore& store, Uses<ResultScene> links) {
    Form2->SectionLineFinished = [this, &store, links] {
        PointerState::MouseState& m = Form2->Mouse;
        m.PickedItem = 0;
        SectionLineEnds ends;
        ends.PressPoint = m.PressPoint;
        ends.LastPoint = m.LastPoint;
        ends.PressPoint3D = m.PressPoint3D;
        ends.CursorPoint3D = m.CursorPoint3D;
        kelta::SectionLineFinished(*ResultView, ends, SectionHooks(store, links));
    };
    Form2->SchemeChartRelease = [this, &store](int x, int y, bool shift) {
        Form2->Mouse.LastPoint = QPoint(x, y);
        if (!OpenResults->IsOpen()) return;
        SchemeChartContext c{store, *ResultView, *OpenResults, Display->Buffers.Cache};
        SchemeChartHooks hooks;
        hooks.SetMode = [this](uint8_t mode) { Form1->UstawTryb(mode); };
        hooks.ShowChart = [this] {
            Form3->ElementPairs = false;
            Form3->UstawWykres(false);
        };
        hooks.MarkItem = [this](const TPoint3D& at) {
            QPoint p;
            if (!View->View.XYZ(at, p)) return;
            View->Area->DrawOnScreen([p](QPainter& painter) {
                painter.setPen(QColor(255, 0, 0));
                painter.setBrush(Qt::NoBrush);
                painter.drawEllipse(p, 5, 5);
            });
        };
        PoSchematachStep(c, Form2->Mouse.PickedItem, shift, hooks);
    };
}

} // namespace kelta
