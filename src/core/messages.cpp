#include "core/messages.h"

#include <iterator>

#include "core/model_store.h"
#include "core/neighbours.h"

namespace kelta {

namespace {

using K = MessageKind;
constexpr MessageAfter None = MessageAfter::None;
constexpr MessageAfter End = MessageAfter::EndProgram;
constexpr MessageButtons YNC = mbYes | mbNo | mbCancel;
constexpr MessageButtons NOK = mbNo | mbOK;

// The catalogue. Codes 1..6 share one entry whose text is followed by the code.
// The last entry (code 0) stands for every code not listed.
const MessageEntry Catalogue[] = {
    {1, 6, "Błąd nr ", "Error nr ", K::Confirmation, YNC, YNC, None},
    {7, 7, "Problem ze zwolnieniem pamięci - funkcja FREEMemoryMain", "Problem with function FREEMemoryMain",
     K::Error, mbOK, mbOK, End},
    {8, 8, "Brak pamięci", "Out of memory", K::Error, mbOK, mbOK, End},
    {9, 9, "Błąd we wprowadzonych danych !!!", "Input data are wrong !!!", K::Error, mbOK, mbOK, None},
    {10, 10, "Dane nie zapisane. Czy zapisać?", "Data not saved. Save it?", K::Confirmation, YNC, YNC, None},
    {11, 11, "Dane nie zapisane. Czy zapisać?", "Data not saved. Save it?", K::Confirmation, NOK, NOK, None},
    {12, 12, "Błędy w zbiorze wyników - nieprawidłowe obliczenia !!!",
     "Errors in output file - incorrect calculations !!!", K::Error, mbOK, mbOK, None},
    {13, 13, "Nie wybrano żadnego schematu !!!", "No scheme chosen !!!", K::Error, mbOK, mbOK, None},
    {14, 14, "Błąd numeru schematu wykluczającego!!!", "Error in scheme exlusive number!!!", K::Error, mbOK,
     mbOK, None},
    {15, 15, "Nieprawidłowa wartość !!!", "Incorrect value !!!", K::Error, mbOK, mbOK, None},
    {16, 16, "Błąd w zapisie liczby !!!", "Error in value !!!", K::Error, mbOK, mbOK, None},
    {17, 17, "Niepoprawna nazwa charakterystyki !!!", "Incorrect name of characteristic !!!", K::Error, mbOK,
     mbOK, None},
    {18, 18, "Niepoprawna nazwa !!!", "Incorrect name !!!", K::Error, mbOK, mbOK, None},
    {19, 19, "Nieprawidłowa nazwa grupy !!!", "There isn't name of group !!!", K::Error, mbOK, mbOK, None},
    {20, 20, "Nieprawidłowy numer schematu obciążeń !!!", "Incorrect number of load scheme !!!", K::Error,
     mbOK, mbOK, None},
    {21, 21, "Nieprawidłowa liczba pomiarów !!!", "Incorrect data number !!!", K::Error, mbOK, mbOK, None},
    {22, 22, "Nazwa już istnieje. Podaj inną !!!", "This name already exists. Give other !!!", K::Error, mbOK,
     mbOK, None},
    {23, 23, "Niepoprawna nazwa materiału !!!", "Incorrect name of material !!!", K::Error, mbOK, mbOK, None},
    {24, 24, "Nie zorientowano przekroju !!!", "Direction of cross-section not oriented !!!", K::Error, mbOK,
     mbOK, None},
    {25, 25, "Wartość poza zakresem danych !!!", "Value out of range of data !!!", K::Error, mbOK, mbOK,
     None},
    {26, 26, "To nie jest numer PUNKTU !!!", "This is not a number of POINT !!!", K::Error, mbOK, mbOK, None},
    {27, 27, "Błąd w zbiorze z funkcją czasu !!!", "Error in time-function file !!!", K::Error, mbOK, mbOK,
     None},
    {28, 28, "Brak zbioru z funkcją czasu !!!", "Data file is missing !!!", K::Error, mbOK, mbOK, None},
    {29, 29, "OSTRZEŻENIE: Błędne dane!!!", "WARNING: Mistake in data!!!", K::Error, mbOK, mbOK, None},
    {30, 30, "OSTRZEŻENIE: Zerowe wartości sił wewnętrznych !!!",
     "WARNING: Internal forces are equal zero !!!", K::Confirmation, mbOK, mbOK, None},
    {31, 31, "OSTRZEŻENIE: Zerowe wartości przemieszczeń !!!", "WARNING: Displacements are equal zero !!!",
     K::Confirmation, mbOK, mbOK, None},
    {32, 32, "OSTRZEŻENIE: Zerowe wartości prędkości !!!", "WARNING: Velocities are equal zero !!!",
     K::Confirmation, mbOK, mbOK, None},
    {33, 33, "OSTRZEŻENIE: Zerowe wartości przyspieszeń !!!", "WARNING: Accelerations are equal zero !!!",
     K::Confirmation, mbOK, mbOK, None},
    {39, 39, "Błąd w generacji powierzchni !!!", "Surface generation - ERROR !!!", K::Error, mbOK, mbOK,
     None},
    {40, 40, "Błędy w generacji siatki !!!", "Mesh generation - ERROR !!!", K::Error, mbOK, mbOK, None},
    {41, 41, "Generacja siatki, obciążeń i warunków brzegowych - OSTRZEŻENIE !!!",
     "Mesh, loads and boundary generation - WARNING !!!", K::Error, mbOK, mbOK, None},
    {42, 42,
     "Czy na pewno chcesz usunąć schemat obciążenia i odpowiadające mu obciążenia ?\rUwaga: schematy zostaną "
     "przenumerowane ! ",
     "Do you really want to delete scheme of load and corresponding its loads ?\rAttention: schemes will be "
     "renumbered !",
     K::Confirmation, NOK, NOK, None},
    {43, 43, "Są nieużywane wpisy w rejestrze. Wyczyść rejestr poleceniem CLEAR",
     "There are unused entries in the register. Delete them by command CLEAR", K::Information, mbOK, mbOK,
     None},
    {44, 44,
     "Materiał się powtarza. Czy wybrać zdefiniowany materiał, czy zdefiniować nowy?\rOK - wybierz materiał "
     "wcześniejszy\rNO - zdefiniuj nowy materiał",
     "Material was repeated. Do you want use existed material or define new?\rOK - select the defined "
     "material\rNO - define new material",
     K::Confirmation, NOK, NOK, None},
    {45, 45,
     "Najpierw musisz podać typ elementów skończonych...\rDlatego pojawiło się to okno. Wybierz, zatwierdź, "
     "zostaniesz przełączonyy do okna docelowego.",
     "First you have to define type of finite elements...\rThis way you see this window. Select and confirm, "
     "you "
     "will be turn on to target window.",
     K::Confirmation, mbYes, mbYes, None},
    {46, 46,
     "Parametr się powtarza. Czy wybrać zdefiniowany parametr, czy zdefiniować nowy?\rOK - wybierz parametr "
     "już "
     "zdefiniowany\rNO - zdefiniuj nowy parametr",
     "Parameter was repeated. Do you want use existed parameter or define new?\rOK - select the defined "
     "parameter\rNO - define new parameter",
     K::Confirmation, NOK, NOK, None},
    // Code 50 goes to the hint window (HintMessageLines); the entry only marks it.
    {50, 50, "", "", K::Information, 0, 0, None},
    {90, 90,
     "Zbiory wynikowe istnieją...\r\r[TAK] - wykonaj nowe obliczenia,\r[NIE] - wczytaj istniejące wyniki.",
     "Output files exists...\r\r[YES] - make new calculations,\r[NO] - read existing files.", K::Confirmation,
     YNC, YNC, None},
    {0, 0,
     "Nieznany błąd. Trochę nabroiłeś, ale się nie przejmuj.\rPrawdobodobnie za dużo wymagasz lub za szybko "
     "klikasz. Uprośc troszkę model,\ralbo zamknij program i uruchom jeszcze raz.\rJak nie pomogło to dzwoń "
     "do "
     "swojego dostawcy oprogramowania - Sorry",
     "Unknown Error. You have done bad job, but do not worry.\rProbably you want too many or you click too "
     "speed. "
     "Simplify your model a little,\ror close program and restart.\rIf there is not any effect please contact "
     "with your dealer - Sorry",
     K::Information, mbYes, mbYes, None},
};

} // namespace

const MessageEntry& FindMessage(uint8_t code) {
    for (const auto& e : Catalogue)
        if (e.Code != 0 && code >= e.Code && code <= e.LastCode) return e;
    return std::end(Catalogue)[-1];
}

QString MessageText(uint8_t code, int language) {
    const MessageEntry& e = FindMessage(code);
    QString text = QString::fromUtf8(language == 1 ? e.English : e.Polish);
    if (e.LastCode > e.Code) text += QString::number(code);
    return text;
}

MessageButtons MessageButtonsFor(uint8_t code, int language) {
    const MessageEntry& e = FindMessage(code);
    return language == 1 ? e.EnglishButtons : e.PolishButtons;
}

QStringList HintMessageLines(int language) {
    if (language == 1)
        return {
            QStringLiteral("You were automatically turned to 3D view."),
            QStringLiteral("If you want to back to standard view, click button 3D or/and button SHADE (on "
                           "side).")};
    return {QStringLiteral("Zostałeś automatycznie przełączony w tryb widoku 3D."),
            QStringLiteral("Jeżeli chcesz wrócic do widoku podstawowego odznacz klawisz WIDOK3D"),
            QStringLiteral("na pasku narzędzi i/lub klawisz PRZESŁANIANIE (obok).")};
}

QString MessageTitle(MessageKind kind, int language) {
    switch (kind) {
    case MessageKind::Error:
        return language == 1 ? QStringLiteral("Error") : QStringLiteral("Błąd");
    case MessageKind::Confirmation:
        return language == 1 ? QStringLiteral("Confirm") : QStringLiteral("Potwierdzenie");
    case MessageKind::Information:
        break;
    }
    return language == 1 ? QStringLiteral("Information") : QStringLiteral("Informacja");
}

QString MessageButtonCaption(MessageButton button, int language) {
    switch (button) {
    case mbYes:
        return language == 1 ? QStringLiteral("Yes") : QStringLiteral("Tak");
    case mbNo:
        return language == 1 ? QStringLiteral("No") : QStringLiteral("Nie");
    case mbOK:
        return QStringLiteral("OK");
    case mbNoToAll:
        return language == 1 ? QStringLiteral("No to All") : QStringLiteral("Nie dla wszystkich");
    case mbYesToAll:
        return language == 1 ? QStringLiteral("Yes to All") : QStringLiteral("Tak dla wszystkich");
    case mbCancel:
        break;
    }
    return language == 1 ? QStringLiteral("Cancel") : QStringLiteral("Anuluj");
}

int32_t MessageOut(MessagePresenter& presenter, int language, uint8_t number) {
    language = language == 1 ? 1 : 0;
    if (number == HintMessageCode) {
        const QStringList lines = HintMessageLines(language);
        presenter.UstawFiszka(lines.value(0), lines.value(1), lines.value(2), lines.value(3));
        return 0;
    }
    const MessageEntry& e = FindMessage(number);
    const int32_t result =
        presenter.ShowMessage(e.Kind, MessageTitle(e.Kind, language), MessageText(number, language),
                              MessageButtonsFor(number, language), language);
    if (e.After == MessageAfter::EndProgram) presenter.EndProgram();
    return result;
}

int32_t MessageOut(const ModelStore& store, Uses<MessagePresenter> neighbours, uint8_t number) {
    return MessageOut(neighbours.Get<MessagePresenter>(), store.Language, number);
}

int32_t SilentMessagePresenter::ShowMessage(MessageKind, const QString&, const QString&,
                                            MessageButtons buttons, int) {
    if (buttons & mbCancel) return mrCancel;
    if (buttons & mbNo) return mrNo;
    if (buttons & mbOK) return mrOk;
    return mrYes;
}

} // namespace kelta
