#pragma once
// The about box. Shown modally it is the information dialog; hidden, which it
// is for the rest of the run, it is the program's message window: other
// processes (a second start of Pelagor, PelagorGerfa, any tool) reach it
// through the local socket named from its caption "Info " + program name.
#include "platform/infobox.h"
#include "platform/infofenster.h"

#include <QTimer>

#include <cstdint>
#include <functional>

class TAboutBox : public TInfoBox {
    Q_OBJECT
public:
    // Without `nachrichtenfenster` (tests) the box is only the information
    // dialog: it takes its caption but opens no message window.
    explicit TAboutBox(QWidget* parent = nullptr, bool nachrichtenfenster = true);

    // Sets the caption and opens the message window under it.
    void FormCreate();

    // WM_INFOBEFEHL: 99 to the front, 100 re-read the project, 101 re-read and
    // re-initialise the map; other codes do nothing.
    void infobefehl(int64_t wParam);
    // WM_INFOPOSITION: centre the map on latitude/longitude x 1,000,000 and
    // show the search mark there for one redraw. False (nothing changed) for
    // a position outside +-90 degrees of latitude.
    bool infoposition(int32_t wParam, int32_t lParam);

    // What the commands do; set by default to the program's windows, replaced
    // in tests.
    std::function<void()> vorneAktion;
    std::function<void()> aktualisierenAktion;  // re-read the project files
    std::function<void()> initprojektAktion;    // re-initialise layers and map picture
    std::function<void()> neuzeichnenAktion;    // full redraw of the map

    platform::InfoServer& infoServer() { return server_; }
    // True while a project refresh runs.
    bool aktualisiertGerade() const { return laeuft_; }

private:
    void aktualisiere(bool neuladen);
    bool empfange(const platform::InfoNachricht& n);

    platform::InfoServer server_;
    bool laeuft_ = false;
    bool nachlauf_ = false;
    bool nachlaufNeuladen_ = false;
    // While it runs, a refresh waits for the program to be ready; when it
    // runs out, the refresh is tried again ("Wartezeit").
    QTimer* wartezeit_;
    bool wartetNeuladen_ = false;
    static constexpr int kWarteMs = 500;
};

extern TAboutBox* AboutBox;
