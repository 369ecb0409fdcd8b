#pragma once
// One application object for the whole test program (windows need it).

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <QFile>
#include <QStandardPaths>

#include "app/application.h"
#include "core/messages.h"
#include "core/model_file.h"
#include "core/model_store.h"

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

// Answers the message dialogs with a chosen button and records their texts.
struct FakeMessages : MessagePresenter {
    int32_t answer = mrNo;
    QStringList texts;
    int32_t ShowMessage(MessageKind, const QString&, const QString& text, MessageButtons, int) override {
        texts << text;
        return answer;
    }
};

} // namespace kelta::test
