#include "results/ui/animation_windows.h"

#include <algorithm>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/model_store.h"
#include "core/ui/captions.h"

namespace kelta {

namespace {

void Paint(QWidget* w, QRgb background, QRgb text) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(background));
    p.setColor(QPalette::WindowText, QColor(text));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

TForm17::TForm17(ModelStore& store, QWidget* parent) : QFrame(parent), store_(store) {
    setObjectName(QStringLiteral("Form17"));
    MarkAsWindow(this);
    setFrameShape(QFrame::NoFrame);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setFixedSize(273, 155);
    outer->addWidget(Panel1);

    auto label = [this](const char* name, QRect at) {
        auto* l = new QLabel(Panel1);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(at);
        return l;
    };
    Label56 = label("Label56", {10, 6, 200, 16});
    QFont bold = Label56->font();
    bold.setBold(true);
    Label56->setFont(bold);
    SpinEdit2 = new QSpinBox(Panel1);
    SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
    SpinEdit2->setRange(1, 1000);
    SpinEdit3 = new QSpinBox(Panel1);
    SpinEdit3->setObjectName(QStringLiteral("SpinEdit3"));
    SpinEdit3->setRange(0, 100000);
    SpinEdit3->setSingleStep(100);
    // "Powtórz [repeats] razy" and "Opóźnienie [delay] ms": each box in its
    // caption's gap, the words beside it.
    auto gapRow = [this](const char* name, QSpinBox* box, int y) {
        auto* row = new QWidget(Panel1);
        row->setObjectName(QStringLiteral("%1Row").arg(QString::fromLatin1(name)));
        row->setGeometry(10, y, 235, 24);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        box->setParent(row);
        box->setFixedWidth(80);
        gapCaptions_.emplace_back(row, name, std::vector<QWidget*>{box}, h);
        return gapCaptions_.back().Holder();
    };
    gapCaptions_.reserve(2);
    Label54 = gapRow("Label54", SpinEdit2, 28);
    Label55 = gapRow("Label55", SpinEdit3, 54);
    CheckBox10 = new QCheckBox(Panel1);
    CheckBox10->setObjectName(QStringLiteral("CheckBox10"));
    CheckBox10->setGeometry(10, 82, 230, 18);
    CheckBox9 = new QCheckBox(Panel1);
    CheckBox9->setObjectName(QStringLiteral("CheckBox9"));
    CheckBox9->setGeometry(10, 102, 230, 18);
    Label57 = label("Label57", {10, 130, 40, 16});
    Label57->setText(QStringLiteral("more..."));
    // As wide as its text in the font it has; its button beside it.
    Label57->resize(Label57->sizeHint().width(), 16);
    SpeedButton48 = new QToolButton(Panel1);
    SpeedButton48->setObjectName(QStringLiteral("SpeedButton48"));
    SpeedButton48->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    SpeedButton48->setGeometry(Label57->geometry().right() + 4, 126, 24, 22);
    Button2 = new QPushButton(QStringLiteral("OK"), Panel1);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setFont(bold);
    Button2->setDefault(true);
    Button2->setGeometry(160, 124, 75, 25);
    // KELTA down the right edge.
    QFont letter = bold;
    letter.setPixelSize(16);
    const QString name = QStringLiteral("KELTA");
    for (int i = 0; i < name.size(); ++i) {
        QLabel* l = label(qPrintable(QStringLiteral("Letter%1").arg(i + 1)), {250, 8 + 28 * i, 16, 24});
        l->setText(name.mid(i, 1));
        l->setFont(letter);
        letters_.push_back(l);
    }

    connect(SpinEdit2, &QSpinBox::valueChanged, this, [this](int v) {
        if (loading_) return;
        store_.Options.AnimationRepeats = v;
        if (OptionsChanged) OptionsChanged();
    });
    connect(SpinEdit3, &QSpinBox::valueChanged, this, [this](int v) {
        if (loading_) return;
        store_.Options.AnimationDelayMs = v;
        if (OptionsChanged) OptionsChanged();
    });
    connect(CheckBox10, &QCheckBox::toggled, this, [this](bool on) {
        if (loading_) return;
        store_.Options.AnimationBackAndForth = on;
        if (OptionsChanged) OptionsChanged();
    });
    connect(CheckBox9, &QCheckBox::toggled, this, [this](bool on) {
        if (loading_) return;
        store_.Options.CommonScale = on;
        if (OptionsChanged) OptionsChanged();
    });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(SpeedButton48, &QToolButton::clicked, this, [this] {
        if (ToggleOptionsDialog) ToggleOptionsDialog();
    });
    FormActivate();
    hide();
}

void TForm17::FormActivate() {
    const bool en = store_.Language == 1;
    setWindowTitle(en ? QStringLiteral("Options") : QStringLiteral("Opcje"));
    Label56->setText(en ? QStringLiteral("Parameters of animation") : QStringLiteral("Parametry animacji"));
    Label54->setText(en ? QStringLiteral("Repeat                              times")
                        : QStringLiteral("Powtórz                             razy"));
    Label55->setText(en ? QStringLiteral("Delay                                 ms")
                        : QStringLiteral("Opóźnienie                        ms"));
    // The boxes one under the other: the first words as wide as the wider.
    int first = 0;
    for (const GapCaption& c : gapCaptions_) {
        c.Update();
        c.Pieces()[0]->setMinimumWidth(0);
        first = std::max(first, c.Pieces()[0]->sizeHint().width());
    }
    for (const GapCaption& c : gapCaptions_)
        c.Pieces()[0]->setMinimumWidth(first);
    CheckBox10->setText(en ? QStringLiteral("Animation \"go and back\"")
                           : QStringLiteral("Animacja \"idź i wróć\""));
    CheckBox9->setText(en ? QStringLiteral("Common scale") : QStringLiteral("Wspólna skala"));
    const QRgb panel = store_.Appearance.Colours[ColourSlot::Panel];
    const QRgb text = PlatformToRgb(store_.Appearance.Fonts[1].Colour);
    Paint(this, panel, text);
    Paint(Panel1, panel, text);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label56, Label54, Label55, Label57, CheckBox10, CheckBox9})
        Paint(w, panel, text);
    for (const GapCaption& c : gapCaptions_)
        for (QLabel* piece : c.Pieces())
            Paint(piece, panel, text);
    for (QLabel* l : letters_)
        Paint(l, panel, qRgb(128, 0, 128));
    SetOptions(store_.Options.CommonScale, store_.Options.AnimationDelayMs);
    loading_ = true;
    SpinEdit2->setValue(store_.Options.AnimationRepeats);
    CheckBox10->setChecked(store_.Options.AnimationBackAndForth);
    loading_ = false;
}

void TForm17::SetOptions(bool commonScale, int delay) {
    loading_ = true;
    CheckBox9->setChecked(commonScale);
    SpinEdit3->setValue(delay);
    loading_ = false;
}

void TForm17::Button2Click() {
    if (isVisible()) hide();
}

TUnitStop::TUnitStop(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("UnitStop"));
    MarkAsWindow(this);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSizeConstraint(QLayout::SetFixedSize);
    SpeedButton47 = new QPushButton(QStringLiteral("    STOP"), this);
    SpeedButton47->setObjectName(QStringLiteral("SpeedButton47"));
    QFont bold = SpeedButton47->font();
    bold.setBold(true);
    SpeedButton47->setFont(bold);
    SpeedButton47->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    SpeedButton47->setFixedSize(113, 33);
    v->addWidget(SpeedButton47);
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setRange(5, 500);
    TrackBar1->setValue(100);
    TrackBar1->setFixedWidth(113);
    v->addWidget(TrackBar1);
    connect(SpeedButton47, &QPushButton::clicked, this, [this] {
        if (Stop) Stop();
    });
    connect(TrackBar1, &QSlider::valueChanged, this, [this](int v) {
        if (Speed) Speed(v);
    });
    hide();
}

} // namespace kelta
