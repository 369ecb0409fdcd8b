#include "view/angled_text.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "core/numbers.h"

namespace kelta {

QFont CreateAngledFont(const QFont& font, const QFont* labelFont) {
    QFont f = font;
    f.setStyleStrategy(QFont::NoAntialias);
    if (labelFont) {
        if (labelFont->pixelSize() > 0)
            f.setPixelSize(labelFont->pixelSize());
        else
            f.setPointSizeF(labelFont->pointSizeF());
    }
    return f;
}

void TextOutAngle(QPainter& canvas, int X, int Y, const QString& Text, int Angle, const QFont* labelFont) {
    canvas.save();
    canvas.setFont(CreateAngledFont(canvas.font(), labelFont));
    const QFontMetrics fm = canvas.fontMetrics();
    const int w2 = fm.horizontalAdvance(Text) / 2;
    const int h2 = fm.height() / 2;
    // The text's top-left corner, so that its box is centred on (X, Y).
    const double a = -Angle / 57.29577951 / 10.0;
    const double left = X - std::cos(a) * w2 + std::sin(a) * h2;
    const double top = Y - std::sin(a) * w2 - std::cos(a) * h2;
    canvas.translate(double(num::Round(left)), double(num::Round(top)));
    canvas.rotate(-Angle / 10.0);
    canvas.drawText(0, fm.ascent(), Text);
    canvas.restore();
}

} // namespace kelta
