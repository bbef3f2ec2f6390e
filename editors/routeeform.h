#pragma once
// The route editor: one route per small GPX file (R_nnnnnn.gpx in the user
// folder), edited as a list of text lines between an opening and a closing
// "**" line. While it is visible the map draws the route from the list and,
// while the list or the position field has the focus, rubber-band legs from
// the neighbouring points to the mouse.
#include <QDialog>
#include <QString>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPushButton;

namespace editors {
// A route point line: latitude Str(lat:8:5), " /", longitude Str(lon:9:5),
// then three blanks and the name when there is one. Latitudes from -9.99999
// and longitudes from -99.99999 up fill exactly those columns (the name then
// begins at character 23); further south or west the numbers keep all their
// decimals and the rest of the line moves right.
QString routenzeile(double lat, double lon, const QString& name = {});
// Reads a line written by routenzeile (numbers around the " /"); false for
// the "**" lines and anything else that is no point.
bool leseRoutenzeile(const QString& zeile, double& lat, double& lon, QString* name = nullptr);
} // namespace editors

class TRouteeForm : public QDialog {
    Q_OBJECT
public:
    explicit TRouteeForm(QWidget* parent = nullptr);

    QListWidget* PunkteListBox = nullptr;
    QListWidget* RueckgListBox = nullptr;
    QPushButton* RueckgBitBtn = nullptr;
    QGroupBox* PunktGroupBox = nullptr;
    QGroupBox* RouteGroupBox = nullptr;
    QLineEdit* GeoposEdit = nullptr;
    QLabel* GeoposxLabel = nullptr;
    QLineEdit* NameWPEdit = nullptr;
    QLineEdit* NameREdit = nullptr;
    QLineEdit* DescEdit = nullptr;
    QLineEdit* CmtEdit = nullptr;
    QLineEdit* LinkEdit = nullptr;
    QPushButton* SaveBitBtn = nullptr;
    QPushButton* NeuBitBtn = nullptr;
    QPushButton* OpenBitBtn = nullptr;
    QPushButton* DelBitBtn = nullptr;
    QPushButton* CentreBitBtn = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* EinfuegenItem = nullptr;
    QAction* StreichenItem = nullptr;

    // The file dialogs, the unsaved-data question and the message for a file
    // that cannot be written (replaceable for tests).
    std::function<QString()> PunkteOpenDialog;
    std::function<QString(const QString& vorschlag)> PunkteSaveDialog;
    std::function<QString()> PunkteDelOpenDialog;
    std::function<int()> Achtung;
    std::function<void(const QString&)> Meldung;

    void routeneu();
    void setposition(double lat, double lon);
    void addpunkt(double lat, double lon);
    void setgummiband();
    void resetgummiband();
    void punkteinfuegen();
    void punktstreichen();
    void setsave(bool geaendert);
    bool savegpx(const QString& pfad);
    bool loadgpx(const QString& pfad);
    void saveroute();
    bool abfrage();
    // Enter in the position field.
    void positionEingeben();

    void RueckgBitBtnClick();
    void PunkteListBoxClick();
    void NeuBitBtnClick();
    void OpenBitBtnClick();
    void SaveBitBtnClick();
    void DelBitBtnClick();
    void CentreBitBtnClick();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int gewaehlt() const;
    int letzte() const;
    bool gestartet_ = false;
};

extern TRouteeForm* RouteeForm;
