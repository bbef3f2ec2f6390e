/*
 * Hands out the style's standard icons for buttons, decoded once per style, picture and layout
 * direction and cached in a static map. standardSymbolSetzen sets the icon at once on a button
 * that is already polished; otherwise a one-shot event filter waits for its Polish event and then
 * removes itself. A style's entries are dropped when that style is destroyed.
 */
#include "platform/standardsymbol.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QObject>
#include <QWidget>
#include <algorithm>
#include <unordered_map>

namespace platform {

namespace {
struct Schluessel {
    const QStyle* stil;
    int art;
    bool rechtsLinks;
    bool operator==(const Schluessel&) const = default;
};
struct Streuung {
    size_t operator()(const Schluessel& s) const noexcept { return qHashMulti(0, s.stil, s.art, s.rechtsLinks); }
};

QIcon standardSymbol(const QWidget* w, QStyle::StandardPixmap art)
{
    static std::unordered_map<Schluessel, QIcon, Streuung> schon;
    QStyle* stil = w->style();
    // The direction is part of the key, so after a switch to right-to-left a fresh icon is asked
    // for instead of the other direction's.
    const Schluessel k{stil, int(art), QGuiApplication::layoutDirection() == Qt::RightToLeft};
    if (const auto it = schon.find(k); it != schon.end())
        return it->second;
    // A style that goes takes its pictures along (its address may come again).
    if (std::none_of(schon.begin(), schon.end(), [stil](const auto& e) { return e.first.stil == stil; }))
        QObject::connect(stil, &QObject::destroyed,
                         [stil] { std::erase_if(schon, [stil](const auto& e) { return e.first.stil == stil; }); });
    return schon.emplace(k, stil->standardIcon(art)).first->second;
}

// Sets the picture at the button's first polish, then goes.
class SymbolBeimPolieren : public QObject {
public:
    // Parented to the button, the filter goes with it even when no Polish ever comes.
    SymbolBeimPolieren(QAbstractButton* knopf, QStyle::StandardPixmap art) : QObject(knopf), art_(art)
    {
        knopf->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Polish) {
            auto* knopf = static_cast<QAbstractButton*>(o);
            knopf->removeEventFilter(this);
            knopf->setIcon(standardSymbol(knopf, art_));
            // deleteLater, because the object is still running its own eventFilter; returning
            // false lets the polish go on.
            deleteLater();
        }
        return false;
    }

private:
    QStyle::StandardPixmap art_;
};

} // namespace

void standardSymbolSetzen(QAbstractButton* knopf, QStyle::StandardPixmap art)
{
    if (knopf->testAttribute(Qt::WA_WState_Polished))
        knopf->setIcon(standardSymbol(knopf, art));
    else
        new SymbolBeimPolieren(knopf, art);
}

} // namespace platform
