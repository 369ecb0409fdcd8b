#pragma once
// Text drawn at an angle, centred on a point: dimension texts and labels
// along lines. The painter's rotation turns the text; the font is drawn
// without antialiasing, like the rest of the drawing.

#include <QString>

class QFont;
class QPainter;

namespace kelta {

// The font used for angled text: font with antialiasing off and, when
// labelFont is given (the model window's label font), its size.
QFont CreateAngledFont(const QFont& font, const QFont* labelFont = nullptr);

// Draws Text centred on (X, Y), turned by Angle tenths of a degree
// counter-clockwise on the screen. The painter's font and transform are
// left as they were.
void TextOutAngle(QPainter& canvas, int X, int Y, const QString& Text, int Angle,
                  const QFont* labelFont = nullptr);

} // namespace kelta
