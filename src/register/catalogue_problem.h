#pragma once
// What is wrong with a catalogue file that the program loads at start: the
// first problem found, kept with the file's path and the line, and shown in
// the current language when the user first needs that catalogue.

#include <QString>

namespace kelta {

enum class CatalogueKind { SteelProfiles, Materials };

struct CatalogueProblem {
    enum class What {
        None,
        CannotRead,  // the file is missing or cannot be read
        NotRegular,  // a folder, a pipe, a device: never read
        TooLarge,    // larger than MaxCatalogueBytes
        NotText,     // the file is not UTF-8 text
        EndsEarly,   // the file ends before this line
        ExtraLine,   // a line after the last one the catalogue has
        FieldCount,  // the line has Count fields instead of Expected
        NotANumber,  // field Field is not a number with the decimal comma
        WrongHeader, // the family's header or units line is not in its place
        NotEmpty,    // the line must be empty
        NoName,      // a row without its name
    };
    What Problem = What::None;
    QString Path;
    int Line = 0;     // 1-based, as a text editor shows it; 0 for the whole file
    int Field = 0;    // 1-based
    int Count = 0;    // fields found
    int Expected = 0; // fields expected

    explicit operator bool() const { return Problem != What::None; }
};

// The state of a catalogue before its file was read.
inline CatalogueProblem NotLoaded() {
    CatalogueProblem p;
    p.Problem = CatalogueProblem::What::CannotRead;
    return p;
}

// "Katalog kształtowników jest uszkodzony: <file>, wiersz 152: pole 19 nie
// jest liczbą" and the like.
QString CatalogueProblemMessage(CatalogueKind kind, const CatalogueProblem& problem, int language);

// Reads a catalogue file whole as UTF-8 text and splits it into lines; a
// final line end ends the last line. Only a regular file of at most
// MaxCatalogueBytes is read. Sets problem on failure.
constexpr long long MaxCatalogueBytes = 16ll << 20;
bool ReadCatalogueLines(const QString& path, QStringList& lines, CatalogueProblem& problem);

} // namespace kelta
