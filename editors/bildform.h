#pragma once
// The picture and text window: shows what belongs to a point object clicked
// on the map (its picture with zoom and overview, its text file, or its name
// and note) with position and date, and steps through the pictures and texts
// of the same folder.
#include <QDialog>
#include <QImage>
#include <QPoint>

class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QScrollArea;
class QTextEdit;
class QToolButton;

namespace editors::bild {
// Limits and snaps a zoom factor: above 8 -> 8, below 0.001 -> 0.001, below
// the optimal factor -> the optimal factor, near 2, 1 and 0.5 -> those.
double pruefezoom(double zoom, double optimal);
// The factor that fits a picture of w x h into a client area of cw x ch
// (before limiting).
double passzoom(int w, int h, int cw, int ch);
// True for the extensions the window shows itself (upper case with dot).
bool istBild(const QString& ext);
bool istText(const QString& ext);
// RTF text reduced to its plain characters (paragraphs as line ends).
QString rtfText(const QByteArray& rtf);
} // namespace editors::bild

class TBildForm : public QDialog {
    Q_OBJECT
public:
    explicit TBildForm(QWidget* parent = nullptr);

    // Shows an object: caption, position and date-time ("--.--.---- --:--:--"
    // when datetime <= 1), then by the file: none -> name and note; a picture
    // (.JPG .JPEG .GIF .PNG .BMP) -> the picture; .TXT or .RTF -> its text;
    // any other existing file -> handed to the safe opener; a missing file ->
    // the window is hidden and a web address is handed to the safe opener,
    // anything else gives the message "Error".
    void zeichnetextbild(const QString& datei, const QString& name, const QString& notiz, const QString& titel,
                         double lat, double lon, double zeit);
    // Copies the selected text of the text view, else the shown picture.
    void copytextbild();

    // Commands of the buttons and the popup menu.
    void ZurueckItemClick();
    void VorItemClick();
    void ZoominItemClick();
    void ZoomoutItemClick();
    void RealItemClick();
    void OptimalItemClick();

    void pruefezoom();
    void optimalzoom();
    void zeigezoom(double rx, double ry);
    void setzezoomrahmen();
    void zoomverschieben(int x, int y); // a press or drag on the overview
    void ladebild(const QString& datei);
    void fuelledateiliste(const QString& datei);
    void zeigebild(const QString& datei);
    void zeigetext(const QString& datei);
    void zeigeinfo(const QString& name, const QString& notiz);

    QWidget* TopPanel = nullptr;
    QLabel* LaLoLabel = nullptr;
    QLabel* DatumLabel = nullptr;
    QLabel* DatumxLabel = nullptr;
    QLabel* TextLabel = nullptr;
    QLabel* FilenameLabel = nullptr;
    QToolButton* VorBitBtn = nullptr;
    QToolButton* ZurueckBitBtn = nullptr;
    QToolButton* ZoominBitBtn = nullptr;
    QToolButton* ZoomoutBitBtn = nullptr;
    QToolButton* RealBitBtn = nullptr;
    QToolButton* OptimalBitBtn = nullptr;
    QFrame* ZoomPanel = nullptr;
    QLabel* ZoomImage = nullptr;
    QFrame* ZoomShape = nullptr;
    QScrollArea* ScrollBox = nullptr;
    QLabel* Image = nullptr;
    QTextEdit* RichEdit = nullptr;
    QListWidget* DateiListBox = nullptr; // hidden; kept sorted without regard to case
    QMenu* PopupMenu = nullptr;
    QImage Bild; // the loaded picture at its own size

    double Zoom = 1;
    double Optimal = 1;
    double MausX = 0.5, MausY = 0.5; // mouse over the picture, relative to its displayed size
    int BildBreite = 800, BildHoehe = 600;
    int AnzeigeBreite = 800, AnzeigeHoehe = 600;
    int ClientBreite = 800, ClientHoehe = 600;
    int UebersichtBreite = 80, UebersichtHoehe = 44;
    QPoint Druckpunkt;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ordneKnoepfe();
    void zeigeDatei(const QString& datei); // by its extension, after stepping
    void knoepfeSchritt();
    void clientGroesse(int breite, int hoehe);
};

extern TBildForm* BildForm;
