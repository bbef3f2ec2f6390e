#pragma once
// The time-offset dialog: the capture time of a photo or video by the camera
// clock and the difference between camera clock and GPS time. Modal while an
// importer asks; after a video import it stays open without modality and its
// step buttons move the start time of the playing video.
#include <QDialog>
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;
class QGroupBox;
class QRadioButton;
class QButtonGroup;

namespace editors {
// The start field "dd.mm.yyyy hh:mm:ss" read by character positions, each
// number clamped (day 1..days of the month, month 1..12, year 1970..2199,
// hour 0..23, minute and second 0..59).
double lesestartfeld(const QString& text);
// The offset field "+hh:mm:ss" in seconds; negative as a whole when the
// first character is "-".
long long leseoffsetfeld(const QString& text);
// A date-time as the start field shows it (milliseconds dropped).
QString zeitfeldtext(double dt);
} // namespace editors

class TZeitForm : public QDialog {
    Q_OBJECT
public:
    explicit TZeitForm(QWidget* parent = nullptr);

    QLineEdit* StartzeitMaskEdit = nullptr;
    QLineEdit* ZeitdiffMaskEdit = nullptr;
    QGroupBox* GPSRadioGroup = nullptr;
    QButtonGroup* GPSGruppe = nullptr;
    QPushButton* MinMButton = nullptr;
    QPushButton* Sek10MButton = nullptr;
    QPushButton* SekMButton = nullptr;
    QPushButton* MinPButton = nullptr;
    QPushButton* Sek10PButton = nullptr;
    QPushButton* SekPButton = nullptr;
    QPushButton* OKBitBtn = nullptr;
    QPushButton* AbbrBitBtn = nullptr;

    void setzeit(double dt);
    double getzeit() const;
    void setbutton(bool vis);
    bool feinabstimmung() const; // the step buttons are shown
    QString originaldateiname() const { return Originalname; }
    bool savefotogpx(const QString& gpxpath);
    bool savevideogpx(const QString& videopath);

    // A modal run as the importers make it: true on OK, with the GPS time.
    bool frage(double vorschlag, double& gpszeit);
    // Shown without modality with the step buttons (after a video import).
    void feinabstimmen();

    void StartzeitMaskEditChange();
    void OKBitBtnClick();
    void AbbrBitBtnClick();
    void MinMButtonClick(int sekunden);
    void GPSRadioGroupClick(int index);

private:
    QString LetzterVideopfad;
    QString Originalname;
};

extern TZeitForm* ZeitForm;
