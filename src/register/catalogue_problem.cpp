#include "register/catalogue_problem.h"

#include <QStringDecoder>
#include <QStringList>

#include "platform/file_access.h"

namespace kelta {

namespace {

QString Detail(const CatalogueProblem& p, bool en) {
    using W = CatalogueProblem::What;
    switch (p.Problem) {
    case W::None:
        return {};
    case W::CannotRead:
        return en ? QStringLiteral("the file is missing or cannot be read")
                  : QStringLiteral("brak pliku lub nie można go odczytać");
    case W::NotRegular:
        return en ? QStringLiteral("it is not a regular file (but a folder, a pipe or a device)")
                  : QStringLiteral("to nie jest zwykły plik (lecz folder, potok lub urządzenie)");
    case W::TooLarge:
        return en ? QStringLiteral("the file is larger than a catalogue can be")
                  : QStringLiteral("plik jest większy, niż może być katalog");
    case W::NotText:
        return en ? QStringLiteral("the file is not UTF-8 text")
                  : QStringLiteral("plik nie jest tekstem UTF-8");
    case W::EndsEarly:
        return en ? QStringLiteral("the file ends too early") : QStringLiteral("plik kończy się za wcześnie");
    case W::ExtraLine:
        return en ? QStringLiteral("the file has more lines than the catalogue")
                  : QStringLiteral("plik ma więcej wierszy niż katalog");
    case W::FieldCount:
        return en ? QStringLiteral("%1 fields instead of %2").arg(p.Count).arg(p.Expected)
                  : QStringLiteral("%1 pól zamiast %2").arg(p.Count).arg(p.Expected);
    case W::NotANumber:
        return en ? QStringLiteral("field %1 is not a number").arg(p.Field)
                  : QStringLiteral("pole %1 nie jest liczbą").arg(p.Field);
    case W::WrongHeader:
        return en ? QStringLiteral("a header line is missing or out of place")
                  : QStringLiteral("brak wiersza nagłówka lub nie jest na swoim miejscu");
    case W::NotEmpty:
        return en ? QStringLiteral("the line should be empty") : QStringLiteral("wiersz powinien być pusty");
    case W::NoName:
        return en ? QStringLiteral("the row has no name") : QStringLiteral("wiersz nie ma nazwy");
    }
    return {};
}

} // namespace

QString CatalogueProblemMessage(CatalogueKind kind, const CatalogueProblem& p, int language) {
    const bool en = language == 1;
    QString head;
    if (kind == CatalogueKind::SteelProfiles)
        head = en ? QStringLiteral("The steel profile catalogue is damaged: ")
                  : QStringLiteral("Katalog kształtowników jest uszkodzony: ");
    else
        head = en ? QStringLiteral("The material catalogue is damaged: ")
                  : QStringLiteral("Katalog materiałów jest uszkodzony: ");
    QString where = p.Path;
    if (p.Line > 0) where += (en ? QStringLiteral(", line %1") : QStringLiteral(", wiersz %1")).arg(p.Line);
    return head + where + QStringLiteral(": ") + Detail(p, en);
}

bool ReadCatalogueLines(const QString& path, QStringList& lines, CatalogueProblem& problem) {
    problem = {};
    problem.Path = path;
    // A regular file of a catalogue's size: a pipe or a device is refused
    // at once and never read.
    QByteArray bytes;
    switch (platform::ReadWholeFile(path, MaxCatalogueBytes, bytes)) {
    case platform::FileFault::None:
        break;
    case platform::FileFault::NotRegularFile:
        problem.Problem = CatalogueProblem::What::NotRegular;
        return false;
    case platform::FileFault::TooLarge:
        problem.Problem = CatalogueProblem::What::TooLarge;
        return false;
    default:
        problem.Problem = CatalogueProblem::What::CannotRead;
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        problem.Problem = CatalogueProblem::What::NotText;
        return false;
    }
    lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    problem.Problem = CatalogueProblem::What::None;
    return true;
}

} // namespace kelta
