#pragma once
// The project window: the project list, the project file, loading, saving,
// refreshing and watching the listed files. The current project file is
// Einst.Projekt, its folder ordner().Projektordner, the change stamp
// Einst.Updatecount (mapview/einstellungen.h).
#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class QWidget;

class TProjektForm : public QDialog {
    Q_OBJECT
public:
    explicit TProjektForm(QWidget* parent = nullptr);
    ~TProjektForm() override;

    // The project list (one data line an item) and the window's hidden list
    // of dropped file names.
    QListWidget* ListBox = nullptr;
    QListWidget* DateiListBox = nullptr;
    QWidget* BottomPanel = nullptr;
    QPushButton* IedButton = nullptr;
    QPushButton* OsmButton = nullptr;
    QPushButton* AllButton = nullptr;
    QPushButton* NoneButton = nullptr;
    QPushButton* EntfernenBitBtn = nullptr;
    // The confirmation over the list.
    QWidget* Panel = nullptr;
    QLabel* EntfernenLabel = nullptr;
    QPushButton* NeinBitBtn = nullptr;
    QPushButton* JaBitBtn = nullptr;
    // Re-imports the project when the listed files change (120 s).
    QTimer* UpdateTimer = nullptr;

    QStringList projektliste() const;

    // Classifies one data line and lists it when it names an existing file
    // that is not listed yet: -1 listed already, 0 no data line, 1..14 kind.
    // A key line's argument is replaced by its resolved path.
    int getzeilenart(QString& zeile);
    // Lists one data line and imports it by its kind.
    void adddaten(const QString& zeile);

    // Opens the project file as a new project and imports everything it lists.
    void loaddaten();
    // Rebuilds the project list from the project file without importing.
    void loadliste();
    // Imports the default background pictures when Bildrahmen1.dat is missing.
    void loaddefault();
    // Writes the project file.
    void saveproj();
    // Writes the project to `pfad` and makes that its file and folder; false
    // (name and folder as they were) when the file could not be written.
    bool saveprojUnter(const QString& pfad);
    // Deletes the imported working files (not Bildrahmen1.dat), clears the list.
    void datdel();
    // Deletes every file of the data folder, clears the list.
    void alldel();
    // Re-imports every line of the project file, redraws and hides this window.
    void aktualisieren();
    // Sum of the modification date-times of the listed files.
    double getdateizeit() const;
    // A refresh or load of the working files did not finish (the program ended during it).
    static bool importUnterbrochen();

    void UpdateTimerTimer();
    // Starts the update timer (at once after an interrupted import), unless
    // an operation runs; stops it.
    void setzeUpdateTimer(bool an);

    // Takes the file names of DateiListBox (dropped on the map or chosen as
    // "Eine Datei") and adds them to the project, or opens a project file.
    void adddateien();
    // The same for the given names.
    void dateienHinzufuegen(const QStringList& pfade);
    // Downloads the OSM data around the map centre into the user folder and
    // adds the file to the project ("Dowmloadfehler" on failure).
    void downloadosm();
    // Enables "Entf." exactly when a line is selected.
    void setentfernen();
    // Selects, besides the current selection, the lines of one extension.
    void waehleEndung(const QString& endung);
    // Removes the selected lines, saves and reopens the project.
    void JaBitBtnClick();
    void EntfernenBitBtnClick();


    // True while a load, refresh, import or save runs.
    bool beschaeftigt() const { return tiefe_ > 0; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    enum class Auftragsart { Laden, Liste, Speichern, Aktualisieren, Hinzufuegen };
    struct Auftrag {
        Auftragsart art;
        QString zeile;
    };
    // Runs `art` now, or, when another operation runs, queues it (merged with
    // an equal request already waiting) to run once afterwards.
    bool spaeter(Auftragsart art, const QString& zeile = {});
    void abarbeiten();
    void timerNeu();
    // Tells the user when the operation that ends could not write a file.
    void schreibfehlerMelden();

    void adddatenJetzt(QString zeile);
    void loaddatenJetzt();
    void loadlisteJetzt();
    void saveprojJetzt();
    QByteArray projekttext(const QString& pfad) const;
    void aktualisierenJetzt();
    void setzeKartenwert(const QString& zeile);
    // The map window sets its layers up for the project again; redraws.
    static void karteEinrichten();
    static void karteNeuzeichnen();

    class Sperre;
    // While a project is opened: its chart or OSM cache is kept as it is.
    bool encBleibt_ = false;
    bool osmBleibt_ = false;
    // While a project is opened: the wait for the chart or OSM cache, which
    // another program held, was cancelled; nothing goes into that cache, and
    // the lines left out are told once the opening is done.
    bool encAusgelassen_ = false;
    bool osmAusgelassen_ = false;
    QStringList ausgelassen_;
    int tiefe_ = 0;
    int schreibfehlerVorher_ = 0;
    // Imports that ended with a notice (or did not run), and chart cells
    // converted, since the window was made: an opening with a notice keeps
    // no cache stamp.
    int importMeldungen_ = 0;
    int encKonvertiert_ = 0;
    bool abarbeitend_ = false;
    QList<Auftrag> warteschlange_;
};

extern TProjektForm* ProjektForm;

namespace project {
// Reads a project file's lines (CR LF or LF; UTF-8, else Windows-1252).
// False when it cannot be opened.
bool leseProjektzeilen(const QString& path, QStringList& zeilen);
// A real as the project file writes it: " 5.40833333000000E+0001".
QByteArray realText(double x);
// The line of a ".TXT" file that decides what a dropped text file is: the
// first line (UTF-16 files with their byte-order mark read byte by byte, tabs
// as blanks, other control bytes dropped), or the second when the first is
// empty; at most 255 characters. False when the file cannot be opened.
bool ersteTextzeile(const QString& path, QByteArray& zeile);

// Registers the project window's services (mapview/dienste.h): they reach the
// window while it exists.
void projektdiensteAnmelden();
} // namespace project
