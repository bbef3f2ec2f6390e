#pragma once
// The project window: the project list, the project file, loading, saving,
// refreshing and watching the listed files. The current project file is
// Einst.Projekt, its folder ordner().Projektordner, the change stamp
// Einst.Updatecount (mapview/einstellungen.h).
#include <QDialog>
#include <QString>
#include <QStringList>

class QListWidget;
class QTimer;

class TProjektForm : public QDialog {
    Q_OBJECT
public:
    explicit TProjektForm(QWidget* parent = nullptr);
    ~TProjektForm() override;

    // The project list (one data line an item) and the window's hidden list
    // of dropped file names.
    QListWidget* ListBox = nullptr;
    QListWidget* DateiListBox = nullptr;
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
    // Deletes the imported working files (not Bildrahmen1.dat), clears the list.
    void datdel();
    // Deletes every file of the data folder, clears the list.
    void alldel();
    // Re-imports every line of the project file, redraws and hides this window.
    void aktualisieren();
    // Sum of the modification date-times of the listed files.
    double getdateizeit() const;

    void UpdateTimerTimer();

    // True while a load, refresh, import or save runs.
    bool beschaeftigt() const { return tiefe_ > 0; }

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

    void adddatenJetzt(QString zeile);
    void loaddatenJetzt();
    void loadlisteJetzt();
    void saveprojJetzt();
    void aktualisierenJetzt();
    void setzeKartenwert(const QString& zeile);

    class Sperre;
    int tiefe_ = 0;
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
} // namespace project
