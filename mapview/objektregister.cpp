#include "mapview/objektregister.h"

#include "mapview/kartenzustand.h"

#include <algorithm>

TObjektregister Objektregister;
TMausZustand Maus;

namespace {

QString rechts(long long v, int breite)
{
    return QString::number(v).rightJustified(breite, ' ');
}

} // namespace

void TObjektregister::leeren()
{
    Trefferraster.leeren();
    PositListBox = QStringList{QString()};
    HintListBox = QStringList{QString()};
    Objektzaehler = 1;
}

uint16_t TObjektregister::zelle(int x, int y) const
{
    return Trefferraster.zelle(x, y);
}

uint16_t TObjektregister::registriere(int x, int y, int seite, const QString& zeile, const QString& hinweis)
{
    if (Karte.Exportmodus != 0)
        return 0;
    // Full: a further object would have to share a number with another line.
    if (PositListBox.size() > ObjektzeilenGrenze)
        return 0;
    // The number is the list size before appending: right after leeren() the size is 1, so the
    // first object gets 1. The guard allows a size of at most ObjektzeilenGrenze, so n stays at or
    // below 32000 and fits 16 bits.
    const uint16_t n = uint16_t(PositListBox.size());
    // For seite 11, h is 5 and the box runs from x-5 to x+5, which is 11 cells; for seite 7, h is
    // 3 and the box runs from x-3 to x+3.
    const int h = seite / 2;
    Trefferraster.stempel(x - h, y - h, x - h + seite - 1, y - h + seite - 1, n);
    PositListBox.append(zeile);
    HintListBox.append(hinweis);
    // Capped: after the object numbered 32000 the counter stays at 32000 instead of 32001.
    Objektzaehler = uint16_t(std::min<int>(n + 1, ObjektzeilenGrenze));
    return n;
}

uint16_t TObjektregister::registrierePunkt(char buchstabe, int32_t satz, int x, int y, const QString& hinweis)
{
    // Read before stamping, so the chain is the number of the object that already covered (x, y),
    // or 0 if none.
    const int32_t kette = zelle(x, y);
    return registriere(x, y, 11, zeilePunkt(buchstabe, satz, kette), hinweis);
}

uint16_t TObjektregister::registriereObjekt(char buchstabe, int32_t index, int x, int y, int seite,
                                            const QString& hinweis)
{
    // a full register takes nothing: its line is not worth making (a huge route asks millions of times)
    if (Karte.Exportmodus != 0 || PositListBox.size() > ObjektzeilenGrenze)
        return 0;
    return registriere(x, y, seite, zeileObjekt(buchstabe, index), hinweis);
}

uint16_t TObjektregister::registriereGitter(int32_t index, int32_t spalte, int32_t zeile, int x, int y,
                                            const QString& hinweis)
{
    return registriere(x, y, 11, zeileGitter(index, spalte, zeile), hinweis);
}

QString TObjektregister::zeilePunkt(char buchstabe, int32_t satz, int32_t kette)
{
    // For 'P', satz 42 and kette 7 this gives "P", six blanks and "42", then five blanks and "7".
    // rightJustified does not cut longer numbers, so those widen their column.
    return QString(QChar(buchstabe)) + rechts(satz, 8) + rechts(kette, 6);
}

QString TObjektregister::zeileObjekt(char buchstabe, int32_t index)
{
    return QString(QChar(buchstabe)) + rechts(0, 8) + rechts(0, 6) + rechts(index, 6);
}

QString TObjektregister::zeileGitter(int32_t index, int32_t spalte, int32_t zeile)
{
    return zeileObjekt('G', index) + rechts(spalte, 6) + rechts(zeile, 6);
}

std::map<char, Objektanzeige>& objektanzeigen()
{
    // A function-local static, so the map exists at its first use whichever file registers into it
    // first.
    static std::map<char, Objektanzeige> m;
    return m;
}

void zeigeObjekt(char buchstabe, int32_t index, int32_t spalte, int32_t reihe, int32_t& x, int32_t& y)
{
    const auto& m = objektanzeigen();
    // A missing letter, or an entry holding an empty function, leaves x and y unchanged.
    if (const auto it = m.find(buchstabe); it != m.end() && it->second)
        it->second(index, spalte, reihe, x, y);
}
