#pragma once
// The notice window the importers show while they read a file: "Loading...",
// the kind of file, "...please wait".
#include <QDialog>

class QLabel;

class THinweisForm : public QDialog {
    Q_OBJECT
public:
    explicit THinweisForm(QWidget* parent = nullptr);

    QLabel* HinweisLabel = nullptr;
    QLabel* DateinamenLabel = nullptr;
    QLabel* WartenLabel = nullptr;
};

extern THinweisForm* HinweisForm;

namespace project {

// The notice window while an importer runs: shown with `text` under the
// wait cursor (window messages pass once, so it is drawn), a new text
// (the file being converted), hidden again.
void hinweisZeigen(const QString& text);
void hinweisText(const QString& text);
void hinweisVerbergen();

} // namespace project
