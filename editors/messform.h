#pragma once
// The measure window: distances and areas clicked on the map. Each click
// appends a point; the window lists the points with the length of each leg
// and shows the total length and the area the points enclose.
#include <QByteArray>
#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QWidget;
namespace platform { class Canvas; }

namespace editors {
// A distance in nautical miles as the window shows it (`Einheiten` decides
// nautical miles or kilometres; short ones in metres).
QString formatstrecke(double sm);
// An area in square degrees of latitude as the window shows it.
QString formatflaeche(double flaeche);
} // namespace editors

struct TMesspunkt {
    double Breite = 0, Laenge = 0;
};

namespace editors {
// `laenge` taken the short way from `bezug`: moved by whole turns when it lies
// more than 180° away, else unchanged.
double kurzeLaenge(double laenge, double bezug);
// The area in square degrees of latitude that the first n points enclose,
// closed back to the first point (shoelace on x = longitude x cos latitude),
// each longitude counted from the first point's, the short way, so that the
// area does not depend on where east or west the shape lies.
double messflaeche(const TMesspunkt* punkte, int n);
} // namespace editors

class TMessForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int Punktgrenze = 1022; // clicks add points below this count
    static constexpr int Feldgroesse = 1024;

    explicit TMessForm(QWidget* parent = nullptr);

    QWidget* TopPanel = nullptr;
    QLabel* EntfLabel = nullptr;
    QLabel* EntfxLabel = nullptr;
    QLabel* FlaecheLabel = nullptr;
    QLabel* FlaechexLabel = nullptr;
    QListWidget* ListBox = nullptr;
    QPushButton* ResetBitBtn = nullptr;
    QPushButton* PolylineBitBtn = nullptr;
    QPushButton* PolygonBitBtn = nullptr;
    QPushButton* OKBitBtn = nullptr;
    QMenu* PopupMenu = nullptr;

    TMesspunkt Messpunkte[Feldgroesse];

    void anzeigen();
    void setposition(double lat, double lon);
    void setpolyline();
    void setpolygon();
    void messeintrag(platform::Canvas& c);
    void messen();
    void copymessen();
    // The text copymessen puts on the clipboard.
    QString messtext() const;

    void ResetBitBtnClick();

protected:
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void eintragAufKarte();
};

extern TMessForm* MessForm;
