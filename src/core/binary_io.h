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
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | data_[pos_ + size_t(i)];
        pos_ += size_t(n);
        return v;
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

class LeWriter {
public:
    explicit LeWriter(QByteArray& out) : out_(out) {}

    void U8(uint8_t v) { out_.append(char(v)); }
    void I16(int16_t v) { Raw(uint16_t(v), 2); }
    void I32(int32_t v) { Raw(uint32_t(v), 4); }
    void U32(uint32_t v) { Raw(v, 4); }
    void F32(float v);
    void Bytes(const void* src, size_t n) { out_.append(static_cast<const char*>(src), qsizetype(n)); }
    void Zeros(size_t n) { out_.append(qsizetype(n), '\0'); }

private:
    void Raw(uint64_t v, int n) {
        char b[8];
        for (int i = 0; i < n; ++i) b[i] = char((v >> (8 * i)) & 0xFF);
        out_.append(b, n);
    }

    QByteArray& out_;
};

} // namespace kelta
