/*
 * Does the work around starting the program that needs no window: picking the model from the
 * command line, keeping the recent-files list, choosing a display mode, wording messages and
 * scaling a new model. The functions hold no state; the recent list belongs to the caller and is
 * changed in place. Captions and paths form a pair, RecentPath undoing what RecentCaption adds.
 */
#include "core/startup.h"
#include "core/language.h"

#include "core/codepage.h"
#include "core/file_names.h"
#include "core/line_text.h"
#include "platform/file_name_encoding.h"

#include <cmath>

namespace kelta {

std::optional<QString> ModelArgument(const QStringList& arguments) {
    // No argument or several give no model at all; the first of several is not picked.
    if (arguments.size() != 1) return std::nullopt;
    return KeptPath(arguments.front());
}

QString RecentCaption(int k, const QString& path) {
    // The & makes the digit the menu shortcut. For k = 2 the prefix is "&2. ", four characters.
    return QStringLiteral("&%1. ").arg(k) + path;
}

QString RecentPath(const QString& caption) {
    // Cuts exactly those four characters, so it returns the path only for captions numbered 1 to
    // 9.
    return caption.mid(4);
}

bool AddRecentEntry(RecentEntries& entries, const QString& path) {
    // A path already listed keeps its place and false is returned; the comparison is exact, so
    // letter case matters.
    for (const QString& e : entries)
        if (e == path) return false;
    // Runs from the end so that each entry is copied before it is overwritten. The oldest one
    // drops out: A, B, C, D plus E becomes E, A, B, C.
    for (int i = int(entries.size()) - 1; i > 0; --i)
        entries[i] = entries[i - 1];
    entries[0] = path;
    return true;
}

void MoveRecentEntryToTop(RecentEntries& entries, int k) {
    // k counts from 1. Entry 1 is already on top, and numbers outside the list change nothing.
    if (k <= 1 || k > int(entries.size())) return;
    // Copied first, because the shift overwrites its slot: with k = 3, A, B, C, D becomes C, A, B,
    // D.
    const QString top = entries[k - 1];
    for (int i = k - 1; i > 0; --i)
        entries[i] = entries[i - 1];
    entries[0] = top;
}

platform::DisplayMode ChooseDisplayMode(const std::vector<platform::DisplayMode>& modes,
                                        const platform::DisplayMode& requested) {
    // A width within 1 % of 1600, that is 1584 to 1616, wins over the requested one; the first
    // match in list order is taken and the height is not compared.
    for (const auto& m : modes)
        if (std::abs(m.Width - 1600) / 1600.0 <= 0.01) return m;
    // The check keeps a zero width out of the division. For a request of 1280, a mode of 1366
    // passes (86 / 1280 is about 0.067) and one of 1400 does not (about 0.094).
    if (requested.Width > 0)
        for (const auto& m : modes)
            if (std::abs(m.Width - requested.Width) / double(requested.Width) <= 0.08) return m;
    return requested;
}

QString DisplayModeReport(platform::DisplayChangeResult result, uint8_t language) {
    using R = platform::DisplayChangeResult;
    // Remains the text for Unknown and for any value the switch does not list.
    const char* text = "Nieznany kod wyniku";
    switch (result) {
    case R::Successful:
        text = "Operacja przebiegła pomyślnie";
        break;
    case R::Restart:
        text = "Aby zmiany odniosły skutek należy zrestartować system";
        break;
    case R::Failed:
        text = "Błąd podczas ustawiania trybu";
        break;
    case R::BadMode:
        text = "Ten tryb nie jest obsługiwany";
        break;
    case R::NotUpdated:
        text = "Rejestr nie został zaktualizowany";
        break;
    case R::BadFlags:
        text = "Błędne pole dmFields";
        break;
    case R::Unknown:
        break;
    }
    return Tr(language, "Zmiana rozdzielczości ekranu - ", "The screen resolution was changed - ") +
           QString::fromUtf8(text);
}

QString UndoQuestion(const QString& message, uint8_t language) {
    return message +
           Tr(language, ": --> Czy cofnąć ostatnią operację?", ": --> Do you want to back last operation?");
}

QString MissingFileMessage(const QString& path, uint8_t language) {
    return Tr(language, "Plik ", "File ") + path + Tr(language, " nie istnieje!", " doesn't exist!");
}

QString NamesOutsideUtf8Notice(const QString& folder, int language) {
    // An empty result means there is nothing to report, here and when no such name is found.
    if (folder.isEmpty()) return {};
    const std::vector<QByteArray> names = platform::NamesOutsideUtf8(folder);
    if (names.empty()) return {};
    // Keeps the message readable: 12 names give ten quoted ones and "and 2 more".
    constexpr size_t Shown = 10;
    QStringList shown;
    for (size_t k = 0; k < names.size() && k < Shown; ++k)
        shown << QStringLiteral("\"%1\"").arg(LineControlsShown(cp1250::Decode(names[k])));
    if (names.size() > Shown)
        shown << (language == LanguageEnglish
                      ? QStringLiteral("and %1 more").arg(qulonglong(names.size() - Shown))
                      : QStringLiteral("i %1").arg(
                            PolishCount(qint64(names.size() - Shown), "inny", "inne", "innych")));
    // Both values go into one arg() call, so a "%2" inside the folder's own name is not taken for
    // a placeholder.
    return Tr(language,
              "Folder \"%1\" zawiera pliki, których nazwy nie są zapisane w UTF-8, lecz np. w stronie "
              "kodowej Windows-1250, w której czytają się: %2. Program przekazuje nazwy plików tylko w "
              "UTF-8, więc nie może ich pokazać ani otworzyć: zmień ich nazwy.",
              "The folder \"%1\" holds files whose names are not written in UTF-8 but, for instance, in the "
              "Windows-1250 code page, which reads them as %2. The program carries file names in UTF-8 only, "
              "so it can neither show nor open them: rename them.")
        .arg(folder, shown.join(QStringLiteral(", ")));
}

std::array<QString, 4> NewModelHints(uint8_t language) {
    // Any language other than 1 gets the Polish texts. Both branches must keep the same order,
    // since a hint is known only by its position.
    if (language == 1)
        return {
            QStringLiteral("If you are a beginner select MODEL2D. MODEL3D is for \"less beginner\" users."),
            QStringLiteral("Note on raster value - see bottom of this window. Its value simplifies the model "
                           "construction process."),
            QStringLiteral("If precision will be too big to model or mesh, it can any errors generates."),
            QStringLiteral("It is precision of object merging, it means that 2 points in such distance or "
                           "less, will be interpreted the same.")};
    return {
        QString::fromUtf8("Jeżeli jesteś początkującym użytkownikiem wybierz MODEL2D. MODEL3D jest dla "
                          "użytkowników \"mniej początkujących\"."),
        QString::fromUtf8("Zwróć uwagę na ustawioną rodzielczość - patrz dół tego okna. To stała bardzo "
                          "ułatwiająca budowę modelu."),
        QString::fromUtf8(
            "Jeżeli rozdzielczość będzie zbyt duża w stosunku do modelu lub siatki podziału, to "
            "może generować różne błędy interfejsu."),
        QString::fromUtf8("Jest to tzw. dokładność scalania obiektów, co oznacza, że punkty leżące w takiej "
                          "odległości lub mniejszej będą traktowane jako jeden.")};
}

float NewModelFittedScale(int areaWidth, int areaHeight, float extentDiagonal) {
    // An empty or point-like model has no size to fit, and dividing by it would blow up the scale.
    if (extentDiagonal <= 1e-6f) return 1.0f;
    // Widened to double before multiplying, so large sides can't overflow int. An area of 800 by
    // 600 has a diagonal of 1000; an extent of 10 then gives 0.8 * 1000 / 10 = 80 pixels per unit,
    // leaving a margin.
    const double pixels = std::sqrt(double(areaWidth) * areaWidth + double(areaHeight) * areaHeight);
    return float(0.8 * pixels / extentDiagonal);
}

} // namespace kelta
