#pragma once
// The course window: own ship's position, course, speed and GPS time; the
// target's position, bearing, distance and time to go; the deviation bar with
// its arrow; the distance alarm; the three follow-mode boxes of the map; the
// waypoint list below the visible part.
#include <QDialog>
#include <QStringList>
#include "platform/maskenfeld.h"
#include <functional>

class QGroupBox;
class QLabel;
class QSlider;
class QLineEdit;
class QCheckBox;
class QPushButton;
class QListWidget;

class TKursForm : public QDialog {
    Q_OBJECT
public:
    explicit TKursForm(QWidget* parent = nullptr);

    // Event handlers.
    void OKButtonClick();
    void KarteButtonClick();
    void WPNButtonClick();
    // The route's points as list entries.
    static QStringList routenpunkte();
    void TrackBarChange();
    void ListBoxClick();
    void VerkleinernButtonClick();
    void AbbrButtonClick();
    // Pressing the mouse on one follow-mode box unticks the other two.
    void folgeboxGedrueckt(QCheckBox* box);
    void VorausCheckBoxMouseUp();

    // A target picked elsewhere (the map, the fix handling) into both masks.
    void setzeZiel(const QString& breite, const QString& laenge);
    // The target cursor on the map (the next click there picks the target).
    std::function<void()> zielAusKarte;

    QGroupBox *KursabwGroupBox, *SchiffGroupBox, *ZielGroupBox, *WegpunktnavGroupBox;
    QLabel *LabelB3, *LabelB2, *LabelB1, *Label0, *LabelS1, *LabelS2, *LabelS3;
    QSlider* TrackBar;
    QLineEdit* PfeilEdit;
    QLabel *SchiffBrtLabel, *SchiffLngLabel, *SchiffKLabel, *SchiffVLabel, *ZeitLabel;
    QCheckBox *SchiffnordCheckBox, *VorausCheckBox, *TrueMotionCheckBox;
    QPushButton* WPNButton;
    platform::Maskenfeld *ZBreiteMaskEdit, *ZLaengeMaskEdit;
    QLabel *ZielRLabel, *ZielEntLabel, *ZielZeitLabel;
    QPushButton *OKButton, *KarteButton;
    QCheckBox* AlarmCheckBox;
    QLineEdit* AlarmMaskEdit;
    QListWidget* ListBox;
    QCheckBox* GegenkursCheckBox;
    QLabel* EntfernungLabel;
    QLineEdit* NeuerkursMaskEdit;
    QPushButton *VerkleinernButton, *AbbrButton;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The window's groups in the order of Tab, then their wiring.
    void baueAbweichung();
    void baueSchiff();
    void baueZiel();
    void baueWegpunkte();
    void verbinde();
};

extern TKursForm* KursForm;
