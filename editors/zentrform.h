#pragma once
// The centre window: the map moves to a typed position (degrees and decimal
// minutes with hemisphere letters) and shows the centre mark there.
#include <QByteArray>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace editors {
// The window's own reader of a typed position; 0, 0 when nothing is read.
void parseeingabe(const QString& text, double& breite, double& laenge);
} // namespace editors

class TZentrForm : public QDialog {
    Q_OBJECT
public:
    explicit TZentrForm(QWidget* parent = nullptr);

    QLineEdit* PosEdit = nullptr;
    QLabel* LatLonLabel = nullptr;
    QLabel* PositionLabel = nullptr;
    QLabel* BoxLabel = nullptr;
    QPushButton* OkBitBtn = nullptr;
    QPushButton* AbbrBitBtn = nullptr;

    // The position last read from PosEdit, degrees.
    double ZentrBreite = 0;
    double ZentrLaenge = 0;

    void parseeingabe();
    void PosEditChange();
    void OkBitBtnClick();
    void AbbrBitBtnClick();

protected:
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

extern TZentrForm* ZentrForm;
