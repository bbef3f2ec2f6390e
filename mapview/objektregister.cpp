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

namespace {
constexpr std::size_t StempelGrenze = 4096;
} // namespace

void TObjektregister::leeren()
{
    if (rasterVoll_) {
        std::fill(Trefferraster.begin(), Trefferraster.end(), uint16_t(0));
    } else if (!Trefferraster.empty()) {
        for (const auto& b : gestempelt_)
            for (int xi = b[0]; xi <= b[2]; ++xi)
                std::fill_n(Trefferraster.begin() + std::ptrdiff_t(size_t(xi) * TrefferrasterHoehe + size_t(b[1])),
                            b[3] - b[1] + 1, uint16_t(0));
    }
    gestempelt_.clear();
    rasterVoll_ = false;
    PositListBox = QStringList{QString()};
    HintListBox = QStringList{QString()};
    Objektzaehler = 1;
}

uint16_t TObjektregister::zelle(int x, int y) const
{
    if (x < 0 || y < 0 || x >= TrefferrasterBreite || y >= TrefferrasterHoehe || Trefferraster.empty())
        return 0;
    return Trefferraster[size_t(x) * TrefferrasterHoehe + size_t(y)];
}

uint16_t TObjektregister::registriere(int x, int y, int seite, const QString& zeile, const QString& hinweis)
{
    if (Karte.Exportmodus != 0)
        return 0;
    // Full: a further object would have to share a number with another line.
    if (PositListBox.size() > ObjektzeilenGrenze)
        return 0;
    const uint16_t n = uint16_t(PositListBox.size());
    const int h = seite / 2;
    const int x0 = std::max(0, x - h), x1 = std::min(TrefferrasterBreite - 1, x - h + seite - 1);
    const int y0 = std::max(0, y - h), y1 = std::min(TrefferrasterHoehe - 1, y - h + seite - 1);
    if (Trefferraster.empty()) Trefferraster.assign(size_t(TrefferrasterBreite) * TrefferrasterHoehe, 0);
    if (x0 <= x1 && y0 <= y1) {
        if (gestempelt_.size() < StempelGrenze)
            gestempelt_.push_back({int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1)});
        else
            rasterVoll_ = true;
    }
    for (int xi = x0; xi <= x1; ++xi) {
        uint16_t* spalte = &Trefferraster[size_t(xi) * TrefferrasterHoehe];
        for (int yi = y0; yi <= y1; ++yi)
            spalte[yi] = n;
    }
    PositListBox.append(zeile);
    HintListBox.append(hinweis);
    Objektzaehler = uint16_t(std::min<int>(n + 1, ObjektzeilenGrenze));
    return n;
}

uint16_t TObjektregister::registrierePunkt(char buchstabe, int32_t satz, int x, int y, const QString& hinweis)
{
    const int32_t kette = zelle(x, y);
    return registriere(x, y, 11, zeilePunkt(buchstabe, satz, kette), hinweis);
}

uint16_t TObjektregister::registriereObjekt(char buchstabe, int32_t index, int x, int y, int seite,
                                            const QString& hinweis)
{
    return registriere(x, y, seite, zeileObjekt(buchstabe, index), hinweis);
}

uint16_t TObjektregister::registriereGitter(int32_t index, int32_t spalte, int32_t zeile, int x, int y,
                                            const QString& hinweis)
{
    return registriere(x, y, 11, zeileGitter(index, spalte, zeile), hinweis);
}

QString TObjektregister::zeilePunkt(char buchstabe, int32_t satz, int32_t kette)
{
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
