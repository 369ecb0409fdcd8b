#pragma once
// The batch language of the converter and its translation into the text
// model that the program reads.
//
//   # a comment, to the end of the line; blank lines are ignored
//   POINT   id x y z               (also PUNKT)
//   LINE    id p1 p2               (also LINIA)
//   SURFACE id l1 l2 l3 [l4]       (also POWIERZCHNIA): a closed outline of lines
//   SOLID   id f1 f2 f3 f4 [f5 f6] (also BRYLA): four triangles or six quadrangles closing a body
//
// Keywords in any letter case; ids are positive whole numbers, unique within
// their kind, and a reference names an object defined on an earlier line.
// Numbers take a decimal point or a decimal comma.

#include <QByteArray>
#include <QString>

namespace modul1 {

struct Conversion {
    int Code = -1;        // -1 the model was made; 1 an error in the batch file
    QString Message;      // "OK", or the file, the line and what is wrong
    QByteArray TextModel; // the text model, when the code is -1
};

// language: 0 Polish, 1 English. fileName names the batch file in messages.
Conversion Convert(const QByteArray& batch, const QString& fileName, int language);

} // namespace modul1
