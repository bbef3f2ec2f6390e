#pragma once
// The editors' file dialogs: in the user folder, asking before overwriting
// when saving, never changing the current folder.
#include <QString>

class QWidget;

namespace editors {
QString oeffneDateiDialog(QWidget* eltern, const QString& titel, const QString& startpfad, const QString& filter);
QString speichereDateiDialog(QWidget* eltern, const QString& startpfad, const QString& filter);
} // namespace editors
