/*
 * Splits a hint into a tooltip and a status tip and sets both on an action or a widget.
 */
#include "platform/hinweis.h"

#include <QAction>
#include <QWidget>

namespace platform {

void setzeHinweis(QObject* o, const QString& hint)
{
    // Only the first '|' splits: "a|b|c" gives the tooltip "a" and the status tip "b|c".
    const qsizetype p = hint.indexOf(u'|');
    const QString kurz = p < 0 ? hint : hint.left(p);
    const QString lang = p < 0 ? hint : hint.mid(p + 1);
    if (auto* a = qobject_cast<QAction*>(o)) {
        a->setToolTip(kurz);
        a->setStatusTip(lang);
    } else if (auto* w = qobject_cast<QWidget*>(o)) {
        w->setToolTip(kurz);
        w->setStatusTip(lang);
    }
}

} // namespace platform
