#pragma once
// From bytes to lines: the serial line assembler and the datagram splitter.
#include <QByteArray>
#include <QList>
#include <functional>

namespace navigation {

// Assembles serial bytes into lines: each byte counts by its low 7 bits; CR
// and LF end a line (runs of them give no empty lines); other control
// characters are ignored; a line keeps at most 127 characters.
class Zeilensammler {
public:
    static constexpr int MaxZeile = 127;
    // After opening a port the first, partial line must never count as a
    // sentence: it starts with this text ("X").
    void beginne(const QByteArray& anfang = "X");
    void fuettere(const char* daten, qsizetype n, const std::function<void(const QByteArray&)>& zeile);
    void fuettere(const QByteArray& d, const std::function<void(const QByteArray&)>& zeile)
    {
        fuettere(d.constData(), d.size(), zeile);
    }
    QByteArray angefangen() const { return QByteArray(m_zeile, m_laenge); }

private:
    // The line being assembled lives in a fixed buffer; only a finished
    // line becomes a QByteArray.
    char m_zeile[MaxZeile];
    int m_laenge = 0;
};

// Splits one datagram into its lines: at every CR or LF, empty pieces
// dropped, each line cut to 255 characters. A datagram without a line end is
// one line.
QList<QByteArray> teileDatagramm(const QByteArray& d);

} // namespace navigation
