#pragma once
// Names of the files that belong to a model: the solver input, the text and
// binary results sit beside the model file under its name with another
// extension. Paths keep the letter case the user gave them; only the
// extension is replaced.

#include <QString>

namespace kelta {

// path with the text after the last dot of its file name replaced by ext
// (given with its dot, ".ZIV"); a name without a dot gets ext appended.
// Dots in folder names are left alone.
QString ReplaceExtension(const QString& path, const QString& ext);

// The existing file named path, or one in the same folder whose name differs
// from it only in the letter case of the extension ("Rama.wyn" for
// "Rama.WYN"); empty when there is none.
QString FindWithExtensionCase(const QString& path);

// A path as the program keeps it: absolute from the moment it is given, so
// that a later change of the working directory (the module runs in the
// model's folder) never makes it name another file. Empty stays empty, and
// the name of a model not saved yet ("Noname1.klt") names no file at all.
QString KeptPath(const QString& path);

} // namespace kelta
