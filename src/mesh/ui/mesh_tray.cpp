#include "mesh/ui/mesh_tray.h"

#include <algorithm>

#include <QCoreApplication>
#include <QRect>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "core/input_wait.h"
#include "core/ui/progress_tray.h"
#include "mesh/mesh_texts.h"

namespace kelta {

MeshTray::MeshTray(QWidget* parent) : tray_(std::make_unique<TTacka>(parent)) {
    tray_->setObjectName(QStringLiteral("Tacka"));
    QObject::connect(tray_->Button3, &QPushButton::clicked, tray_.get(), [this] {
        tray_->Tag = 0;
        if (closeStops_)
            tray_->Tag = 1;
        else
            tray_->hide();
    });
    QObject::connect(tray_->Button1, &QPushButton::clicked, tray_.get(), [this] {
        tray_->Tag = 0;
        if (Compute) Compute();
    });
}

MeshTray::~MeshTray() = default;

void MeshTray::Open(const QString& title, const QString& runCaption, const QString& text,
                    const QString& closeCaption) {
    closeStops_ = closeCaption == QLatin1String("Przerwij") || closeCaption == QLatin1String("Break");
    OtworzDlg(*tray_, title, runCaption, QString(), closeCaption, text);
    Place();
}

void MeshTray::Place() {
    if (!Area || !tray_->isVisible()) return;
    const QRect area = Area();
    if (area.width() <= 20 || area.height() <= 20) return;
    const QSize wanted = tray_->sizeHint().expandedTo(tray_->minimumSizeHint());
    tray_->resize(std::min(wanted.width(), area.width() - 20), std::min(wanted.height(), area.height() - 20));
    tray_->move(area.topLeft() + QPoint(10, 10));
}

void MeshTray::SetProgress(int position) {
    tray_->ProgressBar1->setValue(std::clamp(position, 0, 100));
}

bool MeshTray::StopRequested() const {
    return tray_->Tag == 1;
}

void MeshTray::ClearStop() {
    tray_->Tag = 0;
}

void MeshTray::ProcessEvents() {
    if (!QCoreApplication::instance()) return;
    InputBlocker blocker{{tray_->Button3}};
    QCoreApplication::processEvents();
}

void MeshTray::Wait(int milliseconds) {
    WaitMS(milliseconds, {tray_->Button3});
}

void MeshTray::Hide() {
    tray_->hide();
}

void MeshTray::ApplyLanguage(int language) {
    // The texts are set again only when they are the run's own; the bar and
    // the buttons' visibility stay as they are.
    const MeshTrayText shown{tray_->Label1->text(), tray_->Button1->text(), tray_->Memo1->toPlainText(),
                             tray_->Button3->text()};
    const MeshTrayText now = TrayTextIn(shown, language);
    if (now.Title == shown.Title && now.Text == shown.Text) return;
    tray_->Label1->setText(now.Title);
    tray_->Button1->setText(now.RunCaption);
    tray_->Memo1->setPlainText(now.Text);
    tray_->Button3->setText(now.CloseCaption);
    closeStops_ = now.CloseCaption == QLatin1String("Przerwij") || now.CloseCaption == QLatin1String("Break");
}

} // namespace kelta
