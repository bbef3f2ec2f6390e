#pragma once
// The dialog "Karte speichern": resolution, orientation, format and file name
// of the high-resolution export. Closing it with OK runs the export.
#include <QDialog>
#include <QString>
#include <functional>

class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace app { class RadioGruppe; }

class THQForm : public QDialog {
    Q_OBJECT
public:
    explicit THQForm(QWidget* parent = nullptr);

    app::RadioGruppe* HqModeRadioGroup = nullptr;
    QRadioButton* QuerRadioButton = nullptr;
    QRadioButton* HochRadioButton = nullptr;
    QLabel* QuerImage = nullptr;
    QLabel* HochImage = nullptr;
    app::RadioGruppe* FormatRadioGroup = nullptr;
    QLineEdit* DNameEdit = nullptr;
    QPushButton* DNameBitBtn = nullptr;
    QFileDialog* SaveDialog = nullptr; // made by saveDialog() when first needed
    QFileDialog* saveDialog();
    QPushButton* OKBitBtn = nullptr;
    QPushButton* AbbrBitBtn = nullptr;

    // Replaces the extension of the name by the one of the chosen format.
    void FormatRadioGroupClick();
    // Lets the user pick the file name and format in the save dialog.
    void DNameBitBtnClick();
    // `Exportmodus` of the current choice.
    int exportmodus() const;
    // Runs the export of the current choice; an error goes to `meldung`.
    // Returns true on success.
    bool exportiereAuswahl();

    // Shows a message (a message box; tests replace it).
    std::function<void(const QString&)> meldung;

protected:
    void showEvent(QShowEvent* e) override;

};

extern THQForm* HQForm;
