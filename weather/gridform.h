#pragma once
// The grid-point window "Grid point": the value of one clicked grid cell in
// every current or wind file of its grid number from yesterday to the day
// after tomorrow, one line per time step. Picking a line sets the weather
// time; the buttons step through the lines or play them.
#include <QDialog>
#include <QStringList>
#include <cstdint>

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

class TGridForm : public QDialog {
    Q_OBJECT
public:
    explicit TGridForm(QWidget* parent = nullptr);

    // art = kind + 1000 × grid number, (x, y) = column and row of the cell;
    // (xm, ym): the clicked pixel in, the grid point's pixel out.
    void zeichnegridpoint(int32_t art, int32_t x, int32_t y, int32_t& xm, int32_t& ym);
    // Sets the weather time of the selected line (at least two lines).
    void DatenListBoxClick();
    void ZurBitBtnClick();
    void VorBitBtnClick();
    void StopBitBtnClick();
    void PlayBitBtnClick();
    void PlayTimerTimer();

    QLabel* PosLabel = nullptr;
    QListWidget* DatenListBox = nullptr;
    QStringList DateiListBox; // the matching file names, in name order
    QPushButton* ZurBitBtn = nullptr;
    QPushButton* StopBitBtn = nullptr;
    QPushButton* PlayBitBtn = nullptr;
    QPushButton* VorBitBtn = nullptr;
    QTimer* PlayTimer = nullptr;

protected:
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

extern TGridForm* GridForm;
