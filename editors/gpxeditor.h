#pragma once
// What the waypoint and the route editor share: one small GPX file edited at
// a time, the New/Open/Save/Delete/Centre buttons, the question before
// unsaved changes are left, and the way a saved file joins the project.
#include <QDialog>
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;

class TGpxEditorForm : public QDialog {
    Q_OBJECT
public:
    explicit TGpxEditorForm(QWidget* parent = nullptr) : QDialog(parent) {}

    QLineEdit* GeoposEdit = nullptr;
    QPushButton* SaveBitBtn = nullptr;
    QPushButton* NeuBitBtn = nullptr;
    QPushButton* OpenBitBtn = nullptr;
    QPushButton* DelBitBtn = nullptr;
    QPushButton* CentreBitBtn = nullptr;

    // The file dialogs, the unsaved-data question and the message for a file
    // that cannot be written (replaceable for tests): each dialog returns the
    // chosen path, empty when cancelled.
    std::function<QString()> PunkteOpenDialog;
    std::function<QString(const QString& vorschlag)> PunkteSaveDialog;
    std::function<QString()> PunkteDelOpenDialog;
    std::function<int()> Achtung;
    std::function<void(const QString&)> Meldung;

    void setsave(bool geaendert);
    // Writes the fields as the edited file; false when nothing was written.
    virtual bool savegpx(const QString& pfad) = 0;
    // Reads a file into the fields; false when it cannot be opened.
    virtual bool loadgpx(const QString& pfad) = 0;
    // The unsaved-data question; true when the action may go on.
    bool abfrage();

    void NeuBitBtnClick();
    void OpenBitBtnClick();
    void SaveBitBtnClick();
    void DelBitBtnClick();
    void CentreBitBtnClick();

protected:
    // Starts a new file (a free P_/R_ number).
    virtual void neueDatei() = 0;
    // The setting that names the edited file.
    virtual QString& dateiname() = 0;
    // The project line of a saved file.
    virtual QString projektzeile() = 0;
    // After a file was loaded or saved (the route editor forgets its undo step).
    virtual void dateiGewechselt() {}
    // Saves when there are changes: file written, project updated.
    void speichern();

    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    bool gestartet_ = false;
};
