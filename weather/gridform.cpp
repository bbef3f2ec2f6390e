/*
 * Builds the "Grid point" tool window and fills its list from gridReihe when a grid cell is
 * clicked. Picking a line turns it back into a weather time through gridZeileZeit and passes it to
 * the tide calendar. Back, Next and the play timer move the selection and then call
 * DatenListBoxClick themselves. Playback runs on a single-shot timer restarted after each step,
 * holding the last line for three seconds before wrapping to the first.
 */
#include "weather/gridform.h"

#include "coords/geostring.h"
#include "mapview/dienste.h"
#include "mapview/kartenzustand.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"
#include "weather/gitter.h"
#include "weather/kalender.h"
#include "weather/tidekalform.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

// Null until the window is created; the click handlers check it before use.
TGridForm* GridForm = nullptr;

TGridForm::TGridForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("GridForm");
    setWindowTitle(QString::fromUtf8("Grid point"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFont(platform::fensterSchrift("Arial", 8, true));
    resize(258, 427);

    PosLabel = new QLabel("Lat/Lon", this);
    PosLabel->setObjectName("PosLabel");
    DatenListBox = new QListWidget(this);
    DatenListBox->setObjectName("DatenListBox");
    DatenListBox->setFont(platform::fensterSchrift("Courier New", 8, false));
    DatenListBox->setUniformItemSizes(true);

    auto knopf = [this](const char* name, QStyle::StandardPixmap bild, const QString& hinweis) {
        return wetterknopf(this, name, bild, hinweis);
    };
    ZurBitBtn = knopf("ZurBitBtn", QStyle::SP_MediaSkipBackward, "Back");
    StopBitBtn = knopf("StopBitBtn", QStyle::SP_MediaStop, "Stop");
    PlayBitBtn = knopf("PlayBitBtn", QStyle::SP_MediaPlay, "Play");
    VorBitBtn = knopf("VorBitBtn", QStyle::SP_MediaSkipForward, "Next");
    PlayTimer = new QTimer(this);
    PlayTimer->setObjectName("PlayTimer");
    // Single-shot, restarted after every step, so each step can set its own interval.
    PlayTimer->setSingleShot(true);

    auto* knoepfe = new QHBoxLayout;
    for (QPushButton* b : {ZurBitBtn, StopBitBtn, PlayBitBtn, VorBitBtn})
        knoepfe->addWidget(b);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(PosLabel);
    l->addWidget(DatenListBox, 1);
    l->addLayout(knoepfe);

    // itemClicked fires only on user clicks, not on setCurrentRow, which is why the buttons and
    // timer call DatenListBoxClick directly.
    connect(DatenListBox, &QListWidget::itemClicked, this, [this] { DatenListBoxClick(); });
    connect(ZurBitBtn, &QPushButton::clicked, this, [this] { ZurBitBtnClick(); });
    connect(VorBitBtn, &QPushButton::clicked, this, [this] { VorBitBtnClick(); });
    connect(StopBitBtn, &QPushButton::clicked, this, [this] { StopBitBtnClick(); });
    connect(PlayBitBtn, &QPushButton::clicked, this, [this] { PlayBitBtnClick(); });
    connect(PlayTimer, &QTimer::timeout, this, [this] { PlayTimerTimer(); });
}

void TGridForm::zeichnegridpoint(int32_t art, int32_t x, int32_t y, int32_t& xm, int32_t& ym)
{
    // No early return lies between setting and restoring the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    double lat, lon;
    // The clicked pixel's position is the fallback when no file header could be read.
    pixeltogeo(xm, ym, lat, lon);
    const weather::TGridReihe r = weather::gridReihe(art, x, y, QDate::currentDate(), KalenderDatum, KalenderZeit);
    if (r.PositionGelesen) {
        lat = r.Breite;
        lon = r.Laenge;
    }
    DatenListBox->clear();
    DateiListBox = r.Dateien;
    DatenListBox->addItems(r.Zeilen);
    PosLabel->setText(platform::fromCp1252(makepositiontext(lat, lon)));
    if (r.Auswahl >= 0) {
        DatenListBox->setCurrentRow(r.Auswahl);
        // The selected line is scrolled to third from the top where lines above allow it.
        DatenListBox->scrollToItem(DatenListBox->item(std::max(0, r.Auswahl - 2)), QAbstractItemView::PositionAtTop);
    }
    // xm and ym are overwritten with the grid point's own pixel for the caller.
    geotopixel(lat, lon, xm, ym);
    show();
    QApplication::restoreOverrideCursor();
}

void TGridForm::DatenListBoxClick()
{
    const int i = DatenListBox->currentRow();
    // With fewer than two lines or no selection nothing is changed.
    if (DatenListBox->count() < 2 || i < 0)
        return;
    int jahr, monat, tag, stunde, minute;
    if (!weather::gridZeileZeit(DatenListBox->item(i)->text(), jahr, monat, tag, stunde, minute))
        return;
    if (TidekalForm)
        TidekalForm->settideneu(uint16_t(jahr), uint16_t(monat), uint16_t(tag), uint16_t(stunde), uint16_t(minute));
}

void TGridForm::ZurBitBtnClick()
{
    PlayTimer->stop();
    // On the first line the selection stays, and its time is applied again.
    if (DatenListBox->currentRow() > 0)
        DatenListBox->setCurrentRow(DatenListBox->currentRow() - 1);
    DatenListBoxClick();
}

void TGridForm::VorBitBtnClick()
{
    PlayTimer->stop();
    if (DatenListBox->currentRow() + 1 < DatenListBox->count())
        DatenListBox->setCurrentRow(DatenListBox->currentRow() + 1);
    DatenListBoxClick();
}

void TGridForm::StopBitBtnClick() { PlayTimer->stop(); }

void TGridForm::PlayBitBtnClick()
{
    // The first step comes 500 ms after Play.
    PlayTimer->setInterval(500);
    PlayTimer->start();
}

void TGridForm::PlayTimerTimer()
{
    PlayTimer->stop();
    const int n = DatenListBox->count(), i = DatenListBox->currentRow();
    if (n == 0)
        return;
    // With 5 lines, rows 0..2 advance every 500 ms, row 3 moves to the last row and sets 3000 ms,
    // so the last line is held three seconds before row 0; no selection (−1) also advances to row
    // 0.
    if (i < n - 2) {
        PlayTimer->setInterval(500);
        DatenListBox->setCurrentRow(i + 1);
    } else if (i == n - 2) {
        PlayTimer->setInterval(3000);
        DatenListBox->setCurrentRow(i + 1);
    } else {
        PlayTimer->setInterval(500);
        DatenListBox->setCurrentRow(0);
    }
    DatenListBoxClick();
    PlayTimer->start();
}

void TGridForm::hideEvent(QHideEvent* e)
{
    // Hiding the window stops playback, so the weather time is no longer changed in the
    // background.
    PlayTimer->stop();
    QDialog::hideEvent(e);
}

void TGridForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        // F1 opens the help topic and is not passed on to the dialog.
        Dienste.showhilfe(17000);
        return;
    }
    QDialog::keyPressEvent(e);
}

