#pragma once
// One application object for the whole test program (windows need it).

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QStandardPaths>
#include <cmath>
#include <functional>

#include "app/application.h"
#include "core/messages.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/quiet_services.h"

namespace kelta::test {

inline KeltaApplication& App() {
    static int argc = 1;
    static char name[] = "kelta-test";
    static char* argv[] = {name, nullptr};
    // Tests never read or write the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    static KeltaApplication* app = new KeltaApplication(argc, argv);
    return *app;
}

// Runs the event loop until done() or the time is up.
template <class F> bool WaitFor(F done, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// The menu open over the application (a context menu), as the user sees it;
// nullptr when none is open.
inline QMenu* OpenMenu() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// A left-button drag from a to b over a drawing area, as the window system
// delivers it: a move to a, the press, four moves, the release at b.
inline void DragBox(QWidget* area, QPoint a, QPoint b) {
    auto send = [area](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), area->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &e);
    };
    send(QEvent::MouseMove, a, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    for (int k = 1; k <= 4; ++k)
        send(QEvent::MouseMove, a + (b - a) * k / 4, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
}

// The point object at (x, y, z), 0 when there is none.
inline int PointObjectAt(const ModelStore& s, float x, float y, float z) {
    for (int i = 1; i <= s.Header.N; ++i) {
        const ModelObject& o = s.Obj(i);
        if (o.Kind == KindPoint && std::abs(o.Point.X - x) < 1e-4f && std::abs(o.Point.Y - y) < 1e-4f &&
            std::abs(o.Point.Z - z) < 1e-4f)
            return i;
    }
    return 0;
}

// Writes a small model (one point) as a model file at path.
inline bool WriteModel(const QString& path, uint8_t language = 0) {
    ModelStore s;
    s.Language = language;
    s.AddObject(KindPoint);
    s.Obj(1).Point = {1, 2, 3};
    s.Obj(1).Groups = SetofByte{0};
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(SerializeModel(s)) > 0;
}

// A portal frame of three beam lines (BEAM-3D, 4 divisions) with a steel and
// a section entry, written as a model file; definition: the section's
// definition text (cell 9), steel: the lines carry steel as their material;
// more: what else the model holds, added before it is written.
inline bool WritePortalFrame(const QString& path, const QString& definition = {}, bool steel = false,
                             const std::function<void(ModelStore&)>& more = {}) {
    ModelStore s;
    const int material = ++s.Register.Count;
    s.Register.Entry(material).Group = 1;
    s.Register.Entry(material).Kind = 1;
    s.Register.Entry(material).Cells = {"Stal", "210000000", "0,3", "78,5", "7,85", "0,000012"};
    const int section = ++s.Register.Count;
    s.Register.Entry(section).Group = 2;
    s.Register.Entry(section).Kind = 2;
    s.Register.Entry(section).Cells = {"IPE", "0,01", "0", "0", "0,0001", "0,0001", "0,0001"};
    s.Register.Entry(section).Cells[9] = definition;
    for (TPoint3D p : {TPoint3D{0, 0, 0}, TPoint3D{0, 3, 0}, TPoint3D{4, 3, 0}, TPoint3D{4, 0, 0}}) {
        const int n = s.AddObject(KindPoint);
        s.Obj(n).Point = p;
        s.Obj(n).Groups = SetofByte{0};
    }
    for (auto [a, b] : {std::pair{1, 2}, std::pair{2, 3}, std::pair{3, 4}}) {
        const int n = s.AddObject(KindLine);
        ModelObject& o = s.Obj(n);
        o.Ref(1, 1) = a;
        o.Ref(1, 2) = b;
        o.Len(1) = 2;
        o.Ref(2, 1) = n;
        o.Len(2) = 1;
        o.Groups = SetofByte{0};
        o.Point = (s.Obj(a).Point + s.Obj(b).Point) * 0.5;
        o.ElementType = 2; // BEAM-3D
        o.Registers.Include(material - 1);
        if (steel) o.Material = uint8_t(material);
        o.Registers.Include(section - 1);
        o.Divisions = 4;
    }
    if (more) more(s);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(SerializeModel(s)) > 0;
}

// Answers the message dialogs with a chosen button and records their texts.
struct FakeMessages : SilentMessagePresenter {
    int32_t answer = mrNo;
    QStringList texts;
    int32_t ShowMessage(MessageKind, const QString&, const QString& text, MessageButtons, int) override {
        texts << text;
        return answer;
    }
};

} // namespace kelta::test
