#include "core/ui/about_box.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/model_store.h"
#include "core/ui/captions.h"

namespace kelta {

namespace {
const CaptionText kAboutCaptions[] = {
    {"", "O programie", "About"},
};
} // namespace

TAboutBox::TAboutBox(ModelStore& store, QWidget* parent) : QDialog(parent), store_(store) {
    setObjectName(QStringLiteral("TAboutBox"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    auto* name = new QLabel(QStringLiteral("Kelta Free"), this);
    name->setObjectName(QStringLiteral("ProductName"));
    QFont f = name->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    name->setFont(f);
    layout->addWidget(name, 0, Qt::AlignHCenter);
    auto* version = new QLabel(QStringLiteral("v.0.29"), this);
    version->setObjectName(QStringLiteral("Version"));
    layout->addWidget(version, 0, Qt::AlignHCenter);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    ApplyCaptions(this, kAboutCaptions, store_.Language);
}

void TAboutBox::showEvent(QShowEvent* event) {
    ApplyCaptions(this, kAboutCaptions, store_.Language);
    QDialog::showEvent(event);
}

TCalc::TCalc(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TCalc"));
    setWindowTitle(QStringLiteral("Calc"));
    auto* layout = new QVBoxLayout(this);
    Banner = new QFrame(this);
    Banner->setObjectName(QStringLiteral("Banner"));
    Banner->setMinimumSize(200, 40);
    Banner->setAutoFillBackground(true);
    Banner->setMouseTracking(true);
    Banner->installEventFilter(this);
    layout->addWidget(Banner);
}

bool TCalc::eventFilter(QObject* watched, QEvent* event) {
    // The banner turns cream-coloured when the mouse moves over it.
    if (watched == Banner && event->type() == QEvent::MouseMove) {
        QPalette p = Banner->palette();
        p.setColor(QPalette::Window, QColor(255, 251, 240));
        Banner->setPalette(p);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kelta
