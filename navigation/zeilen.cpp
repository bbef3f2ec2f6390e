#include "navigation/zeilen.h"

namespace navigation {

void Zeilensammler::fuettere(const char* daten, qsizetype n, const std::function<void(const QByteArray&)>& zeile)
{
    for (qsizetype i = 0; i < n; ++i) {
        const char c = char(uchar(daten[i]) & 0x7F);
        if (c == '\r' || c == '\n') {
            if (!m_zeile.isEmpty()) {
                const QByteArray fertig = m_zeile;
                m_zeile.clear();
                zeile(fertig);
            }
        } else if (uchar(c) >= 32) {
            if (m_zeile.size() < MaxZeile)
                m_zeile += c;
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
