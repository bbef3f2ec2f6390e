/*
 * Copies the starting text into the assembler and splits whole datagrams into owned lines.
 */
#include "navigation/zeilen.h"

#include <cstring>

namespace navigation {

void Zeilensammler::beginne(const QByteArray& anfang)
{
    // A longer start is cut to MaxZeile.
    m_laenge = int(qMin<qsizetype>(anfang.size(), MaxZeile));
    std::memcpy(m_zeile, anfang.constData(), size_t(m_laenge));
}

QList<QByteArray> teileDatagramm(const QByteArray& d)
{
    QList<QByteArray> zeilen;
    teileDatagramm(QByteArrayView(d), [&zeilen](QByteArrayView z) { zeilen.append(z.toByteArray()); });
    return zeilen;
}

} // namespace navigation
