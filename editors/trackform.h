#pragma once
// The track window: lists the points of a recorded track's day around a
// clicked point, draws their elevation profile, sums the distances of a
// chosen stretch and replays the track by stepping through the list while
// the map centre follows.
#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTimer;

// Distance in nautical miles of two positions (the map's distance, the
// shorter way round); 0 when either latitude is not strictly between -85 and
// +85.
double trackdistanz(double lat1, double lon1, double lat2, double lon2);
// "dd.mm.yyyy hh:mm:ss " (20 blanks before 1970) + latitude " /" longitude.
QByteArray trackpunkttext(double lat, double lon, double zeit);

class TTrackForm : public QDialog {
    Q_OBJECT
public:
    explicit TTrackForm(QWidget* parent = nullptr);

    static constexpr int MaxZeilen = 800;
    struct TProfilEintrag {
        int32_t Breite = 0; // latitude × 10,000,000
        int32_t Laenge = 0; // longitude × 10,000,000
        int32_t Hoehe = 0;  // whole metres
    };

    QListWidget* ListBox = nullptr;
    QScrollArea* ScrollBox = nullptr;
    QLabel* Image = nullptr;
    QImage Profilbild;
    QPushButton* PlayBitBtn = nullptr;
    QPushButton* StopBitBtn = nullptr;
    QPushButton* SchnellerBitBtn = nullptr;
    QPushButton* LangsamerBitBtn = nullptr;
    QPushButton* ZoominBitBtn = nullptr;
    QPushButton* ZoomoutBitBtn = nullptr;
    QPushButton* StartBitBtn = nullptr;
    QPushButton* EndeBitBtn = nullptr;
    QPushButton* ResetBitBtn = nullptr;
    QLabel* StartxLabel = nullptr;
    QLabel* EndexLabel = nullptr;
    QLabel* Dist1xLabel = nullptr;
    QLabel* Dist2xLabel = nullptr;
    QLabel* LengthxLabel = nullptr;
    QTimer* PlayTimer = nullptr;

    // Lists the track around the point record `index` of Track.dat; x, y are
    // the mouse pixel on entry and the selected point's map pixel on return.
    void zeichnetrack(int32_t index, int32_t& x, int32_t& y);

    void ListBoxClick();
    void PlayBitBtnClick();
    void StopBitBtnClick();
    void PlayTimerTimer();
    void SchnellerBitBtnClick();
    void LangsamerBitBtnClick();
    void StartBitBtnClick();
    void EndeBitBtnClick();
    void ResetBitBtnClick();
    void ZoominBitBtnClick();
    void ZoomoutBitBtnClick();
    void FormCreate();
    void FormHide();

    // Record index of the point of a list line, -1 when none.
    int32_t suchetrackzeile(const QByteArray& zeile);
    void berechnetrack();
    void zeichneprofil();

    // Reports an input/output error (a message box; replaceable).
    std::function<void(const QString&)> Meldung;

    std::array<TProfilEintrag, MaxZeilen> Trackprofil{};
    int32_t Gewaehlt = -1;      // record of the selected list line
    int32_t StreckeAnfang = -1; // first record of the stretch, -1 = not set
    int32_t StreckeEnde = -1;   // end record of the stretch, -1 = not set
    int32_t Profilspalte = 0;   // red column of the profile
    int32_t Profilbasis = 10000;
    double Profilmass = 0.1;    // pixels per metre
    int32_t Punktzeilen = 0;    // number of point lines in the list

protected:
    void hideEvent(QHideEvent* e) override;

private:
    void zeileOben(int zeile);
};

extern TTrackForm* TrackForm;
