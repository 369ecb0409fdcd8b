/*
 * Words the refusal of an element type: SteelCheckType decides whether there is a message, while
 * the local type list only supplies the names quoted in it, so the two must change together.
 */
#include "results/steel_check_scope.h"

#include <QStringList>
#include <array>

#include "core/element_types.h"
#include "results/steel_check.h"

namespace kelta {

namespace {

// The types the check takes, in the order the message names them.
constexpr std::array<int, 4> CheckedTypes{1, 18, 19, 21};

QString TypeName(int type) {
    // A number that is no element type has no name to look up and is shown bare.
    if (!IsElementType(type)) return QString::number(type);
    return QString::fromLatin1(ElementType(type).Name) + QStringLiteral(" (") + QString::number(type) +
           QStringLiteral(")");
}

} // namespace

QString SteelCheckScopeText(int element, int type, int language) {
    if (SteelCheckType(type)) return QString();
    QStringList names;
    for (int t : CheckedTypes)
        names << TypeName(t);
    const QString list = names.join(QStringLiteral(", "));
    // Language 1 gives English, any other value Polish; each arg call fills the lowest-numbered
    // marker left, so the order list, element, type matters.
    if (language == 1)
        return QStringLiteral(
                   "The steel member check takes elements of the types %1.\nElement %2 is of type %3.")
            .arg(list)
            .arg(element)
            .arg(TypeName(type));
    return QString::fromUtf8(
               "Sprawdzenie prętów stalowych obejmuje elementy typów %1.\nElement %2 jest typu %3.")
        .arg(list)
        .arg(element)
        .arg(TypeName(type));
}

} // namespace kelta
