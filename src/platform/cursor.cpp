#include "platform/cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace kelta::platform {

void MoveCursor(QPoint global) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    QCursor::setPos(global);
}

} // namespace kelta::platform
