#pragma once
// The message window between processes: a running Pelagor listens on a local
// socket named from its message-window caption ("Info Pelagor") and the user
// id, reachable only by the same user. A message is one frame of three
// little-endian int32: message number, wParam, lParam.
//
//   0x8190 (WM_INFOBEFEHL)   wParam = command: 99 to the front, 100 re-read the
//                            project, 101 re-read and re-initialise the map
//   0x8191 (WM_INFOPOSITION) wParam = latitude x 1,000,000, lParam = longitude
//                            x 1,000,000 (signed)
//
// "Send" waits up to 2 s for the receiver's one-byte answer (1 handled,
// 0 dropped); "post" does not wait. Frames of another length, other message
// numbers and positions outside +-90 / +-180 degrees are dropped.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace platform {

constexpr int32_t WM_INFOBEFEHL = 0x8190;
constexpr int32_t WM_INFOPOSITION = 0x8191;
constexpr int32_t INFO_VORNE = 99;
constexpr int32_t INFO_AKTUALISIEREN = 100;
constexpr int32_t INFO_NEULADEN = 101;

constexpr int kInfoRahmenLaenge = 12;
constexpr int kInfoSendeWartezeitMs = 2000;

struct InfoNachricht {
    int32_t nachricht = 0;
    int32_t wParam = 0;
    int32_t lParam = 0;
};

// The caption of the message window of a program file: "Info " + the file
// name without folder and without its last extension ("Info Pelagor").
QString infoFensterTitel(const QString& programmDatei);
// The caption of this program's message window.
QString eigenerInfoFensterTitel();
// The local socket of a message window: in the user's runtime folder, named
// from the caption and the user id (a hash of it when the path would be too
// long; /tmp/pelagor-<uid>, made and checked as the user's own, when the
// runtime folder itself is too long). Empty when no folder only the user can
// write is found: the message window then stays closed, and `grund` (when
// given) says which folder was refused and why.
QString infoServerName(const QString& titel, QString* grund = nullptr);
// `ordner` when it is (or could be made) a folder of this user that nobody
// else can write and not a link; empty otherwise, with the reason in `grund`.
QString privaterOrdner(const QString& ordner, QString* grund = nullptr);

QByteArray infoRahmen(const InfoNachricht& n);
// Checks a received frame: exact length, known message, position in range.
bool pruefeInfoRahmen(const QByteArray& rahmen, InfoNachricht& n);

// Receiving side.
class InfoServer : public QObject {
    Q_OBJECT
public:
    // Called for every checked message; returns whether it was handled.
    using Empfaenger = std::function<bool(const InfoNachricht&)>;

    explicit InfoServer(QObject* parent = nullptr);
    ~InfoServer() override;

    // Starts listening under `titel`. A socket left behind by a program that
    // has ended is replaced; a live one is not (false then).
    bool starte(const QString& titel, Empfaenger empfaenger);
    // Why the last start failed (for the log), empty after a start that worked.
    QString grund() const { return grund_; }
    void stoppe();
    bool laeuft() const;
    // Frames dropped so far (wrong length, unknown message, out of range, other user).
    int verworfen() const { return verworfen_; }
    // How long a new connection may take to bring its frame (milliseconds;
    // negative: until fristenAblaufen() is called).
    void setzeRahmenFrist(int ms) { rahmenFristMs_ = ms; }
    // Ends the time of every connection still waiting for its frame now.
    void fristenAblaufen();

private:
    void neueVerbindung();
    void lesen(QLocalSocket* s);
    void fristAbgelaufen(QLocalSocket* s);

    QLocalServer* server_ = nullptr;
    Empfaenger empfaenger_;
    int verworfen_ = 0;
    int offen_ = 0;
    QString grund_;
    int rahmenFristMs_;
    std::deque<QPointer<QLocalSocket>> wartende_; // connections still waiting for their frame
};

// Sending side.
enum class InfoErgebnis {
    KeinEmpfaenger, // no message window of that caption runs
    Angenommen,     // the receiver handled the message
    Abgelehnt,      // the receiver dropped it
    KeineAntwort,   // no answer within the waiting time
    Gesendet,       // posted, not waited for
};

// True when a message window with the caption `titel` is listening.
bool infoFensterLaeuft(const QString& titel);
// Sends a message and waits up to `wartezeitMs` for the answer.
InfoErgebnis sendeInfo(const QString& titel, const InfoNachricht& n, int wartezeitMs = kInfoSendeWartezeitMs);
// Posts a message without waiting for it to be handled.
InfoErgebnis postInfo(const QString& titel, const InfoNachricht& n);

} // namespace platform
