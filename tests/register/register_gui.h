#pragma once
// What the window tests of the register share: the application, a message
// presenter that records what it shows, the catalogues and an edited row.

#include <QApplication>
#include <QStringList>
#include <map>

#include "core/messages.h"
#include "core/quiet_services.h"
#include "register/catalogues.h"
#include "register/ui/edited_row.h"

namespace kelta::test {

inline QApplication& App() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

struct RecordingPresenter : SilentMessagePresenter {
    QStringList texts;
    int32_t answer = mrOk;
    int32_t ShowMessage(MessageKind, const QString&, const QString& text, MessageButtons, int) override {
        texts << text;
        return answer;
    }
};

inline const Catalogues& ProgramCatalogues() {
    static Catalogues c = [] {
        Catalogues cat;
        cat.Load(QStringLiteral(KELTA_SOURCE_DIR "/data"));
        return cat;
    }();
    return c;
}

// A register grid row held in a map; writes are counted.
struct FakeRow {
    std::map<int, QString> cells;
    int writes = 0;
    EditedRow Access() {
        return {[this](int c) { return cells.count(c) ? cells[c] : QString(); },
                [this](int c, const QString& t) {
                    cells[c] = t;
                    ++writes;
                }};
    }
};

} // namespace kelta::test
