#pragma once
// The OSM layer's face towards the rest of the program: the progress notice
// "Open Street Map" shown while a file is converted, the operations through
// which the project hands OSM files over and clears or tests the cache, the
// start-up check of the cache, and the draw switches of the OSM layer.
#include <QDialog>
#include <QString>

class QLabel;

namespace osm {

// The switches OsmVorhanden (OSM data are present and drawn) and
// OsmKategorieAn (draw switch per category) live with the map's layer
// switches (mapview/einstellungen.h, Ebenen); the start-up check sets them.

// The same operations as free functions (they use the notice window when it
// exists, else convert without one). `fehler`, when given, receives the
// reason of a failed conversion.
bool osmload(const QString& pfad, QString* fehler = nullptr);
void osmloadall(const QString& pfad);
void osmdel();
bool osmok();

// The start-up check: drops a cache of the older layout (catalogue dated
// before 6 August 2015) and sets the default switches.
void osmstartpruefung();

// True when the source at `pfad` is already in the cache.
bool osmkonvertiert(const QString& pfad);

// Connects the operations above to the seams through which the project
// import and the map call the OSM layer.
void verbindeDienste();

} // namespace osm

class TOsmForm : public QDialog {
    Q_OBJECT
public:
    explicit TOsmForm(QWidget* parent = nullptr);

    void FormCreate();
    bool osmload(const QString& pfad, QString* fehler = nullptr);
    void osmloadall(const QString& pfad);
    void osmdel();
    bool osmok();

    QLabel* HinweisLabel = nullptr;
    QLabel* DateinamenLabel = nullptr;
    QLabel* WartenLabel = nullptr;
};

extern TOsmForm* OsmForm;
