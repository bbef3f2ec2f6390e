#pragma once
// The search window: finds a named object in the OSM cache (the attribute
// texts of Osmattrs.osx) and, when nothing is found there, among the names
// and information texts of the chart cache, and moves the map to it. OK
// searches on after the last hit; "Zurück" steps back to the previous hit or
// to the view before the first one.
#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace editors {
// The normalised form of a search text (Windows-1252): "ae", "oe", "ue",
// "ee", "ie" lose their "e", letters lose case and accents, everything but
// letters, digits and blanks goes, one blank at each end is dropped.
QByteArray suchtextnorm(const QByteArray& s);
// The same for a Unicode text (the UTF-8 texts of the OSM cache and the
// typed text compared with them): letters lose their accents first, so a
// text written with accents and one without have the same form.
QByteArray suchtextnormUnicode(const QString& s);
} // namespace editors

class TSuchForm : public QDialog {
    Q_OBJECT
public:
    explicit TSuchForm(QWidget* parent = nullptr);

    QLabel* TextLabel = nullptr;
    QLineEdit* TextEdit = nullptr;
    QLabel* FindLabel = nullptr;
    QListWidget* ListBox = nullptr;
    QLabel* AnzahlLabel = nullptr;
    QLabel* AnzahlxLabel = nullptr;
    QCheckBox* OSMCheckBox = nullptr;
    QCheckBox* ENCCheckBox = nullptr;
    QPushButton* AbbrBitBtn = nullptr;
    QPushButton* BackBitBtn = nullptr;
    QPushButton* OKBitBtn = nullptr;
    // The back lines, one per step (never shown).
    QStringList BackListBox;

    int32_t SuchOsmSatz = 0;
    int32_t SuchEncZelle = 0;
    int32_t SuchEncSatz = 0;
    int32_t SuchEncZelleVorher = 0;
    int32_t SuchEncSatzVorher = 0;

    void suchreset();
    void OKBitBtnClick();
    void BackBitBtnClick();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Treffer;
    // The ENC search in one cell: the class code of the hit, 0 for none.
    int32_t suchzelle(const QByteArray& zelle, const QByteArray& term, Treffer& t);
    // Where the blocks of the OSM attribute file in `ordner` begin (see
    // osm::leseBlockanfaenge), kept while the cache stays as it is.
    const std::vector<bool>& blockanfaenge(const QString& ordner, int64_t saetze);
    std::vector<bool> Blockanfang;
    QString Blockstand;
};

extern TSuchForm* SuchForm;
