/*
 * Wraps QFileDialog for the editors: each function runs a modal dialog with the given start path
 * and filter, and returns the first chosen path, or an empty string when cancelled or nothing was
 * chosen.
 */
#include "editors/dateidialog.h"

#include <QFileDialog>

namespace editors {

QString oeffneDateiDialog(QWidget* eltern, const QString& titel, const QString& startpfad, const QString& filter)
{
    QFileDialog d(eltern, titel, startpfad, filter);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setDefaultSuffix("gpx");
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return d.selectedFiles().first();
}

QString speichereDateiDialog(QWidget* eltern, const QString& startpfad, const QString& filter)
{
    QFileDialog d(eltern, QString(), startpfad, filter);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix("gpx");
    // Clearing this option makes the save dialog ask before an existing file is replaced.
    d.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return d.selectedFiles().first();
}

} // namespace editors
