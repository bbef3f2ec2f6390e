#pragma once
// The OSM object information window: the attribute lines of a clicked OSM
// object and of the objects drawn under it, its links, and the green marker
// and way highlight drawn straight onto the map picture.
#include <QDialog>
#include <QImage>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QVector>
#include <cstdint>
#include <functional>

class QListWidget;
class QListWidgetItem;
class QSplitter;
class QTimer;

class TOsmaForm : public QDialog {
    Q_OBJECT
public:
    explicit TOsmaForm(QWidget* parent = nullptr);

    QListWidget* wwwListBox = nullptr;
    QSplitter* Splitter = nullptr; // holds the two lists; its handle is dragged
    QListWidget* ListBox = nullptr;
    QTimer* UhrTimer = nullptr;
    QImage SaveImage{25, 25, QImage::Format_RGB32}; // map pixels under the marker

    // Marker and way highlight on the map picture.
    QPoint OsmMarke{-99, -99};
    QVector<QPoint> OsmWegpunkte;
    int32_t OsmWegpunktzahl = 0;
    static constexpr int MaxWegpunkte = 16384;

    // Lists the objects from entry idx on and shows the window.
    void osmanzeige(int32_t& idx, int32_t& x, int32_t& y);
    // Removes the way highlight and the marker, if shown.
    void osmres();
    // Link lines (while visible) and attribute lines to the clipboard.
    void copyosm();
    void wwwListBoxClick(int zeile);

    // The address a link line opens ("" for a line that is no link).
    static QString osmlinkziel(const QString& zeile);

    // Where the marker and highlight are drawn: the map picture unless a
    // picture is set here. Links open through `oeffner` (the safe rule).
    QImage* Zielbild = nullptr;
    std::function<bool(const QString&)> oeffner;
    // Plays a sound of the program by name ("wavkuckkuck"), asynchronously;
    // nothing when it cannot be played.
    std::function<void(const QString&)> klang;

protected:
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QMap<QString, class QSoundEffect*> klaenge_;
    void setzeMarke(int32_t x, int32_t y);
    void zeichneWeg();
    QImage* kartenbild();
    void kartenbildAktualisieren();
    void UhrTimerTimer();
};

extern TOsmaForm* OsmaForm;
