#pragma once
// Bounded reading and writing of little-endian binary data. Every length,
// count or offset taken from a file is checked against what is there: reading
// past the end never touches memory outside the buffer; it sets the cursor's
// failed flag and yields zeros.
#include <QByteArray>
#include <cstdint>
#include <cstring>

namespace platform {

class ByteCursor {
public:
    ByteCursor() = default;
    ByteCursor(const char* data, std::size_t size) : d_(reinterpret_cast<const uint8_t*>(data)), n_(size) {}
    explicit ByteCursor(const QByteArray& b) : ByteCursor(b.constData(), std::size_t(b.size())) {}

    std::size_t pos() const { return pos_; }
    std::size_t size() const { return n_; }
    std::size_t remaining() const { return pos_ <= n_ ? n_ - pos_ : 0; }
    bool atEnd() const { return pos_ >= n_; }
    bool failed() const { return failed_; }
    bool ok() const { return !failed_; }
    const char* data() const { return reinterpret_cast<const char*>(d_); }

    // Moves to an absolute offset; false (and failed) when beyond the end.
    bool seek(std::size_t p)
    {
        if (p > n_) { failed_ = true; pos_ = n_; return false; }
        pos_ = p;
        return true;
    }
    bool skip(std::size_t k) { return need(k) ? (pos_ += k, true) : false; }

    uint8_t u8() { return need(1) ? d_[pos_++] : 0; }
    int8_t i8() { return int8_t(u8()); }
    uint16_t u16() { uint16_t v = 0; take(&v, 2); return v; }
    int16_t i16() { return int16_t(u16()); }
    uint32_t u32() { uint32_t v = 0; take(&v, 4); return v; }
    int32_t i32() { return int32_t(u32()); }
    uint64_t u64() { uint64_t v = 0; take(&v, 8); return v; }
    int64_t i64() { return int64_t(u64()); }
    float f32() { uint32_t u = u32(); float f; std::memcpy(&f, &u, 4); return f; }
    double f64() { uint64_t u = u64(); double d; std::memcpy(&d, &u, 8); return d; }

    // k raw bytes; fewer (and failed) when the data end first.
    QByteArray bytes(std::size_t k)
    {
        if (!need(k)) return {};
        QByteArray b(reinterpret_cast<const char*>(d_ + pos_), qsizetype(k));
        pos_ += k;
        return b;
    }
    // A view of k bytes without copying; nullptr (and failed) when too short.
    const char* view(std::size_t k)
    {
        if (!need(k)) return nullptr;
        const char* p = reinterpret_cast<const char*>(d_ + pos_);
        pos_ += k;
        return p;
    }
    // Bytes up to (not including) the terminator, which is consumed; when the
    // terminator is missing, the rest of the data and failed.
    QByteArray until(char terminator)
    {
        std::size_t start = pos_;
        while (pos_ < n_ && d_[pos_] != uint8_t(terminator)) ++pos_;
        QByteArray b(reinterpret_cast<const char*>(d_ + start), qsizetype(pos_ - start));
        if (pos_ < n_) ++pos_; else failed_ = true;
        return b;
    }

private:
    bool need(std::size_t k)
    {
        if (failed_ || pos_ > n_ || k > n_ - pos_) { failed_ = true; return false; }
        return true;
    }
    void take(void* out, std::size_t k)
    {
        if (!need(k)) return;
        std::memcpy(out, d_ + pos_, k); // little-endian host (x86-64, arm64)
        pos_ += k;
    }
    const uint8_t* d_ = nullptr;
    std::size_t n_ = 0;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

// Little-endian writes into a fixed record buffer (no bounds from files here;
// the offsets are the record layouts' own constants).
inline void putI32(char* p, int32_t v) { std::memcpy(p, &v, 4); }
inline void putU32(char* p, uint32_t v) { std::memcpy(p, &v, 4); }
inline void putI16(char* p, int16_t v) { std::memcpy(p, &v, 2); }
inline void putU16(char* p, uint16_t v) { std::memcpy(p, &v, 2); }
inline void putF64(char* p, double v) { std::memcpy(p, &v, 8); }
inline void putF32(char* p, float v) { std::memcpy(p, &v, 4); }
inline int32_t getI32(const char* p) { int32_t v; std::memcpy(&v, p, 4); return v; }
inline uint32_t getU32(const char* p) { uint32_t v; std::memcpy(&v, p, 4); return v; }
inline int16_t getI16(const char* p) { int16_t v; std::memcpy(&v, p, 2); return v; }
inline uint16_t getU16(const char* p) { uint16_t v; std::memcpy(&v, p, 2); return v; }
inline double getF64(const char* p) { double v; std::memcpy(&v, p, 8); return v; }
inline float getF32(const char* p) { float v; std::memcpy(&v, p, 4); return v; }

// Length-prefixed 8-bit strings of fixed capacity inside records
// (Pascal string[capacity]: one length byte, then `capacity` bytes).
// Reading clamps a length byte larger than the capacity.
inline QByteArray getShortString(const char* p, int capacity)
{
    int len = static_cast<unsigned char>(p[0]);
    if (len > capacity) len = capacity;
    return QByteArray(p + 1, len);
}
// Writing cuts the text to the capacity; the unused bytes are zeroed.
inline void putShortString(char* p, int capacity, const QByteArray& s)
{
    int len = int(s.size() < capacity ? s.size() : capacity);
    p[0] = char(len);
    std::memcpy(p + 1, s.constData(), std::size_t(len));
    std::memset(p + 1 + len, 0, std::size_t(capacity - len));
}

} // namespace platform
