#include "core/ui/captions.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace kelta {

const char* CaptionIn(const CaptionText& row, uint8_t language) {
    return language == 1 ? row.English : row.Polish;
}

namespace {

void SetCaption(QObject* o, const QString& text) {
    if (auto* a = qobject_cast<QAction*>(o))
        a->setText(text);
    else if (auto* m = qobject_cast<QMenu*>(o))
        m->setTitle(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(o))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(o))
        l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(o))
        g->setTitle(text);
}

void SetHint(QObject* o, const QString& text) {
    if (auto* a = qobject_cast<QAction*>(o))
        a->setToolTip(text);
    else if (auto* w = qobject_cast<QWidget*>(o))
        w->setToolTip(text);
}

template <class F> void ForEachNamed(QWidget* window, const char* name, F f) {
    const QString n = QString::fromLatin1(name);
    for (QObject* o : window->findChildren<QObject*>(n))
        f(o);
}

} // namespace

void ApplyCaptions(QWidget* window, std::span<const CaptionText> rows, uint8_t language) {
    for (const auto& row : rows) {
        const QString text = QString::fromUtf8(CaptionIn(row, language));
        if (row.Control[0] == '\0') {
            window->setWindowTitle(text);
            continue;
        }
        ForEachNamed(window, row.Control, [&](QObject* o) { SetCaption(o, text); });
    }
}

void ApplyHints(QWidget* window, std::span<const CaptionText> rows, uint8_t language) {
    for (const auto& row : rows) {
        QString text = QString::fromUtf8(CaptionIn(row, language));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        ForEachNamed(window, row.Control, [&](QObject* o) { SetHint(o, text); });
    }
}

} // namespace kelta
