#pragma once
// Windows-1250, the code page of the texts in model files. Texts are QString
// everywhere inside the program; these two functions convert at the file
// boundary. A character the code page lacks is written as "?".

#include <QByteArray>
#include <QString>

namespace kelta::cp1250 {

QString Decode(const QByteArray& bytes);
QByteArray Encode(const QString& text);

} // namespace kelta::cp1250
