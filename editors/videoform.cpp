/*
 * Loads the Track.dat entries from shortly before a video's start time and plays the video in a
 * media player created on first use. A 250 ms timer turns the playing position into a GPS time,
 * looks up the position at that time, draws the camera symbol on the map and recentres the map
 * when the symbol strays too far. startvideo and stopvideo bracket each run: the slider and the
 * four buttons other than Play are enabled only between them, and fehler ends a run and reports
 * only its first failure. TrackbarZaehler tells the user's slider moves apart from the timer's
 * updates, and StopZaehler ends a run after 2.5 s in which the video neither plays nor pauses.
 * Start and end times are date-times counted in days, and player positions are milliseconds.
 */
#include "editors/videoform.h"
#include "platform/meldungsbox.h"

#include "mapview/fensterregister.h"
#include "editors/gemeinsam.h"
#include "mapview/ansicht.h"
#include "mapview/ansichtsteuerung.h"
#include "mapview/dienste.h"
#include "mapview/ebene_video.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "mapview/meldungen.h"
#include "platform/datumzeit.h"
#include "platform/hinweis.h"
#include "project/datensaetze.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>
#include <cmath>

TVideoForm* VideoForm = nullptr;

namespace editors {

namespace {
// Two minutes as a fraction of a day (1440 minutes), the unit of every time here. It limits how
// far before a start entries are loaded and how far from t an entry may lie for videoposition to
// count it as near.
constexpr double ZweiMinuten = 2.0 / 1440.0;
constexpr double Genau = 0.0000001; // 8.64 ms
// Two-digit, zero-padded field, e.g. 7 gives "07".
QString zwei(int n) { return QString::number(n).rightJustified(2, '0'); }
} // namespace

std::vector<TVideofix> ladevideotrack(double t0)
{
    std::vector<TVideofix> tab;
    QFile f(project::arbeitsdatei(project::TrackDat));
    if (!f.open(QIODevice::ReadOnly))
        return tab;
    // A Punkt record only stores its position in `frei`. The next time record past the threshold
    // stamps it, so each entry pairs a time with the last position read before that time.
    TVideofix frei;
    double vorher = 0;
    char puffer[TTrackSatz::Groesse];
    // Reading stops at 9,999 entries, at a short read at the end of the file, or at the first
    // record that does not decode. Whatever was collected up to that point is returned.
    while (int(tab.size()) < VideotrackMax && f.read(puffer, TTrackSatz::Groesse) == TTrackSatz::Groesse) {
        TTrackSatz s;
        if (!TTrackSatz::fromBytes(puffer, TTrackSatz::Groesse, s))
            break;
        if (s.Art == TTrackSatz::Punkt) {
            frei.breite = s.breite();
            frei.laenge = s.laenge();
        } else if (s.Art == TTrackSatz::Zeitpunkt && s.zeit() > t0 - ZweiMinuten) {
            frei.zeit = s.zeit();
            // A time equal to or earlier than the previous one is not added, but it still becomes
            // the value that later times must exceed. For example, 10:00:05, 10:00:05, 10:00:03
            // and 10:00:06 keep only the first and the last.
            if (frei.zeit > vorher)
                tab.push_back(frei);
            vorher = frei.zeit;
        }
    }
    return tab;
}

bool videoposition(const std::vector<TVideofix>& fixe, double t, double& lat, double& lon)
{
    if (fixe.empty())
        return false;
    // Smallest distance so far, in days. Starting at one day means a track whose entries are all
    // far away cannot return true.
    double naechste = 1.0;
    std::size_t i = 0;
    bool danach = false, genau = false;
    // Scans in stored order and stops at the first entry within 8.64 ms of t or at the first one
    // after t. For rising times the nearest entry is among those scanned, so naechste ends as the
    // overall nearest.
    for (; i < fixe.size(); ++i) {
        const double d = std::fabs(t - fixe[i].zeit);
        naechste = std::min(naechste, d);
        if (d < Genau) {
            genau = true;
            break;
        }
        if (fixe[i].zeit > t) {
            danach = true;
            break;
        }
    }
    // Between two entries the position is interpolated linearly by the time fraction. Entries at
    // 10:00:00 (lat 50.0) and 10:00:10 (lat 50.1) give k = 0.4 and lat 50.04 for t = 10:00:04.
    if (danach && i > 0) {
        const TVideofix& b = fixe[i - 1];
        const TVideofix& a = fixe[i];
        const double k = (t - b.zeit) / (a.zeit - b.zeit);
        lat = b.breite + (a.breite - b.breite) * k;
        lon = b.laenge + (a.laenge - b.laenge) * k;
    } else {
        // An exact hit takes that entry, and t before the first entry (danach with i = 0) takes
        // the first one. A t after every entry takes the last.
        const TVideofix& e = fixe[genau || danach ? i : fixe.size() - 1];
        lat = e.breite;
        lon = e.laenge;
    }
    // lat and lon are set in every case, but the result counts as valid only when some entry lies
    // less than two minutes from t.
    return naechste < ZweiMinuten;
}

QString videozeittext(double t)
{
    int h, m, s;
    platform::decodeTime(t, &h, &m, &s);
    return zwei(h) + ':' + zwei(m) + ':' + zwei(s);
}

} // namespace editors

TVideoForm::TVideoForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("VideoForm");
    // A track point chosen on the map moves the playing video to its time.
    mapview::abonniere<mapview::Meldung::Videozeit>(this, [this](const double& t) { gotovideo(t); });
    // The player's position is read but never written back.
    mapview::meldeFensterAn("VideoForm", [] { return static_cast<QWidget*>(VideoForm); })
        .position("Vi")
        .nurLesen()
        .schliesstMitKarte();
    setWindowTitle(QString::fromUtf8("Video-Player"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);
    setAutoFillBackground(true);

    VideoPanel = new QWidget(this);
    VideoPanel->setObjectName("VideoPanel");
    VideoPanel->setAutoFillBackground(true);
    QPalette schwarz = VideoPanel->palette();
    schwarz.setColor(QPalette::Window, Qt::black);
    VideoPanel->setPalette(schwarz);

    TrackBar = new QSlider(Qt::Horizontal, this);
    TrackBar->setObjectName("TrackBar");
    TrackBar->setCursor(Qt::PointingHandCursor);
    // The slider counts seconds of video. 3600 is only the range until the player reports the
    // length, and the ticks mark minutes.
    TrackBar->setRange(0, 3600);
    TrackBar->setTickInterval(60);
    TrackBar->setTickPosition(QSlider::TicksBelow);
    TrackBar->setEnabled(false);
    // The event filter watches focus, so that TrackBarChange jumps only for changes the user makes
    // and not for the timer's updates.
    TrackBar->installEventFilter(this);
    connect(TrackBar, &QSlider::valueChanged, this, [this](int v) { TrackBarChange(v); });
    // Pressing the handle arms the counter. This lets TrackBarChange jump and stops
    // VideoTimerTimer from moving the slider for the next ten ticks.
    connect(TrackBar, &QSlider::sliderPressed, this, [this] { TrackbarZaehler = 10; });


    auto* unten = new QWidget(this);
    unten->setObjectName("UntenPanel");
    unten->setFixedHeight(40);
    auto* ul = new QHBoxLayout(unten);
    ul->setContentsMargins(4, 2, 4, 2);
    ul->setSpacing(3);
    auto label = [&](const char* name, const QString& text, const QString& hint, bool fest) {
        auto* l = new QLabel(text, unten);
        l->setObjectName(name);
        l->setTextFormat(Qt::PlainText);
        if (fest)
            l->setFont(editors::festeSchrift());
        if (!hint.isEmpty())
            platform::setzeHinweis(l, hint);
        return l;
    };
    auto* zeitText = new QLabel(QString::fromUtf8("Zeit:"), unten);
    ul->addWidget(zeitText);
    ZeitALabel = label("ZeitALabel", "00:00:00", QString::fromUtf8("Zeit absolut"), true);
    ul->addWidget(ZeitALabel);
    ZeitSLabel = label("ZeitSLabel", "00:00:00", QString::fromUtf8("Startzeit"), false);
    ul->addWidget(ZeitSLabel);
    ZeitELabel = label("ZeitELabel", "00:00:00", QString::fromUtf8("Endzeit"), false);
    ul->addWidget(ZeitELabel);
    LaLoLabel = label("LaLoLabel", QString(), QString(), true);
    // Sized for the widest position text, so the row does not shift while the coordinates change.
    LaLoLabel->setMinimumWidth(LaLoLabel->fontMetrics().horizontalAdvance(QStringLiteral(" 00°00.000'N /  000°00.000'E")));
    ul->addWidget(LaLoLabel);
    ul->addStretch();
    auto knopf = [&](const char* name, const char* text, const char* hint, void (TVideoForm::*klick)()) {
        auto* b = new QPushButton(QString::fromUtf8(text), unten);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setFixedWidth(42);
        platform::setzeHinweis(b, QString::fromUtf8(hint));
        connect(b, &QPushButton::clicked, this, klick);
        ul->addWidget(b);
        return b;
    };
    ZurBitBtn = knopf("ZurBitBtn", "Back", "Zurückspulen", &TVideoForm::ZurBitBtnClick);
    StopBitBtn = knopf("StopBitBtn", "Stop", "Stop", &TVideoForm::StopBitBtnClick);
    PauseBitBtn = knopf("PauseBitBtn", "Pause", "Pause", &TVideoForm::PauseBitBtnClick);
    PlayBitBtn = knopf("PlayBitBtn", "Play", "Play", &TVideoForm::PlayBitBtnClick);
    VorBitBtn = knopf("VorBitBtn", "Next", "Vorspulen", &TVideoForm::VorBitBtnClick);
    // Only Play stays usable while no video runs. startvideo enables the others and stopvideo
    // disables them again.
    for (QPushButton* b : {ZurBitBtn, StopBitBtn, PauseBitBtn, VorBitBtn})
        b->setEnabled(false);

    VideoTimer = new QTimer(this);
    VideoTimer->setObjectName("VideoTimer");
    // Ticks are 250 ms, so the tick counts below come to 2.5 s (10 ticks) and 15 s (60 ticks).
    VideoTimer->setInterval(250);
    connect(VideoTimer, &QTimer::timeout, this, &TVideoForm::VideoTimerTimer);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    auto* gruppe = new QActionGroup(this);
    Xy16Item = PopupMenu->addAction(QStringLiteral("16:9"));
    Xy16Item->setObjectName("Xy16Item");
    Xy16Item->setStatusTip(QString::fromUtf8("Seitenverhältnis 16 zu 9"));
    Xy4Item = PopupMenu->addAction(QStringLiteral("4:3"));
    Xy4Item->setObjectName("Xy4Item");
    Xy4Item->setStatusTip(QString::fromUtf8("Seitenverhältnis 4 zu 3"));
    // Both aspect items belong to one exclusive group. Each one sets Verhaeltnis and refits the
    // picture through FormResize.
    for (QAction* a : {Xy16Item, Xy4Item}) {
        a->setCheckable(true);
        gruppe->addAction(a);
    }
    Xy16Item->setChecked(true);
    connect(Xy16Item, &QAction::triggered, this, [this] {
        Verhaeltnis = 16.0 / 9.0;
        FormResize();
    });
    connect(Xy4Item, &QAction::triggered, this, [this] {
        Verhaeltnis = 4.0 / 3.0;
        FormResize();
    });
    PopupMenu->addSeparator();
    KleinItem = PopupMenu->addAction(QStringLiteral("Klein"));
    KleinItem->setObjectName("KleinItem");
    GrossItem = PopupMenu->addAction(QStringLiteral("Gross"));
    GrossItem->setObjectName("GrossItem");
    connect(KleinItem, &QAction::triggered, this, &TVideoForm::KleinItemClick);
    connect(GrossItem, &QAction::triggered, this, &TVideoForm::GrossItemClick);

    // The default reporter opens no window on the offscreen platform, and the message is dropped
    // there.
    Meldung = [this](const QString& text) {
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            platform::meldungsfenster(this, QString::fromUtf8("Video-Player"), text);
    };
    // stopvideo puts the labels and the slider into their idle state; it needs the timer, slider,
    // buttons and labels created above.
    stopvideo();
    resize(652, 456);
}

TVideoForm::~TVideoForm()
{
    // The global handle is cleared only when it points at the form being destroyed.
    if (VideoForm == this)
        VideoForm = nullptr;
}

bool TVideoForm::spielt() const { return MediaPlayer && MediaPlayer->playbackState() == QMediaPlayer::PlayingState; }
bool TVideoForm::pausiert() const { return MediaPlayer && MediaPlayer->playbackState() == QMediaPlayer::PausedState; }

// The media backend is loaded with the first video played, not at program
// start (opening it scans the backend's plugins, which takes seconds).
void TVideoForm::erzeugeSpieler()
{
    if (MediaPlayer)
        return;
    // The video widget ignores the video's own aspect and fills VideoPanel, whose shape FormResize
    // sets from the chosen ratio.
    VideoBild = new QVideoWidget(VideoPanel);
    VideoBild->setObjectName("VideoBild");
    VideoBild->setAspectRatioMode(Qt::IgnoreAspectRatio);
    VideoBild->setGeometry(VideoPanel->rect());
    VideoBild->show();
    MediaPlayer = new QMediaPlayer(this);
    MediaPlayer->setObjectName("MediaPlayer");
    MediaPlayer->setVideoOutput(VideoBild);
    // The length arrives after loading. laengeBekannt then sets the slider range and the end time.
    connect(MediaPlayer, &QMediaPlayer::durationChanged, this, [this](qint64 ms) { laengeBekannt(ms); });
    connect(MediaPlayer, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& text) { fehler(text); });
    // An InvalidMedia status is reported the same way as the error signal; fehler lets only the
    // first report through.
    connect(MediaPlayer, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::InvalidMedia)
            fehler(MediaPlayer->errorString());
    });
}

void TVideoForm::stopvideo()
{
    VideoTimer->stop();
    TrackBar->setEnabled(false);
    for (QPushButton* b : {ZurBitBtn, StopBitBtn, PauseBitBtn, VorBitBtn})
        b->setEnabled(false);
    // The player is stopped only when it exists and is running; MediaPlayer is null until the
    // first video.
    if (spielt() || pausiert())
        MediaPlayer->stop();
    ZeitALabel->setText(editors::videozeittext(Startzeit));
    LaLoLabel->setText(mapview::positionText(0, 0));
    // Signals are blocked so that resetting the slider does not reach TrackBarChange.
    const QSignalBlocker sperre(TrackBar);
    TrackBar->setMaximum(3600);
    TrackBar->setValue(0);
}

void TVideoForm::startvideo()
{
    // Each start first resets everything and re-arms error reporting, so every start can report
    // one failure.
    stopvideo();
    FehlerGemeldet = false;
    erzeugeSpieler();
    // Without a usable backend the run ends here with a message.
    if (!MediaPlayer->isAvailable()) {
        fehler(QString::fromUtf8("Zum Abspielen fehlt ein Medien-Backend von Qt (GStreamer oder FFmpeg)."));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(Datei);
    // Setting the same source again would not reload it, so a repeat of the current file rewinds
    // to 0 instead.
    if (MediaPlayer->source() != url)
        MediaPlayer->setSource(url);
    else
        MediaPlayer->setPosition(0);
    // Loading can fail at once through the error signal, in which case fehler has already stopped
    // the run.
    if (FehlerGemeldet)
        return;
    MediaPlayer->play();
    // The duration may still be 0 here. laengeBekannt ignores that, and durationChanged delivers
    // the real value later.
    laengeBekannt(MediaPlayer->duration());
    TrackBar->setEnabled(true);
    for (QPushButton* b : {ZurBitBtn, StopBitBtn, PauseBitBtn, VorBitBtn})
        b->setEnabled(true);
    PauseBitBtn->setFocus();
    // Both counters start fresh: 10 idle ticks (2.5 s) before an automatic stop, and 60 loading
    // ticks (15 s) before the damaged-file report.
    StopZaehler = 10;
    LadeZaehler = 0;
    VideoTimer->start();
}

void TVideoForm::laengeBekannt(qint64 ms)
{
    if (ms <= 0)
        return;
    const QSignalBlocker sperre(TrackBar);
    // Example: 90,500 ms gives a slider maximum of 90 s and an end time 90.5 s (0.0010475 day)
    // after Startzeit.
    TrackBar->setMaximum(int(ms / 1000));
    Endzeit = Startzeit + double(ms) / 86400000.0;
    ZeitELabel->setText(editors::videozeittext(Endzeit));
}

void TVideoForm::fehler(const QString& grund)
{
    // Only the first failure of a start is reported. Later signals are ignored until startvideo
    // clears the flag.
    if (FehlerGemeldet)
        return;
    FehlerGemeldet = true;
    stopvideo();
    QString text = QString::fromUtf8("Das Video \"%1\" kann nicht abgespielt werden.").arg(QFileInfo(Datei).fileName());
    // The backend's reason, when there is one, goes on a second line. The damaged-file timeout
    // passes none.
    if (!grund.isEmpty())
        text += QLatin1Char('\n') + grund;
    if (Meldung)
        Meldung(text);
}

void TVideoForm::playvideofile(const QString& datei, double start)
{
    // A new file forgets any small-window position saved by the full-screen mode.
    GespeichertTop = 0;
    stopvideo();
    setWindowTitle(QFileInfo(datei).fileName());
    // The track entries are loaded once per file, from two minutes before its start.
    Videotrack = editors::ladevideotrack(start);
    Startzeit = start;
    // Until the length is known, Endzeit equals Startzeit, so gotovideo ignores every jump.
    Endzeit = start;
    // The absolute path keeps the URL comparison in startvideo stable for the same file.
    Datei = QFileInfo(datei).absoluteFilePath();
    ZeitSLabel->setText(editors::videozeittext(Startzeit));
    ZeitELabel->setText(editors::videozeittext(Endzeit));
    show();
    raise();
    startvideo();
}

void TVideoForm::setstartzeit(double t)
{
    // Only the start moves. The next tick maps the playing position onto the new start, so the
    // symbol of a running video shifts at once.
    Startzeit = t;
    ZeitSLabel->setText(editors::videozeittext(Startzeit));
}

void TVideoForm::springe(qint64 ms)
{
    // Negative targets become 0. play() also resumes a paused video, and resetting StopZaehler
    // keeps the seek from counting as idle time.
    MediaPlayer->setPosition(std::max<qint64>(0, ms));
    MediaPlayer->play();
    StopZaehler = 10;
}

void TVideoForm::gotovideo(double t)
{
    // Only a running or paused video jumps, and only to a time strictly between its start and end.
    if (!(spielt() || pausiert()) || !(t > Startzeit && t < Endzeit))
        return;
    VideoTimer->stop();
    // Converts a day fraction to milliseconds: 0.001 day after the start is 86,400 ms.
    springe(qint64(std::nearbyint((t - Startzeit) * 86400000.0)));
    VideoTimer->start();
}

void TVideoForm::VideoTimerTimer()
{
    // Ticks are useless without a player, so the timer ends itself.
    if (!MediaPlayer) {
        VideoTimer->stop();
        return;
    }
    // A file the backend keeps opening without a picture or an error
    // (a damaged file) is reported after 15 seconds.
    if (MediaPlayer->mediaStatus() == QMediaPlayer::LoadingMedia && (spielt() || pausiert())) {
        if (++LadeZaehler >= 60)
            fehler(QString());
        return;
    }
    // The timer is stopped while drawing and restarted at the end, so the next tick comes a full
    // interval after this one's work.
    if (spielt()) {
        VideoTimer->stop();
        // Takes the position in whole tenths of a second and converts it to days. For example,
        // 65,432 ms gives 654 tenths, which is 654 / 864,000 day, i.e. 65.4 s after Startzeit.
        const double t = Startzeit + double(MediaPlayer->position() / 100) / 864000.0;
        ZeitALabel->setText(editors::videozeittext(t));
        // While the user moves the slider, the counter drops once per tick and the slider is left
        // alone. At 1 the focus moves to Pause, and from 0 on the slider follows the playing
        // position again.
        if (TrackbarZaehler >= 2) {
            --TrackbarZaehler;
        } else if (TrackbarZaehler == 1) {
            TrackbarZaehler = 0;
            PauseBitBtn->setFocus();
        } else {
            const QSignalBlocker sperre(TrackBar);
            TrackBar->setValue(int(MediaPlayer->position() / 1000));
        }
        double lat = 0, lon = 0;
        if (editors::videoposition(Videotrack, t, lat, lon)) {
            LaLoLabel->setText(mapview::positionText(lat, lon));
            VideoHochwert = Videosymbol.VideoHochwert = lat;
            VideoRechtswert = Videosymbol.VideoRechtswert = lon;
            // Drawing needs the map form, its image and its canvas. Without them only the position
            // label changes.
            if (KartenForm && KartenForm->KartenImage && KartenForm->KartenImage->Canvas) {
                zeichnevideo(KartenForm->canvas());
                KartenForm->KartenImage->update();
                int32_t x, y;
                geotopixel(lat, lon, x, y);
                // far outside the picture on either side the map follows too
                if (std::abs(int64_t(x) - Karte.KartenMitteX) > 200 || std::abs(int64_t(y) - Karte.KartenMitteY) > 150) {
                    mapview::ansicht::setmitte(4);
                }
            }
        }
        StopZaehler = 10;
        VideoTimer->start();
    } else if (pausiert()) {
        // nothing while paused
    } else {
        // Neither playing nor paused means the video has ended or the backend stopped it. After
        // ten such ticks stopvideo resets the run.
        if (--StopZaehler <= 0)
            stopvideo();
    }
}

void TVideoForm::ZurBitBtnClick()
{
    // Goes back one minute, but never before the start.
    if (spielt() || pausiert())
        springe(std::max<qint64>(0, MediaPlayer->position() - 60000));
}

void TVideoForm::VorBitBtnClick()
{
    // Goes forward one minute, but not past 10 s before the end. With a 125 s length at 100 s the
    // jump goes to 115 s; a video shorter than 10 s jumps to 0.
    if (spielt() || pausiert())
        springe(std::max<qint64>(0, std::min(MediaPlayer->position() + 60000, MediaPlayer->duration() - 10000)));
}

void TVideoForm::TrackBarChange(int wert)
{
    // A counter of 0 means the change came from the program rather than the user, so it is
    // ignored. Any change while no video runs is ignored as well.
    if (TrackbarZaehler <= 0 || !(spielt() || pausiert()))
        return;
    // Converts slider seconds to ms, held to 10 s before the end. Re-arming the counter keeps the
    // timer off the slider for another 2.5 s.
    springe(std::max<qint64>(0, std::min(qint64(wert) * 1000, MediaPlayer->duration() - 10000)));
    TrackbarZaehler = 10;
}

void TVideoForm::PauseBitBtnClick()
{
    if (spielt())
        MediaPlayer->pause();
    else if (pausiert())
        MediaPlayer->play();
    // A toggle counts as activity, so the idle countdown starts over.
    StopZaehler = 10;
}

void TVideoForm::PlayBitBtnClick()
{
    // Plays the last file again from its beginning; with no file loaded nothing happens.
    if (!Datei.isEmpty())
        startvideo();
}

void TVideoForm::StopBitBtnClick() { stopvideo(); }

void TVideoForm::FormResize()
{
    // The picture gets the window minus margins (20 across, 100 for the slider and bottom row) and
    // is cut to the chosen ratio. Example: 652×456 at 4:3 leaves 632×356; since 356·4/3 ≈ 475 <
    // 632, the result is 475×356.
    int w = width() - 20, h = height() - 100;
    if (int(std::nearbyint(w / Verhaeltnis)) < h)
        h = int(std::nearbyint(w / Verhaeltnis));
    else if (int(std::nearbyint(h * Verhaeltnis)) < w)
        w = int(std::nearbyint(h * Verhaeltnis));
    // Keeps at least 1×1 for very small windows.
    w = std::max(w, 1);
    h = std::max(h, 1);
    VideoPanel->setGeometry(8, 8, w, h);
    if (VideoBild)
        VideoBild->setGeometry(0, 0, w, h);
    // Places the slider just above the 40-pixel bottom row.
    TrackBar->setGeometry(5, height() - 40 - 36, width() - 10, 33);
    if (auto* unten = findChild<QWidget*>("UntenPanel"))
        unten->setGeometry(0, height() - 40, width(), 40);
}

void TVideoForm::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    FormResize();
}

void TVideoForm::GrossItemClick()
{
    // GespeichertTop 0 means nothing is saved, so a window at or above the top edge is saved as 1.
    GespeichertTop = y() > 0 ? y() : 1;
    GespeichertLeft = x();
    QScreen* s = QGuiApplication::primaryScreen();
    // Without a primary screen a 1024×768 area is assumed.
    const QRect r = s ? s->geometry() : QRect(0, 0, 1024, 768);
    // With two or more screens the window starts one primary-screen width to the right; otherwise
    // it starts at the left edge.
    const int links = QGuiApplication::screens().size() >= 2 ? r.width() : 0;
    setWindowFlag(Qt::FramelessWindowHint, true);
    setGeometry(links, 0, r.width(), r.height());
    // Changing window flags hides a Qt window, so it is shown again.
    show();
}

void TVideoForm::KleinItemClick()
{
    setWindowFlag(Qt::FramelessWindowHint, false);
    resize(660, 460);
    // The saved position is restored only while the window still sits at the top, as full-screen
    // mode left it.
    if (y() <= 0 && GespeichertTop != 0)
        move(GespeichertLeft, GespeichertTop);
    GespeichertTop = 0;
    if (!isHidden())
        show();
}

void TVideoForm::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    // Hiding always ends playback.
    stopvideo();
    // A window hidden in full-screen mode gets its frame, small size and saved place back, so it
    // reopens small.
    if (y() <= 0 && GespeichertTop != 0) {
        setWindowFlag(Qt::FramelessWindowHint, false);
        resize(660, 460);
        move(GespeichertLeft, GespeichertTop);
        GespeichertTop = 0;
    }
}

void TVideoForm::contextMenuEvent(QContextMenuEvent* e) { PopupMenu->popup(e->globalPos()); }

bool TVideoForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == TrackBar) {
        // Focus on the slider arms the user-change counter and losing focus disarms it, so only
        // interaction through the slider moves the video.
        if (e->type() == QEvent::FocusIn)
            TrackbarZaehler = 10;
        else if (e->type() == QEvent::FocusOut)
            TrackbarZaehler = 0;
    }
    return QDialog::eventFilter(o, e);
}
