#include "navigation/zeilen.h"

#include <cstring>

namespace navigation {

void Zeilensammler::beginne(const QByteArray& anfang)
{
    m_laenge = int(qMin<qsizetype>(anfang.size(), MaxZeile));
    std::memcpy(m_zeile, anfang.constData(), size_t(m_laenge));
}

void Zeilensammler::fuettere(const char* daten, qsizetype n, const std::function<void(const QByteArray&)>& zeile)
{
    for (qsizetype i = 0; i < n; ++i) {
        const char c = char(uchar(daten[i]) & 0x7F);
        if (c == '\r' || c == '\n') {
            if (m_laenge > 0) {
                const QByteArray fertig(m_zeile, m_laenge);
                m_laenge = 0;
                zeile(fertig);
            }
        } else if (uchar(c) >= 32) {
            if (m_laenge < MaxZeile)
                m_zeile[m_laenge++] = c;
        }
    }
}

QList<QByteArray> teileDatagramm(const QByteArray& d)
{
    constexpr int MaxZeile = 255;
    QList<QByteArray> zeilen;
    qsizetype anfang = 0;
    const qsizetype n = d.size();
    for (qsizetype i = 0; i <= n; ++i) {
        if (i == n || d[i] == '\r' || d[i] == '\n') {
            if (i > anfang)
                zeilen.append(d.mid(anfang, qMin<qsizetype>(i - anfang, MaxZeile)));
            anfang = i + 1;
        }
    }
    return zeilen;
}

} // namespace navigation
