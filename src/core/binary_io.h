#pragma once
// Little-endian field-by-field reading and writing of binary files. The reader
// checks every read against the bytes that remain and throws
// BinaryReadError instead of running past the end, so a damaged file can
// never make a caller read outside its buffer.

#include <QByteArray>
#include <cstdint>
#include <stdexcept>

namespace kelta {

class BinaryReadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Little-endian values at a place already known to hold them (a record whose
// whole size was taken from a LeReader).
inline uint32_t LoadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline int32_t LoadI32(const uint8_t* p) {
    return int32_t(LoadU32(p));
}
inline int16_t LoadI16(const uint8_t* p) {
    return int16_t(uint16_t(p[0] | p[1] << 8));
}
float LoadF32(const uint8_t* p);
inline void StoreU32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
inline void StoreI32(uint8_t* p, int32_t v) {
    StoreU32(p, uint32_t(v));
}
inline void StoreI16(uint8_t* p, int16_t v) {
    p[0] = uint8_t(uint16_t(v));
    p[1] = uint8_t(uint16_t(v) >> 8);
}
void StoreF32(uint8_t* p, float v);

class LeReader {
  public:
    explicit LeReader(const QByteArray& data)
        : data_(reinterpret_cast<const uint8_t*>(data.constData())), size_(size_t(data.size())) {}
    LeReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t Pos() const { return pos_; }
    size_t Size() const { return size_; }
    size_t Remaining() const { return size_ - pos_; }
    bool AtEnd() const { return pos_ >= size_; }

    uint8_t U8() {
        Need(1);
        return data_[pos_++];
    }
    int16_t I16() { return int16_t(uint16_t(Raw(2))); }
    int32_t I32() { return int32_t(uint32_t(Raw(4))); }
    uint32_t U32() { return uint32_t(Raw(4)); }
    float F32();
    // Copies n bytes into dst.
    void Bytes(void* dst, size_t n);
    // A view of the next n bytes, which the reader then passes over.
    const uint8_t* Take(size_t n) {
        Need(n);
        const uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }
    void Skip(size_t n) { Take(n); }

  private:
    void Need(size_t n) const {
        if (n > size_ - pos_) throw BinaryReadError("unexpected end of data");
    }
    uint64_t Raw(int n) {
        Need(size_t(n));
        uint64_t v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = (v << 8) | data_[pos_ + size_t(i)];
        pos_ += size_t(n);
        return v;
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Appends to a QByteArray. The array is grown in large steps and written
// through a pointer; it takes its final size when the writer goes away (or at
// Finish), so use the array only after that.
class LeWriter {
  public:
    explicit LeWriter(QByteArray& out) : out_(out), size_(size_t(out.size())) {}
    ~LeWriter() { Finish(); }
    LeWriter(const LeWriter&) = delete;
    LeWriter& operator=(const LeWriter&) = delete;

    void U8(uint8_t v) { *Room(1) = v; }
    void I16(int16_t v) { Raw(uint16_t(v), 2); }
    void I32(int32_t v) { Raw(uint32_t(v), 4); }
    void U32(uint32_t v) { Raw(v, 4); }
    void F32(float v);
    void Bytes(const void* src, size_t n);
    void Zeros(size_t n);
    // n bytes to fill in place, at once (for fixed-size records).
    uint8_t* Place(size_t n) { return Room(n); }
    // Makes room for n more bytes at once.
    void Reserve(size_t n) {
        if (size_ + n > size_t(out_.size())) out_.resize(qsizetype(size_ + n));
    }
    // Gives the array its final size.
    void Finish() { out_.resize(qsizetype(size_)); }

  private:
    uint8_t* Room(size_t n) {
        if (size_ + n > size_t(out_.size())) Grow(n);
        uint8_t* p = reinterpret_cast<uint8_t*>(out_.data()) + size_;
        size_ += n;
        return p;
    }
    void Grow(size_t n);
    void Raw(uint64_t v, int n) {
        uint8_t* p = Room(size_t(n));
        for (int i = 0; i < n; ++i)
            p[i] = uint8_t((v >> (8 * i)) & 0xFF);
    }

    QByteArray& out_;
    size_t size_;
};

} // namespace kelta
