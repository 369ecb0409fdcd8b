#include "results/ui/chart_readout.h"
#include "core/ui/captions.h"

#include <QLabel>

namespace kelta {

TText2Unit::TText2Unit(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("TText2Unit"));
    MarkAsWindow(this);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::ToolTipText));
    setPalette(pal);
    QFont bold(QStringLiteral("DejaVu Sans"));
    bold.setPixelSize(16);
    bold.setBold(true);
    Label26 = new QLabel(QStringLiteral("X="), this);
    Label26->setObjectName(QStringLiteral("Label26"));
    Label27 = new QLabel(QStringLiteral("Y="), this);
    Label27->setObjectName(QStringLiteral("Label27"));
    for (QLabel* l : {Label26, Label27}) {
        l->setFont(bold);
        l->setAttribute(Qt::WA_TranslucentBackground);
    }
    Label26->move(0, 0);
    Label27->move(0, 16);
    resize(128, 35);
    // Created disabled, as the read-out only shows values.
    setEnabled(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void TText2Unit::SetLines(const QString& x, const QString& y) {
    Label26->setText(x);
    Label27->setText(y);
    Label26->adjustSize();
    Label27->adjustSize();
    resize(std::max(Label26->width(), Label27->width()) + 2, 35);
}

void TText2Unit::SetLanguage(int language) {
    setToolTip(language == 1 ? QStringLiteral("Take & Move to insert label on the screen")
                             : QStringLiteral("Chwyć i przesuń, aby umieścić etykietę na ekranie"));
}

} // namespace kelta
