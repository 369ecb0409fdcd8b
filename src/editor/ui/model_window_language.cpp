// The model window's category list and its appearance commands: the three
// ribbon looks and the user's own profile.

#include <QAction>
#include <QComboBox>
#include <QFontDialog>
#include <QMenu>
#include <QPalette>
#include <QStatusBar>
#include <utility>

#include "core/language.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "editor/ui/ribbon_bar.h"
#include "editor/ui/ribbon_looks.h"
#include "view/drawing_colours.h"

namespace kelta {

namespace {

// The scheme named by the scheme list's text, 0 when none.
int SchemeNamed(const ModelStore& store, const QString& name) {
    if (name.isEmpty()) return 0;
    for (int s = 1; s <= std::min(store.Header.SchemeCount, 255); ++s)
        if (store.Settings.SchemeNameTable[size_t(s)] == name) return s;
    return 0;
}

} // namespace

void TForm2::RefillCategoryList() {
    auto& names = store_.Settings.CategoryNames;
    if (names[0].isEmpty()) names = SchemeCategoryNames(store_.Language);
    const int scheme = SchemeNamed(store_, ComboBox1->currentText());
    const int category =
        scheme > 0 ? store_.Settings.SchemeCategory[size_t(scheme)] : ComboBox2->currentIndex();
    ComboBox2->clear();
    for (const QString& n : names)
        ComboBox2->addItem(n);
    ComboBox2->setCurrentIndex(category >= 0 && category < ComboBox2->count() ? category : 0);
    if (store_.ResultsLoaded) ShowResultsCategory();
}

void TForm2::BuildProfileCommands() {
    auto action = [this](RibbonName name) { return RibbonControl<QAction>(name); };
    Zapiszswjprofil1 = action(Ribbon::Zapiszswjprofil1);
    Ladujprofil1 = action(Ribbon::Ladujprofil1);
    Wyglad1 = action(Ribbon::Wyglad1);
    Wyglad2 = action(Ribbon::Wyglad2);
    Wyglad3 = action(Ribbon::Wyglad3);
    connect(Zapiszswjprofil1, &QAction::triggered, this, [this] { Zapiszswjprofil1Click(); });
    connect(Ladujprofil1, &QAction::triggered, this, [this] { Ladujprofil1Click(); });
    connect(Wyglad1, &QAction::triggered, this, [this] { Wyglad1Execute(); });
    connect(Wyglad2, &QAction::triggered, this, [this] { Wyglad2Execute(); });
    connect(Wyglad3, &QAction::triggered, this, [this] { Wyglad3Execute(); });
    if (QAction* a = action(Ribbon::FontWymiar))
        connect(a, &QAction::triggered, this, [this] { FontWymiarExecute(); });
    if (QAction* a = action(Ribbon::Panelboczny1))
        connect(a, &QAction::triggered, this, [this] { Panelboczny1Click(); });
    AskFont = [this](FontSetting& f) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, FontOf(f), this);
        if (ok) f = SettingOf(chosen, f.Colour);
        return ok;
    };
}

void TForm2::FontWymiarExecute() {
    ChooseModelFont(3);
}

void TForm2::Panelboczny1Click() {
    ChooseModelFont(1);
}

void TForm2::ChooseModelFont(int slot) {
    FontSetting font = store_.Appearance.Fonts[size_t(slot)];
    if (!AskFont || !AskFont(font)) return; // cancelled: nothing changes
    store_.Appearance.Fonts[size_t(slot)] = font;
    // Applied as the profile is without a file, which also closes the
    // other windows; the side panel's lines follow their font.
    if (ApplySettingsHook) ApplySettingsHook();
    if (slot == 1) Panel3Resize();
    Repaint();
}

void TForm2::Wyglad1Execute() {
    ChooseLook(0);
}
void TForm2::Wyglad2Execute() {
    ChooseLook(1);
}
void TForm2::Wyglad3Execute() {
    ChooseLook(2);
}

void TForm2::ChooseLook(int look) {
    // The style first: the look's profile, when there is one, may name
    // another; without it the current colours and fonts are applied again.
    // The profile's fit and the repaints along the way are held: the picture
    // is drawn once, at the end, fitted when any step asked for a fit.
    ++drawsHeld_;
    try {
        SetLook(look);
        if (LoadLookHook) LoadLookHook(look);
        form1_.SwitchLanguage(store_.Language);
    } catch (...) {
        --drawsHeld_;
        throw;
    }
    if (--drawsHeld_ > 0) return;
    const bool fit = std::exchange(fitHeld_, false);
    repaintHeld_ = false;
    if (fit)
        FitAndRepaint();
    else
        Repaint();
}

void TForm2::Zapiszswjprofil1Click() {
    if (SaveProfileHook) SaveProfileHook();
    Repaint();
}

void TForm2::Ladujprofil1Click() {
    if (LoadProfileHook) LoadProfileHook();
    Repaint();
}

void TForm2::SetLook(int look) {
    // Another value leaves the look as it is.
    if (look < 0 || look > 2) return;
    look_ = look;
    frame_.Bar->SetStyle(RibbonLookStyle(look));
    // The status text takes its colour from the look's profile: the bar
    // under it takes the look's background.
    QPalette pal = statusBar()->palette();
    pal.setColor(QPalette::Window, QColor(RibbonLookColours(look).Background));
    pal.setColor(QPalette::WindowText, QColor(RibbonLookColours(look).Text));
    statusBar()->setPalette(pal);
    statusBar()->setAutoFillBackground(true);
}

} // namespace kelta
