#pragma once
// The track points of a recorded GPX file, read as XML.
#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

#include <optional>

namespace testutil {

// The times of the track points of a recording, in file order; nullopt when
// the file does not parse as XML (an empty list when it cannot be opened).
inline std::optional<QStringList> punktzeiten(const QString& datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return QStringList();
    QXmlStreamReader r(f.readAll());
    QStringList zeiten;
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("time"))
            zeiten << r.readElementText();
    if (r.hasError())
        return std::nullopt;
    return zeiten;
}

} // namespace testutil
