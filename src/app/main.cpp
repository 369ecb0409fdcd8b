// Start-up of Kelta Free: the application, the model store and the windows.

#include "app/application.h"
#include "core/messages.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"

int main(int argc, char** argv) {
    kelta::KeltaApplication app(argc, argv);
    kelta::ModelStore store;
    kelta::ApplicationWindows windows(store, app.arguments().mid(1));
    app.ErrorHandler = [&windows](const QString& message) {
        windows.Form1->ApplicationEvents1Exception(message);
    };
    app.OutOfMemoryHandler = [&store, &windows] { kelta::MessageOut(store, windows.Links, 8); };
    windows.Start();
    const int code = app.exec();
    // windows is declared after app and so is destroyed first. Both handlers hold references to it
    // and are dropped here, before that destruction starts, so that no late error can be sent to a
    // window already gone.
    app.ErrorHandler = nullptr;
    app.OutOfMemoryHandler = nullptr;
    return code;
}
