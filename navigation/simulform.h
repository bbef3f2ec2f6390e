#pragma once
// The simulator window: position source 103. Once a second it moves the own
// ship by dead reckoning from the course and speed fields, or replays the
// track points of a GPX file, and hands each position over as a new fix.
#include "platform/maskenfeld.h"
#include "navigation/simulator.h"

#include <QDialog>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;
class QTimer;

class TSimulForm : public QDialog {
    Q_OBJECT
public:
    explicit TSimulForm(QWidget* parent = nullptr);

    // The step operations on the course and speed fields.
    void linksdrehen();
    void rechtsdrehen();
    void schneller();
    void langsamer();

    // Event handlers.
    void SimulTimerTimer();
    void DrehTimerTimer();
    void ToolButtonMouseDown(QToolButton* b);
    void ToolButtonMouseUp();
    void ToolButton5Click();
    // Opens `pfad` for replay from the next tick; false (with a message)
    // when it cannot be replayed.
    bool starteWiedergabe(const QString& pfad);
    bool wiedergabe() const { return GpxWiedergabe != 0; }

    // The file chooser of ToolButton5; tests replace it.
    std::function<QString(QWidget*)> dateiwahl;

    // Shows or hides the window as the source is started or stopped (a hide
    // from here does not stop the navigation a second time).
    static void alsQuelle(bool zeigen);

    QGroupBox *PositionsGroupBox, *BewegungsGroupBox;
    QLabel *BreiteLabel, *LaengeLabel, *KursLabel, *GeschwLabel;
    platform::Maskenfeld *BreiteMaskEdit, *LaengeMaskEdit, *KursMaskEdit, *GeschwMaskEdit;
    QLineEdit* TastenEdit;
    QToolBar* ToolBar;
    QToolButton *LinksToolButton, *SchnellToolButton, *LangsamToolButton, *RechtsToolButton, *ToolButton5;
    QTimer *SimulTimer, *DrehTimer;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int GpxWiedergabe = 0;
    navigation::GpxAbspieler GpxWiedergabeDatei;
    int m_drehOperation = 0; // the held button: 1 left, 3 faster, 5 slower, 7 right
    bool m_stopptSelbst = false;

    void drehen(int operation);
    void positionZeigen();
    void positionLesen(platform::Maskenfeld* feld);
    void wiedergabeSchritt(double& kurs);
};

extern TSimulForm* SimulForm;
