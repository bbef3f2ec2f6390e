#pragma once
// The map window (MDI child of the main window, always maximised).
#include <QWidget>

class TKartenForm : public QWidget {
    Q_OBJECT
public:
    explicit TKartenForm(QWidget* parent = nullptr);

    // The creation handler, called by the program entry right after the
    // window has been constructed (last of all forms).
    void FormCreate();
    // The position timer's handler (125 ms); defined with the navigation code.
    void NavTimerTimer();

    // Full redraw of the screen map picture.
    void neuzeichnen();
    // Re-initialises the layer switches and the map picture after a project change; no redraw.
    void initprojekt();
    // Fits the map picture to the main window; no redraw.
    void setkartengroesse(bool neueMitte);
};

extern TKartenForm* KartenForm;
