#pragma once
// The working files of the data folder: fixed records without a header,
// little-endian, written by appending and read whole.
//
//   TObjektSatz (512 bytes): Poi.dat, Info.dat, Foto.dat, Video.dat,
//                            Bildrahmen1.dat .. Bildrahmen3.dat
//   TTrackSatz  (40 bytes):  Route.dat, Track.dat
//
// Readers never trust the file: a length byte larger than its text field is
// clamped to the field, and a short record at the end of a file ends it.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <vector>

// One point object or one picture frame.
struct TObjektSatz {
    static constexpr int Groesse = 512;
    static constexpr int NameKap = 63;
    static constexpr int TextKap = 127;
    static constexpr int DateiKap = 255;

    int32_t Nummer = 0;    // 0   own 0-based index in its file (0 in frame files)
    int32_t Art = 0;       // 4   kind
    int32_t MaxNenner = 0; // 8   largest scale denominator at which it is drawn
    int32_t MinNenner = 0; // 12  smallest scale denominator (frames only)
    double Breite = 0;     // 16  latitude; of a frame its south edge
    double Laenge = 0;     // 24  longitude; of a frame its west edge
    double Nord = 0;       // 32  north edge of a frame
    double Ost = 0;        // 40  east edge of a frame; image direction of a photo
    double Hoehe = 0;      // 48  elevation in metres, -20000 = none
    double Zeit = 0;       // 56  date-time, 0 = none
    QByteArray Name;       // 64  capacity 63
    QByteArray Text;       // 128 capacity 127
    QByteArray Datei;      // 256 capacity 255: path or web address

    // The record's 512 bytes; texts longer than their field are cut, every
    // byte not set is zero.
    QByteArray toBytes() const;
    // Reads one record from 512 bytes (false when fewer are given).
    static bool fromBytes(const char* p, qsizetype n, TObjektSatz& out);
};

// One item of a route or track.
struct TTrackSatz {
    static constexpr int Groesse = 40;
    static constexpr int TextKap = 27;

    enum : int32_t { Ende = 0, Punkt = 1, Zeitpunkt = 2, Name = 3, Kommentar = 4, Beschreibung = 5, Segmentende = 9 };

    int32_t Art = 0;   // 0  kind
    double W1 = 0;     // 8  kind 1 latitude,  kind 2 date-time
    double W2 = 0;     // 16 kind 1 longitude, kind 2 course over ground in radians
    double W3 = 0;     // 24 kind 1 elevation (-20000 = none), kind 2 speed in knots
    QByteArray Text;   // 8  kinds 3..5: capacity 27 (bytes 8..35)

    double breite() const { return W1; }
    double laenge() const { return W2; }
    double hoehe() const { return W3; }
    double zeit() const { return W1; }
    double kurs() const { return W2; }
    double geschw() const { return W3; }
    bool istText() const { return Art >= Name && Art <= Beschreibung; }

    static TTrackSatz punkt(double lat, double lon, double ele);
    static TTrackSatz zeitsatz(double zeit, double kurs, double geschw);
    static TTrackSatz textsatz(int32_t art, const QByteArray& text);
    static TTrackSatz ende(int32_t art = Ende);

    QByteArray toBytes() const;
    static bool fromBytes(const char* p, qsizetype n, TTrackSatz& out);
};

namespace project {

// File names of the working files inside Datenordner.
inline constexpr const char* PoiDat = "Poi.dat";
inline constexpr const char* InfoDat = "Info.dat";
inline constexpr const char* FotoDat = "Foto.dat";
inline constexpr const char* VideoDat = "Video.dat";
inline constexpr const char* RouteDat = "Route.dat";
inline constexpr const char* TrackDat = "Track.dat";
QString bildrahmenDat(int ebene); // "Bildrahmen1.dat" .. "Bildrahmen3.dat"

// Full path of a working file in Datenordner.
QString arbeitsdatei(const QString& name);

// Every whole record of a file (a missing file gives none; a short tail is
// left out).
std::vector<TObjektSatz> leseObjektDatei(const QString& path);
std::vector<TTrackSatz> leseTrackDatei(const QString& path);
// The records of a route or track file one after another, read in pieces:
// a file of any length takes only a piece's memory (a few hundred
// kilobytes) while it is walked. A missing file gives none; a short tail is
// left out.
class TrackDateiLeser {
public:
    explicit TrackDateiLeser(const QString& path);
    // The next whole record into `s`; false at the end.
    bool naechster(TTrackSatz& s);
    // Records read from the file at a time.
    static constexpr qint64 StueckSaetze = 4096;

private:
    QFile datei_;
    QByteArray stueck_;
    qsizetype pos_ = 0;
};
// One record by index; false when the file is missing or too short.
bool leseObjektSatz(const QString& path, qint64 index, TObjektSatz& out);
// Number of whole records of a file of records of `groesse` bytes.
qint64 satzzahl(const QString& path, int groesse);

// Appends records to a working file: opens it for appending (creating it
// when missing) and positions after its last whole record, so that a torn
// record at the end of a damaged file is overwritten instead of shifting
// every later record.
class SatzAnhaenger {
public:
    SatzAnhaenger(const QString& path, int groesse);
    ~SatzAnhaenger();
    SatzAnhaenger(const SatzAnhaenger&) = delete;
    SatzAnhaenger& operator=(const SatzAnhaenger&) = delete;

    bool offen() const { return offen_; }
    qint64 anzahl() const { return anzahl_; } // records in the file so far
    bool schreibe(const QByteArray& satz);
    bool schreibe(const TObjektSatz& s) { return schreibe(s.toBytes()); }
    bool schreibe(const TTrackSatz& s) { return schreibe(s.toBytes()); }
    // Closes the file; a file without any record is deleted when `leerLoeschen`.
    void schliesse(bool leerLoeschen = false);

private:
    // Notes a write failure (once per file) for the operation's message.
    void fehler();

    QFile datei_;
    int groesse_;
    qint64 anzahl_ = 0;
    bool offen_ = false;
    bool fehler_ = false;
};

} // namespace project
