#include "entry/command_setups.h"

#include "core/model_store.h"
#include "core/numbers.h"

namespace kelta {

namespace {

QString T(const ModelStore& s, const char* polish, const char* english) {
    return QString::fromUtf8(s.Language == 1 ? english : polish);
}

std::array<QString, 6> Strip(std::initializer_list<const char*> letters) {
    std::array<QString, 6> s;
    int k = 0;
    for (const char* l : letters)
        s[size_t(k++)] = QString::fromLatin1(l);
    return s;
}

} // namespace

CommandWindowSetup CommandSetup(const ModelStore& s, int command, int spinValue, int lineCount) {
    CommandWindowSetup c;
    c.Command = command;
    switch (command) {
    case DivisionCountCommand:
        c.ButtonCaption = T(s, "Z&mień", "Chan&ge");
        c.Strip = Strip({"DI", "VI", "SI", "O", "N", ""});
        c.ShowSpin = true;
        c.SpinCaption = T(s, "PODZIAŁ", "DIVIDE");
        c.Hint = T(s, "Podaj nowy podział linii", "Set up new line divide");
        c.SpinMaximum = 32000;
        c.SpinValue = lineCount > 0 ? lineCount : spinValue > 32000 ? 4 : spinValue;
        break;
    case DivisionSizeCommand:
        c.ButtonCaption = T(s, "Z&mień", "Chan&ge");
        c.Strip = Strip({"DI", "VI", "SI", "O", "N", ""});
        c.ShowEdit = true;
        c.EditCaption = T(s, "ROZMIAR", "SIZE");
        c.Hint = T(s, "Podaj nowy rozmiar elementu", "Set up new size of element");
        c.EditText = num::FormatFixedComma(s.Settings.MaxElementSize, s.Options.DigitsPrecision, 7);
        break;
    case SplitCommand:
        c.ButtonCaption = T(s, "&Podziel", "&Divide");
        c.Strip = Strip({"D", "I", "V", "I", "D", "E"});
        c.ShowEdit = true;
        c.EditCaption = T(s, "Współczynnik", "Coefficient");
        c.Hint = T(s, "Podaj współczynnik podziału linii od 0.0 do 1.0",
                   "Set up divide coefficient of line from 0.0 to 1.0");
        break;
    case PartsCommand:
        c.ButtonCaption = T(s, "&Podziel", "&Divide");
        c.Strip = Strip({"D", "I", "V", "I", "D", "E"});
        c.ShowSpin = true;
        c.SpinCaption = T(s, "Ile części", "How many parts");
        c.Hint = T(s, "Na ile części podzielić linie", "Into how many parts to divide the lines");
        c.SpinMinimum = c.SpinMaximum = -1; // the range stays as it is
        break;
    case FlipCommand:
        c.ButtonCaption = QStringLiteral("&Flip");
        c.Strip = Strip({"F", "L", "I", "P", "", ""});
        break;
    case FindObjectCommand:
    case FindItemCommand:
        c.ButtonCaption = T(s, "&Szukaj", "&Find");
        c.Strip = Strip({"S", "E", "A", "R", "C", "H"});
        c.ShowSpin = true;
        c.NodeChoice = command == FindItemCommand;
        c.SpinCaption = T(s, "NUMER", "NUMBER");
        c.Hint = command == FindObjectCommand ? T(s, "Podaj numer obiektu", "Write number of object")
                                              : T(s, "Podaj numer węzła lub elementu", "Write number of node or element");
        c.SpinMaximum = 10000000;
        c.Reopens = true;
        break;
    default:
        break;
    }
    return c;
}

} // namespace kelta
