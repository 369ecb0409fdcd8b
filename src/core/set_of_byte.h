#pragma once
// SetofByte: a set of the numbers 0..255 in 32 bytes, bit n in byte n / 8 at
// bit n % 8. Objects and mesh records keep their groups and their attached
// register entries in such sets, and the model file stores the 32 bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>

namespace kelta {

class SetofByte {
public:
    constexpr SetofByte() = default;
    constexpr SetofByte(std::initializer_list<int> members) {
        for (int m : members) Include(m);
    }

    constexpr bool Contains(int n) const {
        return n >= 0 && n < 256 && (bytes_[n >> 3] >> (n & 7)) & 1;
    }
    constexpr void Include(int n) {
        if (n >= 0 && n < 256) bytes_[n >> 3] |= uint8_t(1u << (n & 7));
    }
    constexpr void Exclude(int n) {
        if (n >= 0 && n < 256) bytes_[n >> 3] &= uint8_t(~(1u << (n & 7)));
    }
    constexpr void Clear() { bytes_ = {}; }
    constexpr bool Empty() const {
        for (auto b : bytes_)
            if (b) return false;
        return true;
    }
    int Count() const {
        int c = 0;
        for (auto b : bytes_) c += __builtin_popcount(b);
        return c;
    }
    constexpr SetofByte operator+(const SetofByte& o) const {
        SetofByte r;
        for (int i = 0; i < 32; ++i) r.bytes_[i] = bytes_[i] | o.bytes_[i];
        return r;
    }
    // *this = *this + o, eight bytes at a time (the mesh's end-of-run pass
    // unites the groups of millions of element nodes).
    void Unite(const SetofByte& o) {
        for (size_t i = 0; i < 32; i += 8) {
            uint64_t a, b;
            std::memcpy(&a, bytes_.data() + i, 8);
            std::memcpy(&b, o.bytes_.data() + i, 8);
            a |= b;
            std::memcpy(bytes_.data() + i, &a, 8);
        }
    }
    constexpr SetofByte operator*(const SetofByte& o) const {
        SetofByte r;
        for (int i = 0; i < 32; ++i) r.bytes_[i] = bytes_[i] & o.bytes_[i];
        return r;
    }
    constexpr SetofByte operator-(const SetofByte& o) const {
        SetofByte r;
        for (int i = 0; i < 32; ++i) r.bytes_[i] = bytes_[i] & uint8_t(~o.bytes_[i]);
        return r;
    }
    constexpr bool operator==(const SetofByte& o) const {
        if (std::is_constant_evaluated()) return bytes_ == o.bytes_;
        // Eight bytes at a time: the mesh's passes compare millions of sets.
        uint64_t d = 0;
        for (size_t i = 0; i < 32; i += 8) {
            uint64_t a, b;
            std::memcpy(&a, bytes_.data() + i, 8);
            std::memcpy(&b, o.bytes_.data() + i, 8);
            d |= a ^ b;
        }
        return d == 0;
    }

    // The 32 bytes as the model and results files store them.
    const std::array<uint8_t, 32>& Bytes() const { return bytes_; }
    std::array<uint8_t, 32>& Bytes() { return bytes_; }

private:
    std::array<uint8_t, 32> bytes_{};
};

} // namespace kelta
