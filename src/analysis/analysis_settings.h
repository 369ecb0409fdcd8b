#pragma once
// The analysis settings kept between runs of the program: the analysis
// dialog's kind and parameters (not its two files, which belong to a model)
// and the nonlinear options of the options dialog. A text file of
// "name=value" lines beside the appearance profile; a value that is missing,
// unknown or out of its range keeps what the program had.

#include <QByteArray>
#include <QString>

#include "analysis/run_parameters.h"

namespace kelta {

struct OptionsSettings;

inline constexpr char AnalysisSettingsName[] = "Analiza.cfg";

QByteArray AnalysisSettingsText(const AnalysisDialogValues& dialog, const OptionsSettings& options);

// Takes every line it knows into dialog and options; returns the number of
// values taken.
int ReadAnalysisSettingsText(const QByteArray& text, AnalysisDialogValues& dialog, OptionsSettings& options);

// The file whole through a temporary name; false with the reason in the
// language given.
bool WriteAnalysisSettings(const QString& path, const AnalysisDialogValues& dialog,
                           const OptionsSettings& options, int language, QString& reason);
// The message when the file cannot be written.
QString AnalysisSettingsWriteFailedMessage(int language, const QString& path, const QString& reason);
// False when the file is not there or cannot be read (nothing changes).
bool ReadAnalysisSettings(const QString& path, AnalysisDialogValues& dialog, OptionsSettings& options);

} // namespace kelta
