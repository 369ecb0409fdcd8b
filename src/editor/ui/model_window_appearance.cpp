#include "editor/ui/model_window_appearance.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "core/model_store.h"
#include "editor/ui/model_window.h"
#include "editor/ui/preview_box.h"

namespace kelta {

namespace {

// Panel sizes beyond these would push the drawing area out of the window.
constexpr int MaxPanelSize = 2000;

void PaintWidget(QWidget* w, QRgb colour) {
    if (!w) return;
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor(colour));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// A label takes the colour and the family of a profile font.
void FontOnLabel(QLabel* l, const FontSetting& f) {
    if (!l) return;
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(PlatformToRgb(f.Colour)));
    l->setPalette(pal);
    if (!f.Name.isEmpty()) {
        QFont font = l->font();
        font.setFamily(f.Name);
        l->setFont(font);
    }
}

} // namespace

void ModelWindowAppearance::GatherAppearance(AppearanceProfile& p) const {
    p.Hints = form2_.frame_.Hints && form2_.frame_.Hints->isChecked();
    p.Look = form2_.Look();
    const QPalette pal = form2_.palette();
    for (int n = 1; n <= ProfileColourCount; ++n) {
        // A system colour read from a profile stays one as long as the colour
        // it stands for is the one in use.
        const int32_t kept = p.Colours[size_t(n - 1)];
        const QRgb now = store_.Appearance.Colours.Values[size_t(n - 1)];
        if (!(kept < 0 && ProfileColourToRgb(kept, pal) == now))
            p.Colours[size_t(n - 1)] = RgbToPlatform(now);
    }
    if (form2_.Panel1) p.LeftPanelWidth = form2_.Panel1->width();
    if (form2_.Panel2) p.TopPanelHeight = form2_.Panel2->height();
    for (int i = 0; i < 4; ++i)
        p.Fonts[size_t(i)] = store_.Appearance.Fonts[size_t(i)];
    // The analysis kind is kept in the profile, though a read does not
    // restore it.
    if (form2_.analysisGroups_.Kind) p.AnalysisKind = form2_.analysisGroups_.Kind->currentIndex();
}

void ModelWindowAppearance::ApplyAppearance(const AppearanceProfile& p, bool fileRead) {
    if (fileRead) {
        if (form2_.frame_.Hints) form2_.frame_.Hints->setChecked(p.Hints);
        form2_.SetLook(p.Look);
        const QPalette pal = form2_.palette();
        for (int n = 1; n <= ProfileColourCount; ++n)
            store_.Appearance.Colours.Values[size_t(n - 1)] =
                ProfileColourToRgb(p.Colours[size_t(n - 1)], pal);
        for (int i = 0; i < 4; ++i)
            store_.Appearance.Fonts[size_t(i)] = p.Fonts[size_t(i)];
        form2_.SetSidePanelSizes(std::clamp(p.LeftPanelWidth, 0, MaxPanelSize),
                                 std::clamp(p.TopPanelHeight, 0, MaxPanelSize));
        // Whatever kind the file names, a read profile starts from linear
        // statics; the list's change handler presets the analysis dialog.
        if (form2_.analysisGroups_.Kind) form2_.analysisGroups_.Kind->setCurrentIndex(0);
    }
    PaintPanels();
}

void ModelWindowAppearance::PaintPanels() {
    const DrawingColours& c = store_.Appearance.Colours;
    // The side panel's parts, the scheme toolbar and the splitters take the
    // panel colour.
    for (QWidget* w : {form2_.Panel1, form2_.Panel2, form2_.Panel3, form2_.Panel5, form2_.Panel6,
                       static_cast<QWidget*>(form2_.Panel9), static_cast<QWidget*>(form2_.Splitter1),
                       static_cast<QWidget*>(form2_.SidePanelSplitter)})
        PaintWidget(w, c[ColourSlot::Panel]);
    PaintWidget(form2_.PaintBox3, c[ColourSlot::Background]);
    PaintWidget(form2_.InfoPanel, c[ColourSlot::Background]);
    // The scheme label and the status text take the colours and names of
    // fonts 1 and 2.
    FontOnLabel(form2_.Label15, store_.Appearance.Fonts[0]);
    FontOnLabel(form2_.StatusText, store_.Appearance.Fonts[1]);
}

} // namespace kelta
