#pragma once
// What the waypoint and the route editor share: one small GPX file edited at
// a time, the New/Open/Save/Delete/Centre buttons, the question before
// unsaved changes are left, and the way a saved file joins the project.
#include <QDialog>
#include <QString>
#include <functional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class TGpxEditorForm : public QDialog {
    Q_OBJECT
public:
    explicit TGpxEditorForm(QWidget* parent = nullptr) : QDialog(parent) {}

    QLineEdit* GeoposEdit = nullptr;
    QLabel* GeoposxLabel = nullptr; // the position read from GeoposEdit
    QLineEdit* DescEdit = nullptr;
    QLineEdit* CmtEdit = nullptr;
    QLineEdit* LinkEdit = nullptr;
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
    // A text field of the form; `laenge` 0 keeps the field's own limit.
    QLineEdit* feld(const char* name, int laenge);
    // GeoposEdit and below it GeoposxLabel, which follows the field's text.
    void positionsfelder();
    // A button that Enter does not press.
    QPushButton* knopf(const char* name, const QString& text);
    // The New, Open, Save (disabled), Delete and Centre buttons with their commands.
    void dateiknoepfe();
    // The file dialogs in the user folder with their filters, the
    // unsaved-data question and the message box.
    void dialoge(const char* oeffnen, const char* speichern, const char* loeschen);
    // The name field that may not stay empty: left empty, it gets `ersatz`.
    void namensfeld(QLineEdit* feld, const char* ersatz);
    // Starts the file of the next free number after `vorsatz` in the user
    // folder (named by dateiname(), shown as the title); returns the number.
    QByteArray neueNummer(const char* vorsatz);
    // A focus change of a field: 1 it got the focus, -1 it lost it to
    // another field of the editor, 0 otherwise (the map window or a popup
    // taking over keeps the editor's cursor and selection).
    static int fokuswechsel(QEvent* e);
    // F1 the help topic, Esc to the name field (it does not close the
    // editor), Enter does nothing.
    void keyPressEvent(QKeyEvent* e) override;
    int hilfethema_ = 0;

    // Starts a new file (a free P_/R_ number).
    virtual void neueDatei() = 0;
    // The setting that names the edited file.
    virtual QString& dateiname() = 0;
    // The project line of a saved file.
    virtual QString projektzeile() = 0;
    // After a file was loaded or saved (the route editor forgets its undo step).
    virtual void dateiGewechselt() {}
    // Saves when there are changes: file written, project updated.
    bool speichern(); // false when nothing was written

    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    bool gestartet_ = false;
    QLineEdit* namensfeld_ = nullptr;
};
