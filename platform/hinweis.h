#pragma once
// Hints of controls and menu items: a hint "a|b" is the tooltip a and the
// status tip b; a hint without "|" is both.
#include <QString>

class QObject;

namespace platform {

void setzeHinweis(QObject* o, const QString& hint);

} // namespace platform
