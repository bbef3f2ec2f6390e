#pragma once
// The world-file editor's window: one picture, the latitudes of its top and
// bottom edges and the longitudes of its left and right edges. After every
// change the picture's world file is written again and a running Pelagor is
// asked to re-read its project.
#include "gerfa/kantentext.h"
#include "gerfa/verschieben.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QScrollBar;
class QToolBar;
class QToolButton;

class TGerfaForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TGerfaForm(QWidget* parent = nullptr);

    // Event handlers.
    void FormCreate();
    void FormCloseQuery();
    void FileNewItemClick();
    void FileOpenItemClick();
    QFileDialog* openDialog();
    void FileExitItemClick();
    void PasteLOItemClick();
    void PasteRUItemClick();
    void Lat1MaskEditExit();
    void HelpAboutItemClick();
    void DiffScrollBarChange();
    // Any of the 32 move buttons.
    void knopfClick(const gerfa::Knopf& k);

    // Opens a picture as File/Open does after its dialog; false (nothing
    // changed) when the picture cannot be loaded.
    bool oeffneBild(const QString& pfad);
    // Writes the world file from the four fields and notifies the main program.
    void saveworldfile();
    // Posts WM_INFOBEFEHL with `code` to the main program's message window.
    void sendaktualisieren(int code);

    // True when all four fields hold complete edge texts within the fields'
    // limits; a field that does not is marked (red) until it does, and the
    // status bar says why.
    bool kantenGueltig();
    // The marking alone: what is wrong with the fields, an incomplete one
    // named before one out of range.
    gerfa::Kantenbefund kantenBefund();

    // The frame as the four fields show it.
    gerfa::KantenTexte kantenTexte() const;
    void setzeKantenTexte(const gerfa::KantenTexte& t);

    QToolButton* knopf(const QString& name) const { return knoepfe_.value(name); }

    // State of the editor.
    QString Weltdatei;
    int Bildhoehe = 1;
    int Bildbreite = 1;
    double Diffgrad = 1.0 / 600.0;
    // Caption of the message window that is notified.
    QString InfoZiel = QStringLiteral("Info Pelagor");
    // Shows an error; a message box unless replaced (tests).
    std::function<void(const QString&)> meldung;

    // Controls.
    QMenuBar* MainMenu = nullptr;
    QAction* FileNewItem = nullptr;
    QAction* FileOpenItem = nullptr;
    QAction* FileSaveItem = nullptr;
    QAction* FileSaveAsItem = nullptr;
    QAction* FileExitItem = nullptr;
    QAction* PasteLOItem = nullptr;
    QAction* PasteRUItem = nullptr;
    QAction* CutItem = nullptr;
    QAction* CopyItem = nullptr;
    QAction* PasteItem = nullptr;
    QAction* HelpAboutItem = nullptr;
    QToolBar* ToolBar = nullptr;
    QMenu* PopupMenu = nullptr;
    QGroupBox* DateiGroupBox = nullptr;
    QLineEdit* Lat1MaskEdit = nullptr;
    QLineEdit* Lon1MaskEdit = nullptr;
    QLineEdit* Lat2MaskEdit = nullptr;
    QLineEdit* Lon2MaskEdit = nullptr;
    QLabel* DiffxLabel = nullptr;
    QGroupBox* BildGroupBox = nullptr;
    QLabel* Image = nullptr;
    QScrollBar* DiffScrollBar = nullptr;
    QLabel* DiffyLabel = nullptr;
    QLineEdit* PasteEdit = nullptr;
    QFileDialog* OpenDialog = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void baueMenue();
    void baueDateiBox(QWidget* mitte);
    void baueBildBox(QWidget* mitte);
    void fuegeEin(bool linksOben);
    void setzeBoxText(QGroupBox* box, const QString& text, const QString& hinweis);
    bool istKantenfeld(const QObject* o) const;
    // After a key or click that may have taken the focus from the field of a
    // pending edge: writes it when the focus has gone, whether or not a
    // focus-out reached the field.
    void pruefeVerlassen();
    // An edge typed or pasted and not yet written goes into the world file
    // of the picture it was given for.
    void schreibeOffenes();
    // Once the last dialog of the program has ended: no popup of it stays,
    // the window is active again and the focus back where it was.
    void nachDialog();

    QMap<QString, QToolButton*> knoepfe_;
    QString dialogDatei_; // the open dialog's current file name
    bool weltdateiGesperrt_ = false; // the picture's world file could not be read: never written
    bool offen_ = false; // an edge typed or pasted by the user and not yet written
    QPointer<QLineEdit> offenIn_; // the field whose leaving writes it (none when the focus was elsewhere)
    bool imDialog_ = false; // a dialog of the program stands
    QPointer<QWidget> vorDialog_; // the control that had the focus when it showed
};

extern TGerfaForm* GerfaForm;

class TInfoBox;
namespace gerfa {
// The information dialog of Hilfe > Info (created by the program entry).
extern TInfoBox* AboutBox;
} // namespace gerfa
