#pragma once
// The main window: the frame around the map window, with the tool bar and the
// status bar. It decides at its creation whether this start is a further
// instance, sets up the program's folders, keeps the activation flag and asks
// before the program ends.
#include <QMainWindow>
#include <QPalette>
#include <QPointer>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QStringList>
#include <functional>
#include <future>
#include <vector>

#include "platform/farbe.h"


class QAction;
class QCheckBox;
class QCloseEvent;
class QColorDialog;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSplitter;
class QStatusBar;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QListWidget;
class QGroupBox;
namespace app { class RadioGruppe; class MaskEdit; }
namespace project { struct Filterknoten; }

class TPelagorForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TPelagorForm(QWidget* parent = nullptr);
    // With the command-line arguments given explicitly (arguments()[0] is the program).
    explicit TPelagorForm(const QStringList& argumente, QWidget* parent = nullptr);

    // The creation handler; run by the constructor.
    void FormCreate();
    void FormActivate();
    void FormDeactivate();
    // Asks the quit dialog; on yes ends the program's work and sets canClose.
    void FormCloseQuery(bool& canClose);

    // Starts the download program (with "/Synop" unless ohneSynop).
    void startdownloader(bool ohneSynop);

    // True when the creation found a running instance, brought it to the
    // front and this start is to end (status 0) before any window shows.
    bool andereInstanzGefunden() const { return andereInstanz_; }

    QToolBar* ToolBar = nullptr;
    QStatusBar* StatusBar = nullptr;

    static constexpr int kToolBarHoehe = 30;
    static constexpr int kStatusBarHoehe = 19;

    // --- Menus, tool bar and status bar (app/menues.cpp) -------------------
    // Puts the map window right of the layer tree (once, at start).
    void setzeKarte(QWidget* karte);
    QAction* aktion(const char* objectName) const;

    QComboBox* MasstabComboBox = nullptr;
    QCheckBox* OSMCheckBox = nullptr;
    QLabel *LaLoPanel = nullptr, *KursPanel = nullptr, *GeschwPanel = nullptr, *TiefePanel = nullptr;
    QLabel* StatusPanel[5] = {};
    QMenu* StatusBarPopupMenu = nullptr;

    // File dialogs: what the user chose and with which filter (1-based);
    // tests replace them.
    struct Dateiwahl {
        QString pfad;
        int filter = 0; // 0 = cancelled
    };
    enum class Dialogart { Projekt, Sprache, Speichern, Hinzufuegen };
    std::function<Dateiwahl(Dialogart)> dateidialog;
    // Colour dialog; false when cancelled.
    std::function<bool(QColor&)> farbdialog;
    // Yes/no question before something is overwritten.
    std::function<bool(const QString&)> frage;
    // Error and notice messages of the commands.
    std::function<void(const QString&)> meldung;
    QString DialogOrdner; // start folder of the open and save dialogs

    void FileSeegebOpenItemClick();
    void FileSpracheOpenItemClick();
    void FileAllItemClick();
    void FileNewItemClick();
    void FileSaveAsItemClick();
    void FilePrintItemClick();
    void FilePrinterSetupItemClick();
    void FarbTagItemClick();
    void FarbNachtItemClick();
    void farbbefehl(platform::TColor& variable);
    void FarbDefaultItemClick();
    void MasstabComboBoxCloseUp();
    void LaLoPanelClick();
    void ViewKursItemClick();
    void EditMOBItemClick();
    void EditCopyPositionItemClick();
    void StatusBarMouseMove(int x);
    void StatusBarMouseDown(Qt::MouseButton knopf, int x);
    void FormResize();
    void redraw();

    // --- Layer tree (app/ebenenbaum.cpp) -----------------------------------
    // Guarded: a caller that puts another central widget in removes them.
    QPointer<QTreeWidget> FilterTreeView;
    QListWidget* FilterListBox = nullptr;
    QPointer<QSplitter> LSplitter;
    QPointer<QToolButton> FilterZuBitBtn;
    QPointer<QToolButton> FilterAufBitBtn;
    QMenu* FilterPopupMenu = nullptr;
    std::vector<QTreeWidgetItem*> Filterknoten; // display order

    // The loader's result: the tree and its parallel list, and the OSM box.
    void zeigeFilterbaum(const std::vector<project::Filterknoten>& knoten);
    void filterklick();
    void filterget();
    void filterset();
    int filterbild(int i) const;
    void FilterTreeViewMouseUp();
    void FilterTreeViewKeyUp();
    void FilterAufItemClick();
    void FilterZuItemClick();
    void FilterExpandItemClick();
    void FilterCollapseItemClick();
    void LSplitterMoved();
    void OSMCheckBoxClick();

    // --- Settings boxes (app/einstellboxen.cpp) ----------------------------
    QGroupBox *NavGroupBox = nullptr, *SchiffGroupBox = nullptr, *LinienGroupBox = nullptr,
              *WetterGroupBox = nullptr, *EinheitenGroupBox = nullptr, *FixBreiteGroupBox = nullptr;
    app::RadioGruppe *ComRadioGroup = nullptr, *BaudRadioGroup = nullptr, *SchiffRadioGroup = nullptr,
                     *LinienRadioGroup = nullptr, *EinheitenRadioGroup = nullptr, *GMSUTMRadioGroup = nullptr;
    QComboBox* ComComboBox = nullptr;
    app::MaskEdit *UdpMaskEdit = nullptr, *SchiffLaengeMaskEdit = nullptr, *SchiffBreiteMaskEdit = nullptr,
                  *SchiffScminMaskEdit = nullptr, *PfeilgesMaskEdit = nullptr, *VorausMaskEdit = nullptr,
                  *FixBreiteMaskEdit = nullptr;
    QLineEdit *NavDateiEdit = nullptr, *MagvarEdit = nullptr, *NavStringEdit = nullptr,
              *ZeitdiffEdit = nullptr, *WetterordnerEdit = nullptr;
    QPushButton *NavDateiButton = nullptr, *NavAbbrButton = nullptr, *NavUebernButton = nullptr,
                *NavOKButton = nullptr, *SchiffAbbrButton = nullptr, *SchiffOKButton = nullptr,
                *LinienAbbrButton = nullptr, *linienOKButton = nullptr, *WetterAbbrButton = nullptr,
                *WetterOKButton = nullptr, *Dl1BitBtn = nullptr, *Dl2BitBtn = nullptr,
                *EinheitenAbbrButton = nullptr, *EinheitenOKButton = nullptr,
                *ProjektionAbbrButton = nullptr, *ProjektionOKButton = nullptr;
    QCheckBox* TiefeCheckBox = nullptr;
    QRadioButton *MercatorRadioButton = nullptr, *KegelRadioButton = nullptr, *ZylinderRadioButton = nullptr;
    // The position file chooser of the navigation box; tests replace it.
    std::function<QString()> navdateidialog;

    void EditNavItemClick();
    // Adds the names of the serial devices to the port list once their scan
    // (begun with the window) is over; waits for it when it is not. Called
    // when the scan ends and when the navigation box opens.
    void comGeraeteEintragen();
    void ComRadioGroupClick();
    void navAuswahlGeaendert();
    void NavDateiButtonClick();
    void NavStringEditClick();
    void NavUebernButtonClick();
    void NavOKButtonClick();
    void EditSchiffItemClick();
    void SchiffOKButtonClick();
    void EditLinienItemClick();
    void linienOKButtonClick();
    void WetterItemClick();
    void WetterOKButtonClick();
    void EinheitenItemClick();
    void EinheitenOKButtonClick();
    void ProjektionItemClick();
    void ProjektionOKButtonClick();
    void Dl2BitBtnClick();

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The menus from their table, then the tool bar, the status bar and the
    // dialogs the commands ask.
    void erzeugeMenues();
    void erzeugeWerkzeugleiste();
    void erzeugeStatusleiste();
    void erzeugeDialoge();
    void erzeugeEbenenbaum();
    // The settings boxes from their table, then their wiring.
    void erzeugeEinstellboxen();
    void verbindeEinstellboxen();
    void zeigeBox(QGroupBox* box);
    QStringList argumente_;
    bool andereInstanz_ = false;
    std::future<QStringList> comGeraete_;
};

extern TPelagorForm* PelagorForm;

namespace app {

// The caption under which a running Pelagor's message window is looked for.
inline constexpr const char* kInfoFensterPelagor = "Info Pelagor";
// The local socket of the download program.
inline constexpr const char* kDownloaderName = "Pelagor-Download";

// The download program: PelagorDl beside this program, else on PATH; empty
// when it is not installed.
QString downloaderProgramm();
// Command-line arguments of the download program.
QStringList downloaderArgumente(bool ohneSynop);
// True when the download program is running (its socket answers).
bool downloaderLaeuft();
// Asks a running download program to quit (frame 0x0012, 0, 0); does not wait.
bool beendeDownloader();

// Edit > Copy: what the active window shows goes to the clipboard.
void kopiereAktivesFenster();
// The program's palette in night colours, made from its day palette.
QPalette nachtpalette(const QPalette& tag);

} // namespace app
