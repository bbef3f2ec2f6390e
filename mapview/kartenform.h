#pragma once
// The map window (MDI child of the main window, always maximised): the map
// picture, hover text and thumbnail, timers, keys, wheel and dropped files.
#include <QImage>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>

class QLabel;
class QFrame;
class QMenu;
class QMimeData;
namespace platform { class Canvas; }

// Cursor numbers of the map picture; the mouse handlers branch on them.
constexpr int crCross = -3;
constexpr int crZiel = 10, crPunkt = 11, crRoute = 13, crMess = 14;
constexpr int crOben = 20, crRechtsOben = 21, crRechts = 22, crRechtsUnten = 23;
constexpr int crUnten = 24, crLinksUnten = 25, crLinks = 26, crLinksOben = 27;

namespace mapview {
// A timer with a free integer, as the position timer keeps its countdown in it.
class Zeitgeber : public QTimer {
    Q_OBJECT
public:
    using QTimer::QTimer;
    int32_t Tag = 0;
};

// The cursor registered under a number (crCross and the twelve map cursors).
QCursor kartenCursor(int nummer);
// The resource name of a map cursor number ("crZiel" ...), empty for others.
QString cursorName(int nummer);

// The map picture: shows the screen picture and hands mouse events to the form.
class KartenBild : public QWidget {
    Q_OBJECT
public:
    explicit KartenBild(QWidget* parent);
    ~KartenBild() override;
    QImage Bild;                              // the screen map picture (RGB32)
    std::unique_ptr<platform::Canvas> Canvas; // draws on Bild
    int Cursor = crCross;
    void setKartenCursor(int nummer);
    void setBildgroesse(int breite, int hoehe);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void enterEvent(QEnterEvent*) override;

private:
    // The pixels of the largest picture so far: a smaller picture is a view
    // of its top-left part, so a change of size moves no pixel and asks for
    // no new memory while nothing holds a copy of Bild. Every view shares the
    // ownership, so a copy of it held elsewhere stays valid.
    std::shared_ptr<QImage> speicher_;
};

// The hover hint at a pixel of the map picture `bild`: what the object
// registry has there, else the first layer that answers (from the top of the
// picture down), else the elevation band of the pixel's colour; nothing
// within the 5-pixel margin (15 at the right and bottom).
QString hinweisAn(int32_t x, int32_t y, const QImage& bild);

// Width and height of "/S<w>X<h>"; false when the parameter is not one. Each
// number is taken only when it reads.
bool leseGroessenParameter(const QString& parameter, int& breite, int& hoehe);
// "/HW", "/RW", "/MS": the view from the command line (second pass).
void leseAnsichtParameter(const QStringList& parameter);
// The local files of a drop (whole paths, however long).
QStringList abgelegtePfade(const QMimeData& daten);
// Writes "Position.txt" (one record of 67 blanks, CR, LF) into `ordner`.
bool schreibePositionsdatei(const QString& ordner);
// The write test of a project folder: creates and deletes "Testdateixxyy.txt".
bool schreibtest(const QString& ordner);
} // namespace mapview

class TKartenForm : public QWidget {
    Q_OBJECT
public:
    explicit TKartenForm(QWidget* parent = nullptr);
    ~TKartenForm() override;

    // Controls.
    mapview::KartenBild* KartenImage = nullptr;
    QLabel* HintLabel = nullptr;
    QFrame* HintPanel = nullptr;
    QLabel* HintImage = nullptr;
    QString HintPanelCaption;    // file shown in the thumbnail
    QImage SaveImage{25, 25, QImage::Format_RGB32}; // pixels under the pick highlight
    QImage EncImage{25, 25, QImage::Format_RGB32};  // pixels under the ENC highlight
    QImage VideoHintergrund{32, 32, QImage::Format_RGB32};
    QWidget* FokusPanel = nullptr;
    mapview::Zeitgeber* NavTimer = nullptr;    // 125 ms, position input and fixes
    mapview::Zeitgeber* SymbolTimer = nullptr; // 500 ms, still video symbols
    mapview::Zeitgeber* RollTimer = nullptr;   // 100 ms, end of the wheel lock
    QMenu* PopupMenu = nullptr;

    // The command line (without the program name); the program's arguments
    // unless set before FormCreate.
    QStringList Parameter;
    bool ParameterGesetzt = false;
    // The size given by "/S" holds for the whole run (0 = follow the window).
    int FesteBreite = 0, FesteHoehe = 0;

    // The creation handler, called by the program entry right after the
    // window has been constructed (last of all forms).
    void FormCreate();
    // The position timer's handler (125 ms): the position sources' tick,
    // through the service table.
    void NavTimerTimer();

    // Full redraw of the screen map picture.
    void neuzeichnen();
    // Re-initialises the layer switches and the map picture after a project change; no redraw.
    void initprojekt();
    // Fits the map picture to the main window; no redraw.
    void setkartengroesse(bool neueMitte);
    // Once shown: the main window grows until the map area holds the "/S" size.
    void machePlatzFuerFesteGroesse();

    int kartenCursor() const;
    void setKartenCursor(int nummer);
    platform::Canvas& canvas();
    void versteckeHinweis();

    // Mouse on the map picture (picture pixels).
    void KartenImageMouseMove(Qt::MouseButtons knoepfe, Qt::KeyboardModifiers mod, int x, int y);
    void KartenImageMouseDown(Qt::MouseButton knopf, Qt::KeyboardModifiers mod, int x, int y);
    void KartenImageMouseUp(Qt::MouseButton knopf, Qt::KeyboardModifiers mod, int x, int y);
    void KartenImageDblClick();
    void KartenImageMouseEnter();
    // The pick at a picture pixel (mouse up with the cross cursor).
    void waehleObjekt(int x, int y);

    // Keys, wheel, timers, files.
    void FormKeyDown(int taste, Qt::KeyboardModifiers mod);
    void FormKeyUp(int taste, Qt::KeyboardModifiers mod);
    void FormKeyPress(int taste);
    void FormMouseWheelDown();
    void FormMouseWheelUp();
    void RollTimerTimer();
    void SymbolTimerTimer();
    void dateienAbgelegt(const QStringList& pfade);

protected:
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dropEvent(QDropEvent*) override;
    void hideEvent(QHideEvent*) override;
    void changeEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void invertiereZoombox();
    // The steps of a mouse move over the picture.
    void zeigeHinweis(const QString& text, int x, int y, bool links); // status panel 0 and the hint
    void zeigePeilung();                                               // panels 2 and 3
    void zieheGummiband(int x, int y);                                 // the route editor's legs
    void zieheMesslinie(int x, int y);                                 // the measuring line
    void waehleRandcursor(bool ueberObjekt, int x, int y);             // scroll cursors at the edges
    void setzeStatus(int panel, const QString& text);
    void zeigeVorschau(const QString& datei, int x, int y);
    bool neuzeichnenGeplant_ = false;
};

extern TKartenForm* KartenForm;
