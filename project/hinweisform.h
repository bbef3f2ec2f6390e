#pragma once
// The notice window the importers show while they read a file: "Loading...",
// the kind of file, "...please wait".
#include <QDialog>

class QLabel;

class THinweisForm : public QDialog {
    Q_OBJECT
public:
    explicit THinweisForm(QWidget* parent = nullptr);

    QLabel* HinweisLabel = nullptr;
    QLabel* DateinamenLabel = nullptr;
    QLabel* WartenLabel = nullptr;
};

extern THinweisForm* HinweisForm;
