#pragma once
// Block reader for the fixed-record files of the chart cache. A file is read
// front to back in blocks of whole records into one buffer; a torn record at
// the end of the file is left out.
#include <QFile>
#include <QString>
#include <cstdint>

#include "platform/bytecursor.h"

namespace enc {

template <int Satzgroesse, int Block>
class Satzleser {
public:
    explicit Satzleser(const QString& pfad) : f_(pfad) { offen_ = f_.open(QIODevice::ReadOnly); }
    bool offen() const { return offen_; }
    // Pointer to the next whole record, nullptr at the end.
    const char* naechster()
    {
        if (pos_ >= anzahl_) {
            if (!offen_) return nullptr;
            const qint64 n = f_.read(buf_, qint64(Satzgroesse) * Block);
            if (n <= 0) return nullptr;
            anzahl_ = int(n / Satzgroesse);
            pos_ = 0;
            if (anzahl_ == 0) return nullptr; // only a torn record was left
        }
        ++nummer_;
        return buf_ + qint64(pos_++) * Satzgroesse;
    }
    // 1-based number of the record returned last.
    int32_t nummer() const { return nummer_; }

private:
    QFile f_;
    bool offen_ = false;
    char buf_[Satzgroesse * Block];
    int anzahl_ = 0, pos_ = 0;
    int32_t nummer_ = 0;
};

using Vektorleser = Satzleser<16, 512>;
using Punktleser = Satzleser<32, 256>;

} // namespace enc
