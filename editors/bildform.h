#pragma once
// The picture and text window: shows one object of the point layers (its
// picture, its text file, or its name and note) with position and time.
#include <QDialog>
#include <QImage>

class QLabel;
class QTextBrowser;

class TBildForm : public QDialog {
    Q_OBJECT
public:
    explicit TBildForm(QWidget* parent = nullptr);

    // Shows an object: caption, position and date-time ("--.--.---- --:--:--"
    // when datetime <= 1), then by the file: none -> name and note; a picture
    // (.JPG .JPEG .GIF .PNG .BMP) -> the picture; .TXT or .RTF -> its text;
    // any other existing file -> handed to the safe opener; a missing file ->
    // the window is hidden and a web address is handed to the safe opener,
    // anything else gives the message "Error".
    void zeichnetextbild(const QString& datei, const QString& name, const QString& notiz, const QString& titel,
                         double lat, double lon, double zeit);

    QLabel* PositionLabel = nullptr;
    QLabel* ZeitLabel = nullptr;
    QLabel* NameLabel = nullptr;
    QLabel* NotizLabel = nullptr;
    QLabel* BildLabel = nullptr;
    QTextBrowser* TextMemo = nullptr;
    QWidget* Fueller = nullptr; // takes the free space while neither picture nor text is shown
    QImage Bild; // the picture shown, at its own size

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void zeigeBild();
    void zeige(QWidget* inhalt); // the picture, the text or neither (nullptr)
};

extern TBildForm* BildForm;
