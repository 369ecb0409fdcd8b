#pragma once
// One application object for the whole test program (windows need it).

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "app/application.h"

namespace kelta::test {

inline KeltaApplication& App() {
    static int argc = 1;
    static char name[] = "kelta-test";
    static char* argv[] = {name, nullptr};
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

} // namespace kelta::test
