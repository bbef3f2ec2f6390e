#pragma once
#include <QDialog>
#include <QImage>
#include <QPoint>
#include <functional>

class QLabel;
class QGroupBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The ENC object information window: the picked chart objects of one pixel,
// their classes, position and attribute lines, and the mark on the map.
class TEcdisaForm : public QDialog {
    Q_OBJECT
public:
    explicit TEcdisaForm(QWidget* parent = nullptr);

    QGroupBox* TypGroupBox = nullptr;
    QLabel* TypxLabel = nullptr;
    QGroupBox* PositionGroupBox = nullptr;
    QLabel* BreitexLabel = nullptr;
    QLabel* LaengexLabel = nullptr;
    QLabel* UTMLabel = nullptr;
    QLabel* UTMxLabel = nullptr;
    QPushButton* TextButton = nullptr;
    QPushButton* BildButton = nullptr;
    QGroupBox* AttributeGroupBox = nullptr;
    QListWidget* InfoListBox = nullptr;
    QPlainTextEdit* TextMemo = nullptr;
    QListWidget* TempListBox = nullptr;
    QImage SaveImage;

    // Shows an error (a text file that cannot be read); a message box by default.
    std::function<void(const QString&)> meldung;

    QPoint EncMarke{-99, -99};
    QString EncTextDatei, EncBildDatei;

    void anzeige(int32_t index, int32_t& x, int32_t& y);
    void res();

    void TextButtonClick();
    void BildButtonClick();

protected:
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void platzieren(bool utm);
    bool utm_ = false;
};

extern TEcdisaForm* EcdisaForm;

// Shows the objects chained at the hit-grid entry index, marks the pixel and
// returns the last object's pixel in x, y.
void encanzeige(int32_t index, int32_t& x, int32_t& y);
// Puts back the map pixels under the mark, if one is shown.
void encres();

namespace enc {
// Reads up to four leading integers of comma-separated fields.
void leseZahlen(const QString& wert, int32_t zahl[4]);
}  // namespace enc
