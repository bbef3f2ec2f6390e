#pragma once
// A line edit with an input mask whose texts keep their columns: a blank
// written into a place of the mask (the blank before a longitude below 100°,
// " 12°05.000 E") is kept as that place's empty mark instead of being
// refused, and the text read back holds a blank in every empty place, so
// column-based readers find each part where the mask puts it.
//
// text() and setText() hide QLineEdit's on purpose, and the "text" property
// (written by name from other units) goes through them as well.
#include <QLineEdit>
#include <vector>

namespace platform {

class Maskenfeld : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText USER true)
public:
    explicit Maskenfeld(QWidget* parent = nullptr) : QLineEdit(parent) {}
    // The mask as QLineEdit takes it ("#00°00.000 >A;_").
    void setInputMask(const QString& maske);
    // The text in the columns of the mask, a blank in every empty place.
    QString text() const;
    // Takes a text in the columns of the mask; blanks in places are empty places.
    void setText(const QString& text);

protected:
    void focusInEvent(QFocusEvent* e) override;

private:
    std::vector<bool> platz_; // one entry per column: a place (true) or a fixed character
    QChar leer_ = u' ';
};

// Reached by a key (Enter in the field before, Tab, its label's letter) or
// given the focus by the program, a masked field has its cursor at the start,
// where typed digits overwrite it from the first place; a click leaves the
// cursor where it clicked, a window activated again where it was.
void cursorAmAnfangBeiTastenfokus(QLineEdit& feld, Qt::FocusReason grund);

} // namespace platform
