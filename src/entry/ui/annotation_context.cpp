/*
 * Converts points between the screen, the model window and its drawing area, and routes a drag's
 * mouse events to one handler through an application-wide event filter that lives from Start to
 * Stop.
 */
#include "entry/ui/annotation_context.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "core/model_store.h"
#include "platform/cursor.h"

namespace kelta {

QPoint AnnotationContext::ToArea(QPoint host) const {
    // Without the link the offset is zero and the point comes back unchanged. With the area at
    // (100, 50), host point (130, 80) becomes (30, 30).
    const QRect area = Links.DrawingAreaRect ? Links.DrawingAreaRect() : QRect();
    return host - area.topLeft();
}

QPoint AnnotationContext::ToHost(QPoint area) const {
    const QRect rect = Links.DrawingAreaRect ? Links.DrawingAreaRect() : QRect();
    return area + rect.topLeft();
}

QPoint AnnotationContext::HostAt(QPoint global) const {
    return Host ? Host->mapFromGlobal(global) : global;
}

void AnnotationContext::MoveCursorTo(QPoint host) const {
    if (Host) platform::MoveCursor(Host->mapToGlobal(host));
}

int AnnotationContext::Mode() const {
    return Store.MouseMode;
}

void MouseCapture::Start(Handler handler) {
    // A second Start just swaps the handler; the filter is already installed.
    if (!handler_) qApp->installEventFilter(this);
    handler_ = std::move(handler);
}

void MouseCapture::Stop() {
    if (handler_) qApp->removeEventFilter(this);
    handler_ = nullptr;
}

bool MouseCapture::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if (t != QEvent::MouseMove && t != QEvent::MouseButtonRelease) return false;
    // The window gets the event first and hands it to a widget: take it once,
    // at the widget.
    if (!watched->isWidgetType()) return false;
    // Stop empties handler_, which would destroy the function while it is still running; the copy
    // keeps it alive.
    Handler h = handler_; // the handler may stop the capture
    if (h) h(*static_cast<QMouseEvent*>(event));
    return true;
}

} // namespace kelta
