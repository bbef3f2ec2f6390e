#pragma once
// The information dialog both programs show: the maker's logo, product,
// version and address, and the attribution of the map data. A click on the
// logo or an address opens it through the safe opener.
#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QFrame;

class TInfoBox : public QDialog {
    Q_OBJECT
public:
    // Caption "Info " + the program's name (the name of the message window).
    explicit TInfoBox(QWidget* parent = nullptr);

    // F1 in the dialog (Pelagor opens its help window); nothing when empty.
    std::function<void()> hilfeAktion;

    QFrame* Panel1 = nullptr;
    QLabel* HalvImage = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Halvorix1Label = nullptr;
    QLabel* Halvorix2Label = nullptr;
    QLabel* HalvLabel = nullptr;
    QLabel* OSM1Label = nullptr;
    QLabel* OSM2Label = nullptr;
    QLabel* OSM3Label = nullptr;
    QLabel* WGS84Label = nullptr;
    QPushButton* OKBitBtn = nullptr;

    static const char* const kHerstellerSeite;
    static const char* const kOsmSeite;
    static const char* const kLizenzSeite;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
