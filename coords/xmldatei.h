#pragma once
// Reading XML without an XML parser: the file is taken piece by piece, each
// piece ending at the next '>', and element or attribute texts are decoded
// from their 8-bit form (character entities, then UTF-8).
#include <QByteArray>
#include <QString>

#include <optional>

class QIODevice;

// Reads the next piece from the device's current position: every byte up to
// and including the next '>' (or up to the end of the data), without control
// characters (code below 32) and without leading blanks. A piece longer than
// `capacity` bytes is cut there, but reading goes on up to the '>', so the
// next call starts after it. At the end of the data the piece is empty.
// Bytes are taken as they stand (no code page, no UTF-8 decoding).
void readxmlelement(QIODevice& file, QByteArray& piece, int capacity = 255);
inline QByteArray readxmlelement(QIODevice& file, int capacity = 255)
{
    QByteArray piece;
    readxmlelement(file, piece, capacity);
    return piece;
}

// The text of an attribute or element as Unicode: the entities &#34; &#35;
// &#36; &#37; &#38; &#39; &lt; &gt; &quot; &apos; &amp; are resolved once
// (case-sensitive; any other '&' stays as written), then the bytes are decoded
// as UTF-8, each malformed sequence giving U+FFFD.
QString decodexmltext(const QByteArray& text);

namespace coords {
// A text written into an XML file as UTF-8: & < > " ' as entities, line
// breaks as blanks.
QByteArray xmlkodiert(const QString& text);

// The same entities resolved once, the bytes otherwise left as they are
// (texts that enter the working files keep their 8-bit or UTF-8 form).
QByteArray xmlentitaeten(const QByteArray& text);

// Strict UTF-8 decoding: a malformed or truncated sequence (stray continuation
// byte, overlong form, surrogate, value above U+10FFFF, missing continuation)
// gives one U+FFFD for its maximal valid prefix, as Unicode recommends.
QString decodeUtf8Strict(const char* data, qsizetype len);

// True when the last tag of `text` (the end of a document) is the end tag
// "</name>": blanks may follow it and stand before its '>', nothing else.
bool endetMitEndtag(QByteArrayView text, QByteArrayView name);

// The end of a document as its checks read it: the last `laenge` bytes of
// the device's data before the blanks (space, tab, CR, LF) at their end,
// however long that run of blanks is. A device that can seek is read from
// its end backwards; a sequential one (a stream being inflated) is read to
// its end. Empty when reading fails.
std::optional<QByteArray> dokumentende(QIODevice& d, qsizetype laenge);

} // namespace coords
