// Start-up of Kelta Free: the application, the model store and the windows.

#include <QApplication>

#include "core/model_store.h"
#include "core/ui/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kelta::ModelStore store;
    kelta::TForm1 mainWindow(store);
    mainWindow.show();
    return app.exec();
}
