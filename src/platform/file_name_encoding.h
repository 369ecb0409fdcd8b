#pragma once
// File names that are not UTF-8. Qt carries every path as text and turns
// the bytes of a name into text as UTF-8: a byte that is not UTF-8 (a name
// made on a system with the Windows-1250 code page, "most\xB3.klt" for
// "mostł.klt") becomes U+FFFD, from which no path leads back to the file.
// The command line gives the program such a path, Qt's folder listings and
// file dialogs leave such names out altogether, and the parameter file of
// a run is UTF-8 by its format: the program cannot carry these names, and
// says so where it meets one instead of calling the file missing.

#include <QByteArray>
#include <QString>
#include <vector>

namespace kelta::platform {

// Whether path, which names no file, does so because a part of it (a folder
// or the file's own name) stands in a folder under a name that is not
// UTF-8 and reads as that part once decoded.
bool NamedOutsideUtf8(const QString& path);

// The names in folder that are not UTF-8, as their bytes, sorted; Qt's
// listings leave them out.
std::vector<QByteArray> NamesOutsideUtf8(const QString& folder);

} // namespace kelta::platform
