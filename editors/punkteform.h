#pragma once
// The waypoint editor: one waypoint per small GPX file (P_nnnnnn.gpx in the
// user folder). While it is visible the map draws the edited waypoint from
// its fields; a map click with the waypoint cursor puts the position here.
#include <QByteArray>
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

class TPunkteForm : public QDialog {
    Q_OBJECT
public:
    explicit TPunkteForm(QWidget* parent = nullptr);

    QLineEdit* NameEdit = nullptr;
    QComboBox* TypComboBox = nullptr;
    QLineEdit* GeoposEdit = nullptr;
    QLabel* GeoposxLabel = nullptr;
    QLineEdit* DescEdit = nullptr;
    QLineEdit* CmtEdit = nullptr;
    QLineEdit* LinkEdit = nullptr;
    QLineEdit* DatumMaskEdit = nullptr;
    QLineEdit* HoeheEdit = nullptr;
    QPushButton* SaveBitBtn = nullptr;
    QPushButton* NeuBitBtn = nullptr;
    QPushButton* OpenBitBtn = nullptr;
    QPushButton* DelBitBtn = nullptr;
    QPushButton* CentreBitBtn = nullptr;
    QPushButton* LinkBitBtn = nullptr;

    // The file dialogs and the unsaved-data question (replaceable for tests):
    // each returns the chosen path, empty when cancelled.
    std::function<QString()> PunkteOpenDialog;
    std::function<QString(const QString& vorschlag)> PunkteSaveDialog;
    std::function<QString()> PunkteDelOpenDialog;
    std::function<QString()> LinkOpenDialog;
    std::function<int()> Achtung;
    // Tells the user that a file could not be written.
    std::function<void(const QString&)> Meldung;

    void punkteneu();
    void setposition(double lat, double lon);
    void setsave(bool geaendert);
    // Writes the fields as a waypoint file; false when nothing was written.
    bool savegpx(const QString& pfad);
    // Reads a waypoint file into the fields; false when it cannot be opened.
    bool loadgpx(const QString& pfad);
    void savepunkt();
    // The unsaved-data question; true when the action may go on.
    bool abfrage();

    void NeuBitBtnClick();
    void OpenBitBtnClick();
    void SaveBitBtnClick();
    void DelBitBtnClick();
    void CentreBitBtnClick();
    void LinkBitBtnClick();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool gestartet_ = false;
};

extern TPunkteForm* PunkteForm;
