#pragma once
// From bytes to lines: the serial line assembler and the datagram splitter.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <type_traits>
#include <utility>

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
    // Calls `zeile` with each finished line: with a view into the assembler's
    // buffer (valid during the call) when it takes a QByteArrayView, else
    // with a copy.
    template <typename F>
    void fuettere(const char* daten, qsizetype n, F&& zeile)
    {
        for (qsizetype i = 0; i < n; ++i) {
            const char c = char(uchar(daten[i]) & 0x7F);
            if (uchar(c) >= 32) {
                if (m_laenge < MaxZeile)
                    m_zeile[m_laenge++] = c;
            } else if ((c == '\r' || c == '\n') && m_laenge > 0) {
                const int laenge = m_laenge;
                m_laenge = 0;
                if constexpr (std::is_invocable_v<F&, QByteArrayView>)
                    zeile(QByteArrayView(m_zeile, laenge));
                else
                    zeile(QByteArray(m_zeile, laenge));
            }
        }
    }
    template <typename F>
    void fuettere(const QByteArray& d, F&& zeile)
    {
        fuettere(d.constData(), d.size(), std::forward<F>(zeile));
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
// The same, each line handed to `zeile` as a view into `d`.
template <typename F>
void teileDatagramm(QByteArrayView d, F&& zeile)
{
    constexpr qsizetype MaxZeile = 255;
    qsizetype anfang = 0;
    const qsizetype n = d.size();
    for (qsizetype i = 0; i <= n; ++i) {
        if (i == n || d[i] == '\r' || d[i] == '\n') {
            if (i > anfang)
                zeile(QByteArrayView(d.data() + anfang, qMin<qsizetype>(i - anfang, MaxZeile)));
            anfang = i + 1;
        }
    }
}

} // namespace navigation
