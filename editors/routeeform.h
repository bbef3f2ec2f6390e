#pragma once
// The route editor: one route per small GPX file (R_nnnnnn.gpx in the user
// folder), edited as a list of text lines between an opening and a closing
// "**" line. While it is visible the map draws the route from the list and,
// while the list or the position field has the focus, rubber-band legs from
// the neighbouring points to the mouse.
#include "editors/gpxeditor.h"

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

class TRouteeForm : public TGpxEditorForm {
    Q_OBJECT
public:
    explicit TRouteeForm(QWidget* parent = nullptr);

    QListWidget* PunkteListBox = nullptr;
    QListWidget* RueckgListBox = nullptr;
    QPushButton* RueckgBitBtn = nullptr;
    QGroupBox* PunktGroupBox = nullptr;
    QGroupBox* RouteGroupBox = nullptr;
    QLineEdit* NameWPEdit = nullptr;
    QLineEdit* NameREdit = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* EinfuegenItem = nullptr;
    QAction* StreichenItem = nullptr;


    void routeneu();
    void setposition(double lat, double lon);
    void addpunkt(double lat, double lon);
    void setgummiband();
    void resetgummiband();
    void punkteinfuegen();
    void punktstreichen();
    bool savegpx(const QString& pfad) override;
    bool loadgpx(const QString& pfad) override;
    void saveroute() { speichern(); }
    // Enter in the position field.
    void positionEingeben();

    void RueckgBitBtnClick();
    void PunkteListBoxClick();

protected:
    void neueDatei() override { routeneu(); }
    QString& dateiname() override;
    QString projektzeile() override;
    void dateiGewechselt() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int gewaehlt() const;
    int letzte() const;
};

extern TRouteeForm* RouteeForm;
