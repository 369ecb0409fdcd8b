#pragma once
// Fonts, printers and windows need an application object; the test programs
// make one on first use (offscreen platform), shared by every test.

#include <QApplication>

namespace kelta::test {

inline void EnsureGuiApp() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_view";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

} // namespace kelta::test
