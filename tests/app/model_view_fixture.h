#pragma once
// The running program with a model opened from a file, offscreen, and mouse
// events sent to its drawing area as the window system delivers them.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "app_fixture.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

namespace kelta::test {

struct ModelViewWindow : ::testing::Test {
    QTemporaryDir dir;
    ModelStore store;
    std::unique_ptr<ApplicationWindows> windows;
    DrawingArea* area = nullptr;

    // Starts the program on the model that write puts at the path given,
    // and waits for its `objects` objects and its picture. The messages,
    // when given, answer the program's questions.
    void Open(const std::function<bool(const QString&)>& write, int objects, MessagePresenter* messages = nullptr) {
        App();
        const QString path = dir.filePath("model.klt");
        ASSERT_TRUE(write(path));
        windows = std::make_unique<ApplicationWindows>(store, QStringList{path});
        if (messages) windows->Links.Install(*messages);
        windows->Start();
        ASSERT_TRUE(WaitFor([&] { return windows->Form2->isVisible() && store.Header.N == objects; }));
        area = windows->View->Area;
        ASSERT_TRUE(WaitFor([&] { return !area->ScreenImage().isNull(); }));
        windows->Form2->Repaint();
    }
    void TearDown() override {
        if (!windows) return;
        windows->Form2->hide();
        windows->Form1->hide();
    }
    // The pixel of a model point on the drawing area.
    QPoint Pixel(TPoint3D p) const {
        QPoint q;
        windows->View->View.XYZ(p, q);
        return q;
    }
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
              Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QMouseEvent e(type, QPointF(at), area->mapToGlobal(QPointF(at)), button, held, keys);
        QCoreApplication::sendEvent(area, &e);
    }
};

} // namespace kelta::test
