#pragma once
// Controls of the main window's settings boxes: a radio group with an item
// index, and a masked edit that reads its fixed columns.
#include <QGroupBox>
#include <QLineEdit>
#include <QStringList>
#include <vector>

class QButtonGroup;

namespace app {

// A group box of radio buttons in `spalten` columns; item -1 = none chosen.
class RadioGruppe : public QGroupBox {
    Q_OBJECT
public:
    RadioGruppe(const QString& titel, const QStringList& items, int spalten, QWidget* parent);
    int itemIndex() const;
    void setItemIndex(int i);
    int anzahl() const;
    // The keyboard focus to the chosen item (the first when none is chosen).
    void fokus();
signals:
    void geklickt(int i);

private:
    QButtonGroup* gruppe_;
};

// A masked edit. `text()` of the platform control drops unfilled places;
// `maskentext()` keeps every place, unfilled ones as blanks, so that fixed
// columns can be read.
class MaskEdit : public QLineEdit {
    Q_OBJECT
public:
    MaskEdit(const QString& maske, const QString& text, QWidget* parent);
    QString maskentext() const;
    // Sets a text with blanks in unfilled places (" 40.0 m"), as maskentext
    // returns it; the cursor goes to the start, so that digits typed next
    // overwrite the text from its first place.
    void setzeText(const QString& text);
    // Characters von..bis (1-based, inclusive) of maskentext().
    QString spalten(int von, int bis) const;
signals:
    void eingabe(); // Enter pressed
private:
    std::vector<bool> platzhalter_; // per place: a place for input (not a literal)
protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
};

// A whole number as the settings boxes read it: leading blanks, an optional
// sign, digits; `ganz` tells whether the whole text was that. `gelesen` is the
// number read up to the first wrong character (0 when none).
bool leseGanzzahl(const QString& text, long long& gelesen, bool* ganz = nullptr);
// A decimal number with leading blanks, read whole; false when it does not.
bool leseZahlGanz(const QString& text, double& wert);

} // namespace app
