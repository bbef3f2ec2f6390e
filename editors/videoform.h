#pragma once
// The video player: plays a video placed on the map from its track and moves
// a camera symbol over the map along the recorded track while it plays (the
// video's start time plus the playing position gives the GPS time; the
// position at that time comes from the fixes of Track.dat). The track window
// can move the playing video to a clicked time and the time-offset dialog
// can shift its start time while it plays.
#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class QLabel;
class QMediaPlayer;
class QMenu;
class QAction;
class QPushButton;
class QSlider;
class QTimer;
class QVideoWidget;
class QWidget;

namespace editors {

struct TVideofix {
    double zeit = 0, breite = 0, laenge = 0;
};
inline constexpr int VideotrackMax = 9999;

// The fixes of Datenordner/Track.dat from two minutes before `t0` on, in
// file order, each later than the one before (at most 9,999).
std::vector<TVideofix> ladevideotrack(double t0);
// The position at time t from the fixes: a fix within 8.64 ms, else the
// interpolation between the fixes around t, else the first or last one.
// True when a fix lies within two minutes of t; false for no fixes.
bool videoposition(const std::vector<TVideofix>& fixe, double t, double& lat, double& lon);
// hh:mm:ss of a date-time.
QString videozeittext(double t);

} // namespace editors

class TVideoForm : public QDialog {
    Q_OBJECT
public:
    explicit TVideoForm(QWidget* parent = nullptr);
    ~TVideoForm() override;

    QWidget* VideoPanel = nullptr;
    QVideoWidget* VideoBild = nullptr;    // created with the player

    QSlider* TrackBar = nullptr;
    QMediaPlayer* MediaPlayer = nullptr;  // created when the first video is played
    QLabel* ZeitALabel = nullptr;
    QLabel* ZeitSLabel = nullptr;
    QLabel* ZeitELabel = nullptr;
    QLabel* LaLoLabel = nullptr;
    QPushButton* ZurBitBtn = nullptr;
    QPushButton* StopBitBtn = nullptr;
    QPushButton* PauseBitBtn = nullptr;
    QPushButton* PlayBitBtn = nullptr;
    QPushButton* VorBitBtn = nullptr;
    QTimer* VideoTimer = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* Xy16Item = nullptr;
    QAction* Xy4Item = nullptr;
    QAction* KleinItem = nullptr;
    QAction* GrossItem = nullptr;

    void playvideofile(const QString& datei, double start);
    void setstartzeit(double t);
    void gotovideo(double t);

    void stopvideo();
    void startvideo();
    void VideoTimerTimer();
    void ZurBitBtnClick();
    void VorBitBtnClick();
    void PauseBitBtnClick();
    void PlayBitBtnClick();
    void StopBitBtnClick();
    void TrackBarChange(int wert);
    void GrossItemClick();
    void KleinItemClick();
    void FormResize();

    bool spielt() const;      // playing
    bool pausiert() const;    // paused
    double startzeit() const { return Startzeit; }
    double endzeit() const { return Endzeit; }
    const std::vector<editors::TVideofix>& videotrack() const { return Videotrack; }

    // Shows a message (a message box; tests put a recorder here).
    std::function<void(const QString&)> Meldung;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void erzeugeSpieler();
    void springe(qint64 ms);
    void laengeBekannt(qint64 ms);
    void fehler(const QString& grund);

    QString Datei;
    double Startzeit = 0, Endzeit = 0;
    double Verhaeltnis = 16.0 / 9.0;
    int TrackbarZaehler = 0, StopZaehler = 0;
    int LadeZaehler = 0; // ticks while the backend is still opening the file
    int GespeichertTop = 0, GespeichertLeft = 0;
    bool FehlerGemeldet = false;
    std::vector<editors::TVideofix> Videotrack;
};

extern TVideoForm* VideoForm;
