#pragma once
// The weather text window: the report of a clicked SYNOP or METAR station,
// its decoded values, the METAR and TAF reports of the same position and the
// station's name from the station lists.
#include <QDialog>
#include <cstdint>

class QListWidget;

class TWetterForm : public QDialog {
    Q_OBJECT
public:
    explicit TWetterForm(QWidget* parent = nullptr);

    // index: record number in the SYNOP files of the weather time (or in
    // "Metar.idx"); (x, y): the clicked pixel in, the station's pixel out.
    void showsynop(int32_t& index, int32_t& x, int32_t& y);
    void showmetar(int32_t& index, int32_t& x, int32_t& y);

    QListWidget* ListBox = nullptr;
};

extern TWetterForm* WetterForm;
