#pragma once
// The date-time selector "Kalender": the weather time (UTC) typed into a
// mask, picked in a month calendar or stepped by hours, quarter hours or to
// the synoptic hours, and the switches of the weather, current and wind
// layers. Every change of the time redraws the map.
#include <QDialog>
#include <QStyle>
#include <cstdint>

class QCalendarWidget;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class TTidekalForm : public QDialog {
    Q_OBJECT
public:
    explicit TTidekalForm(QWidget* parent = nullptr);

    // The present full UTC hour (zeitdiff: hours local time is ahead of
    // UTC); shows it, does not redraw.
    void settidekal(int32_t zeitdiff);
    // A given weather time; shows it and redraws.
    void settideneu(uint16_t jahr, uint16_t monat, uint16_t tag, uint16_t stunde, uint16_t minute);
    // Reads and corrects the typed text into the weather time.
    void leseeingabe();
    // Shows the weather time in the field and the calendar and redraws.
    void zeigekalender();

    void StundeZurueckBitBtnClick();
    void StundeVorBitBtnClick();
    void Stunde3ZurueckBitBtnClick();
    void Stunde3VorBitBtnClick();
    void NowBitBtnClick();
    void MonthCalendarClick();

    // The month calendar, made when the window is first made ready to be
    // shown (or asked for here): the start makes no calendar the user may
    // never open. Until then the time lives in the field and the state.
    QCalendarWidget* kalender();

    QLineEdit* DatumMaskEdit = nullptr;
    QCalendarWidget* MonthCalendar = nullptr; // null until made
    QPushButton* Stunde3ZurueckBitBtn = nullptr;
    QPushButton* StundeZurueckBitBtn = nullptr;
    QPushButton* NowBitBtn = nullptr;
    QPushButton* StundeVorBitBtn = nullptr;
    QPushButton* Stunde3VorBitBtn = nullptr;
    QCheckBox* WetterCheckBox = nullptr;
    QCheckBox* CurrentCheckBox = nullptr;
    QCheckBox* WindCheckBox = nullptr;
    QCheckBox* M15CheckBox = nullptr;
    // Set while the window is active after its boxes were brought up to date.
    uint8_t KalenderAktiv = 0;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QVBoxLayout* spalte_ = nullptr; // the calendar goes below the field
    // The weather time's day in the calendar, once it is made.
    void zeigeTag();
    void setzeDatumText(const QString& text);
    void schritt(int minuten);
    void synoptisch(int richtung);
    void setzeSchalter(uint8_t& schalter, bool an);
};

extern TTidekalForm* TidekalForm;

// A picture button of the weather windows: the style's standard picture,
// a tooltip, and no default-button behaviour (Enter stays with the fields).
QPushButton* wetterknopf(QWidget* eltern, const char* name, QStyle::StandardPixmap bild, const QString& hinweis);
