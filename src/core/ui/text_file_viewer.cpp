/*
 * Asks the platform to open a text file in the desktop's viewer and turns a failure into a message
 * in the user's language. ShowTextFile makes the attempt and passes the outcome to
 * TextViewerMessage, which picks a row of Texts and fills in the path and the missing opener or
 * file type.
 */
#include "core/ui/text_file_viewer.h"

#include "core/messages.h"
#include "core/neighbours.h"

namespace kelta {

namespace {

// The row order is fixed by the indexes passed to Tr; column 0 is Polish, column 1 English.
const char* const Texts[][2] = {
    {"Nie ma pliku \"%1\".", "The file \"%1\" does not exist."},
    {"Nie można pokazać pliku \"%1\": brak programu %2, który otwiera pliki w przeglądarce pulpitu. "
     "Zainstaluj go (pakiet xdg-utils) albo otwórz plik w edytorze tekstu.",
     "Cannot show the file \"%1\": %2, which opens files in the desktop's viewer, is not installed. "
     "Install it (package xdg-utils) or open the file in a text editor."},
    {"Nie można pokazać pliku \"%1\": żaden program nie jest ustawiony do otwierania plików typu %2. "
     "Ustaw przeglądarkę plików tekstowych albo otwórz plik w edytorze tekstu.",
     "Cannot show the file \"%1\": no program is set to open files of type %2. "
     "Set a viewer for text files or open the file in a text editor."},
};

// Only language 1 selects English; any other value gives Polish, so the column index stays in
// range.
QString Tr(int row, int language) {
    return QString::fromUtf8(Texts[row][language == 1 ? 1 : 0]);
}

} // namespace

QString TextViewerMessage(const platform::ViewerOutcome& o, const QString& path, int language) {
    switch (o.Result) {
    case platform::ViewerOutcome::Opened:
        return {};
    case platform::ViewerOutcome::NoFile:
        return Tr(0, language).arg(path);
    case platform::ViewerOutcome::NoOpener:
        // The two-argument arg replaces both markers in one pass, so a path that itself contains
        // "%2" is shown unchanged.
        return Tr(1, language).arg(path, o.Opener);
    case platform::ViewerOutcome::NoProgram:
        return Tr(2, language).arg(path, o.Type);
    }
    return {};
}

bool ShowTextFile(Uses<MessagePresenter> nb, const QString& path, int language) {
    const platform::ViewerOutcome o = platform::OpenInTextViewer(path);
    if (o.Result == platform::ViewerOutcome::Opened) return true;
    nb.Get<MessagePresenter>().ShowMessage(MessageKind::Error, MessageTitle(MessageKind::Error, language),
                                           TextViewerMessage(o, path, language), mbOK, language);
    return false;
}

} // namespace kelta
