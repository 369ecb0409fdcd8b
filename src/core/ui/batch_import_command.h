#pragma once
// The main window's "Plik wsadowy" command (menu "&Import..."): asks for a
// batch file, has the converter make a model of it and shows that model.

#include <QString>
#include <functional>

class QWidget;

namespace kelta {

class ModelStore;
struct Neighbours;

struct BatchImportCommandContext {
    QString ProgramFolder;         // where "Modul-1" lives
    double DrawingDiagonal = 1000; // pixels of the model window's drawing area
    // The main window's status bar and caption.
    std::function<void(const QString&)> SetStatus;
    std::function<void(const QString&)> SetCaption;
    // Shows the model window (the import then repaints through the editor).
    std::function<void()> ShowModelWindow;
};

// Runs the command; returns the new model's name ("Noname1.klt") when a model
// was made, an empty text otherwise. Never throws: every failure is shown in
// a message box in the current language.
QString ImportujPlikTekstowy(QWidget* parent, ModelStore& store, Neighbours& neighbours,
                             const BatchImportCommandContext& context);

} // namespace kelta
