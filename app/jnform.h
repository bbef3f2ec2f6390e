#pragma once
// The quit dialog: "Das Programm beenden ?" with "&Ja" (result 6) and
// "&Nein" (result 7, the default and the cancel button).
#include <QDialog>

class QLabel;
class QPushButton;

class TJNForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kJa = 6;
    static constexpr int kNein = 7;

    explicit TJNForm(QWidget* parent = nullptr);

    QLabel* EndeLabel = nullptr;
    QPushButton* JaBitBtn = nullptr;
    QPushButton* NeinBitBtn = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};

extern TJNForm* JNForm;
