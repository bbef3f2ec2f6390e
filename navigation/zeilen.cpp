#include "navigation/zeilen.h"

#include <cstring>

namespace navigation {

void Zeilensammler::beginne(const QByteArray& anfang)
{
    m_laenge = int(qMin<qsizetype>(anfang.size(), MaxZeile));
    std::memcpy(m_zeile, anfang.constData(), size_t(m_laenge));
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
