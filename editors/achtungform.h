#pragma once
// The unsaved-data question of the editors: Ja (6), Nein (7), Abbr. (2).
#include <QDialog>

class QLabel;
class QPushButton;

class TAchtungForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrJa = 6, mrNein = 7, mrAbbr = 2;
    explicit TAchtungForm(QWidget* parent = nullptr);

    QLabel* Hinweis1Label = nullptr;
    QLabel* Hinweis2Label = nullptr;
    QPushButton* JaBitBtn = nullptr;
    QPushButton* NeinBitBtn = nullptr;
    QPushButton* AbbrBitBtn = nullptr;
};

extern TAchtungForm* AchtungForm;

namespace editors {
// Shows the question modally for the editor `eigner` (nullptr: the active
// window), above it and the program's other windows; 2 when there is no such
// window.
int frageUngespeichert(QWidget* eigner = nullptr);
} // namespace editors
