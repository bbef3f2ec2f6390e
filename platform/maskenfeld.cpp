/*
 * Keeps a map of which columns of the mask are input places and swaps between blanks and the
 * mask's empty mark in those places only. The map is built when the mask is set. setText turns
 * blanks into the empty mark before QLineEdit sees them, and text() turns the mark back into
 * blanks.
 */
#include "platform/maskenfeld.h"

#include <QFocusEvent>

namespace platform {

void Maskenfeld::setInputMask(const QString& maske)
{
    static const QString platz = QStringLiteral("AaNnXx90DdHhBb#");
    platz_.clear();
    leer_ = u' ';
    QString m = maske;
    const qsizetype k = m.lastIndexOf(u';');
    // The blank character counts only when ';' is second to last: "#00°00.000 >A;_" gives leer_
    // '_'.
    if (k >= 0 && k == m.size() - 2) {
        leer_ = m.at(k + 1);
        m = m.left(k);
    }
    for (qsizetype i = 0; i < m.size(); ++i) {
        const QChar c = m.at(i);
        // An escaped character is a fixed column; the escaped character itself is skipped.
        if (c == u'\\') {
            ++i;
            platz_.push_back(false);
        } else if (c == u'<' || c == u'>' || c == u'!') {
            // Case switches take no column, so platz_ lines up with the displayed text.
            continue;
        } else {
            platz_.push_back(platz.contains(c));
        }
    }
    QLineEdit::setInputMask(maske);
}

QString Maskenfeld::text() const
{
    if (inputMask().isEmpty())
        return QLineEdit::text();
    QString t = displayText();
    for (qsizetype i = 0; i < t.size() && i < qsizetype(platz_.size()); ++i)
        if (platz_[std::size_t(i)] && t.at(i) == leer_)
            t[i] = u' ';
    return t;
}

void Maskenfeld::setText(const QString& text)
{
    QString t = text;
    if (!inputMask().isEmpty())
        for (qsizetype i = 0; i < t.size() && i < qsizetype(platz_.size()); ++i)
            if (platz_[std::size_t(i)] && t.at(i) == u' ')
                t[i] = leer_;
    QLineEdit::setText(t);
}

void Maskenfeld::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    cursorAmAnfangBeiTastenfokus(*this, e->reason());
}

void cursorAmAnfangBeiTastenfokus(QLineEdit& feld, Qt::FocusReason grund)
{
    switch (grund) {
    case Qt::MouseFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        break;
    default:
        feld.setCursorPosition(0);
    }
}

} // namespace platform
