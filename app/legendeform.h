#pragma once
// The legend window (the four point symbols and a link to the OpenStreetMap
// map features) and the colour legend of the elevation pictures.
#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;

class TLegendeForm : public QDialog {
    Q_OBJECT
public:
    explicit TLegendeForm(QWidget* parent = nullptr);

    QGroupBox* GeopunkteGroupBox = nullptr;
    QLabel* GeopunkteImage = nullptr;
    QLabel* PoiLabel = nullptr;
    QLabel* FotoLabel = nullptr;
    QLabel* VideoLabel = nullptr;
    QLabel* InfoLabel = nullptr;
    QLabel* OSMLabel = nullptr;
    QPushButton* OKButton = nullptr;

    // Opens a web address; tests replace it.
    std::function<void(const QString&)> oeffne;

    // Copies the window's client area to the clipboard as a picture.
    void copylegende();

    void FormShow();
    void OKButtonClick();
    void OSMLabelClick();

    // The picture of the four symbols (POI, photo, video, information).
    static QImage symbolbild();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

extern TLegendeForm* LegendeForm;

// The elevation band of a map colour (TColor, red in the low byte) when it is
// one of the land colours of the elevation pictures, e.g. "1000-1050 m";
// otherwise the empty text.
QString farbhoehentext(uint32_t farbe);
