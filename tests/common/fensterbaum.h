/*
 * Turns a widget tree into indented text and checks it against a kept file. widget writes one line
 * per control, then kinder walks that control's children one level deeper. Menus go to menue,
 * which lists their actions and sub-menus. feld and ja drop empty values and unset flags, so a
 * line changes only when something on it changes. fensterbaum starts the walk at depth 0, and
 * vergleicheMitVorlage either rewrites the kept file or reports the first line that differs.
 */
#pragma once
// A window's controls as text, one line each with what the user sees and
// what the code relies on: class, object name, caption, shortcut, hints,
// states, masks and place (in its layout or on its parent). A menu lists its
// actions in order, with their sub-menus. Compared with a kept text, it shows
// any control, caption or state that a change of the building code moved.
#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace testutil {

namespace baum {

// Gives " name" only when the flag is set, e.g. ja(true, "checked") gives " checked" and ja(false,
// "checked") gives nothing, so default states add no text.
inline QString ja(bool b, const char* name) { return b ? QStringLiteral(" ") + QLatin1String(name) : QString(); }

inline QString zitat(const QString& s)
{
    QString t = s;
    // Backslashes are doubled before newlines become "\n"; in the other order the backslash added
    // for a newline would be doubled too. A text of a, newline, b becomes "a\nb", and a text a\b
    // becomes "a\\b".
    t.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("\n"), QLatin1String("\\n"));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

inline QString feld(const char* name, const QString& wert)
{
    // An empty value gives no field at all, so an empty tooltip and an unset one read the same.
    return wert.isEmpty() ? QString() : QStringLiteral(" %1=%2").arg(QLatin1String(name), zitat(wert));
}

// Where `w` sits in `l` (recursively in nested layouts): "r,c,rs,cs" in a
// grid, the index in a box; empty when not there.
inline QString platzIn(const QLayout* l, const QWidget* w)
{
    // The place is built for each item before the comparison, so a match can return it at once. In
    // a grid, a widget in row 1, column 0 spanning two columns gives "g1,0,1,2"; any other layout
    // gives "b" and the index.
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* it = l->itemAt(i);
        QString hier;
        if (auto* g = qobject_cast<const QGridLayout*>(l)) {
            int r = 0, c = 0, rs = 0, cs = 0;
            g->getItemPosition(i, &r, &c, &rs, &cs);
            hier = QStringLiteral("g%1,%2,%3,%4").arg(r).arg(c).arg(rs).arg(cs);
        } else {
            hier = QStringLiteral("b%1").arg(i);
        }
        if (it->widget() == w)
            return hier;
        // A nested layout adds its own place after a slash, e.g. "b2/g0,1,1,1" for a grid that is
        // item 2 of a box.
        if (it->layout()) {
            const QString innen = platzIn(it->layout(), w);
            if (!innen.isEmpty())
                return hier + QLatin1Char('/') + innen;
        }
    }
    // Empty when the widget is in neither this layout nor any nested one; widget() turns that into
    // "-".
    return {};
}

inline QString aktionszeile(const QAction* a)
{
    QString z = QStringLiteral("Action %1").arg(a->objectName());
    if (a->isSeparator())
        z += QStringLiteral(" separator");
    z += feld("text", a->text());
    // PortableText keeps the shortcut's text the same on every platform.
    z += feld("kurz", a->shortcut().toString(QKeySequence::PortableText));
    z += feld("tip", a->toolTip());
    z += feld("status", a->statusTip());
    z += feld("was", a->whatsThis());
    z += ja(a->isCheckable(), "checkable") + ja(a->isChecked(), "checked") + ja(!a->isEnabled(), "disabled") +
         ja(!a->isVisible(), "invisible");
    if (a->menu())
        z += QStringLiteral(" menu=%1").arg(a->menu()->objectName());
    return z;
}

// The action lines sit one step below the menu line, and a sub-menu (depth + 2) sits one step
// below its action.
inline void menue(const QMenu* m, int tiefe, QStringList& aus)
{
    const QString einzug(tiefe * 2, QLatin1Char(' '));
    aus << einzug + QStringLiteral("Menu %1").arg(m->objectName()) + feld("title", m->title()) +
               ja(!m->isEnabled(), "disabled");
    for (const QAction* a : m->actions()) {
        aus << einzug + QStringLiteral("  ") + aktionszeile(a);
        if (a->menu())
            menue(a->menu(), tiefe + 2, aus);
    }
}

// Declared ahead because kinder and widget call each other.
inline void widget(const QWidget* w, int tiefe, QStringList& aus);

inline void kinder(const QObject* o, int tiefe, QStringList& aus)
{
    const QString einzug(tiefe * 2, QLatin1Char(' '));
    for (const QObject* k : o->children()) {
        // Qt names its own internal children with the qt_ prefix; leaving them out keeps the text
        // to the program's controls.
        if (k->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (auto* kw = qobject_cast<const QWidget*>(k)) {
            // A menu is a window but belongs to the control that holds it, so it stays; other
            // windows are left out.
            if (kw->isWindow() && !qobject_cast<const QMenu*>(kw))
                continue; // a window of its own
            widget(kw, tiefe, aus);
        } else if (auto* s = qobject_cast<const QShortcut*>(k)) {
            aus << einzug + QStringLiteral("Shortcut %1 context=%2")
                                .arg(s->key().toString(QKeySequence::PortableText))
                                .arg(int(s->context()));
        }
    }
}

inline void widget(const QWidget* w, int tiefe, QStringList& aus)
{
    // A menu is written with its actions instead of as an ordinary widget line.
    if (auto* m = qobject_cast<const QMenu*>(w)) {
        menue(m, tiefe, aus);
        return;
    }
    // metaObject() gives the most derived class that has meta-object data, so such a subclass
    // shows its own name.
    QString z = QString(tiefe * 2, QLatin1Char(' ')) + QLatin1String(w->metaObject()->className()) +
                QLatin1Char(' ') + w->objectName();
    // Only the first matching branch adds class-specific fields, so a QPushButton gets the button
    // fields and never reaches the label or line-edit branches.
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        z += feld("text", b->text()) + ja(b->isCheckable(), "checkable") + ja(b->isChecked(), "checked");
        if (auto* p = qobject_cast<const QPushButton*>(w))
            z += ja(p->autoDefault(), "autodefault");
        if (auto* t = qobject_cast<const QToolButton*>(w))
            z += QStringLiteral(" style=%1").arg(int(t->toolButtonStyle())) + ja(!t->icon().isNull(), "icon");
    } else if (auto* l = qobject_cast<const QLabel*>(w)) {
        z += feld("text", l->text());
        if (l->buddy())
            z += QStringLiteral(" buddy=%1").arg(l->buddy()->objectName());
        z += QStringLiteral(" format=%1 frame=%2/%3 align=%4")
                 .arg(int(l->textFormat()))
                 .arg(int(l->frameShape()))
                 .arg(int(l->frameShadow()))
                 .arg(int(l->alignment()));
    } else if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        z += feld("text", e->text()) + feld("mask", e->inputMask()) + ja(e->isReadOnly(), "readonly") +
             ja(!e->hasFrame(), "noframe");
        // 32767 is QLineEdit's default limit, so only a changed limit appears.
        if (e->maxLength() != 32767)
            z += QStringLiteral(" max=%1").arg(e->maxLength());
    } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        z += feld("title", g->title()) + ja(g->autoFillBackground(), "fill");
    } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
        z += QStringLiteral(" items=%1").arg(c->count()) + ja(c->isEditable(), "editable") +
             feld("first", c->count() ? c->itemText(0) : QString()) + feld("edit", c->currentText());
    } else if (auto* s = qobject_cast<const QSlider*>(w)) {
        z += QStringLiteral(" range=%1..%2 ticks=%3/%4 value=%5")
                 .arg(s->minimum())
                 .arg(s->maximum())
                 .arg(s->tickInterval())
                 .arg(int(s->tickPosition()))
                 .arg(s->value());
    } else if (auto* lw = qobject_cast<const QListWidget*>(w)) {
        z += QStringLiteral(" items=%1").arg(lw->count());
    }
    z += feld("tip", w->toolTip()) + feld("status", w->statusTip()) + feld("style", w->styleSheet());
    z += ja(!w->isEnabled(), "disabled") + ja(w->isHidden(), "hidden");
    z += QStringLiteral(" focus=%1").arg(int(w->focusPolicy()));
    // The minimum width is shown only when the width is not fixed; the fixed size below already
    // covers a fixed one.
    if (w->minimumWidth() > 0 && w->minimumWidth() != w->maximumWidth())
        z += QStringLiteral(" minw=%1").arg(w->minimumWidth());
    if (w->minimumSize() == w->maximumSize())
        z += QStringLiteral(" fixed=%1x%2").arg(w->width()).arg(w->height());
    // The attribute is set only for a font given to this widget, so inherited fonts add nothing.
    if (w->testAttribute(Qt::WA_SetFont))
        z += QStringLiteral(" font=%1/%2/%3/%4")
                 .arg(w->font().family())
                 .arg(w->font().pointSize())
                 .arg(w->font().pixelSize())
                 .arg(w->font().bold() ? 1 : 0);
    if (w->testAttribute(Qt::WA_SetPalette))
        z += QStringLiteral(" palette");
    if (w->layoutDirection() == Qt::RightToLeft)
        z += QStringLiteral(" rtl");
    const QWidget* p = w->parentWidget();
    // A widget in its parent's layout is placed by layout position, which does not shift with
    // pixel sizes; "-" marks a parent layout that does not hold it.
    if (p && p->layout()) {
        const QString platz = platzIn(p->layout(), w);
        z += QStringLiteral(" at=") + (platz.isEmpty() ? QStringLiteral("-") : platz);
    } else if (qobject_cast<const QLabel*>(w)) {
        // A label's size follows its text in this platform's fonts.
        z += QStringLiteral(" pos=%1,%2").arg(w->x()).arg(w->y());
    } else {
        z += QStringLiteral(" geo=%1,%2,%3,%4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height());
    }
    aus << z;
    // Children follow their parent's line one level deeper, so the text is a depth-first walk in
    // child order.
    kinder(w, tiefe + 1, aus);
}

} // namespace baum

// The controls of `w` and all it holds.
inline QStringList fensterbaum(const QWidget* w)
{
    QStringList aus;
    baum::widget(w, 0, aus);
    return aus;
}

// Compares with the kept text in tests/data (written anew when
// PELAGOR_VORLAGEN_SCHREIBEN is set, for a deliberate change of the controls).
inline void vergleicheMitVorlage(const QStringList& zeilen, const QString& pfad)
{
    // The final newline makes the text end with an empty element when split, as the kept file
    // does, so both sides split alike.
    const QByteArray text = zeilen.join(QLatin1Char('\n')).toUtf8() + '\n';
    // In writing mode the kept file is replaced and nothing is compared, so the test passes with
    // the new text.
    if (qEnvironmentVariableIsSet("PELAGOR_VORLAGEN_SCHREIBEN")) {
        QFile f(pfad);
        // ASSERT_TRUE returns from this function on failure, so nothing is written to an unopened
        // file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << pfad.toStdString();
        f.write(text);
        return;
    }
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pfad.toStdString();
    const QStringList erwartet = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    const QStringList ist = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::max(erwartet.size(), ist.size()); ++i) {
        const QString e = i < erwartet.size() ? erwartet.at(i) : QStringLiteral("<none>");
        const QString a = i < ist.size() ? ist.at(i) : QStringLiteral("<none>");
        if (e != a) {
            ADD_FAILURE() << pfad.toStdString() << " line " << i + 1 << "\n  kept: " << e.toStdString()
                          << "\n  now:  " << a.toStdString();
            return;
        }
    }
}

} // namespace testutil
