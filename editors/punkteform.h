#pragma once
// The waypoint editor: one waypoint per small GPX file (P_nnnnnn.gpx in the
// user folder). While it is visible the map draws the edited waypoint from
// its fields; a map click with the waypoint cursor puts the position here.
#include <QByteArray>
#include "editors/gpxeditor.h"

#include <QDialog>
#include <QString>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace editors {
// The height field's text as the editor keeps it: "12,34" -> "12.3", "" when
// the value is no number or 0.06 or less.
QString formathoehe(const QString& text);
} // namespace editors

class TPunkteForm : public TGpxEditorForm {
    Q_OBJECT
public:
    explicit TPunkteForm(QWidget* parent = nullptr);

    QLineEdit* NameEdit = nullptr;
    QComboBox* TypComboBox = nullptr;
    QLineEdit* DatumMaskEdit = nullptr;
    QLineEdit* HoeheEdit = nullptr;
    QPushButton* LinkBitBtn = nullptr;

    // The link field's file dialog (replaceable for tests).
    std::function<QString()> LinkOpenDialog;

    void punkteneu();
    void setposition(double lat, double lon);
    // Writes the fields as a waypoint file; false when nothing was written.
    bool savegpx(const QString& pfad) override;
    // Reads a waypoint file into the fields; false when it cannot be opened.
    bool loadgpx(const QString& pfad) override;
    void savepunkt() { speichern(); }

    void LinkBitBtnClick();

protected:
    void neueDatei() override { punkteneu(); }
    QString& dateiname() override;
    QString projektzeile() override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

extern TPunkteForm* PunkteForm;
