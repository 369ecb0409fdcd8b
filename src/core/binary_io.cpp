/*
 * Carries floats as their 32-bit patterns through the integer routines, which fix the byte order.
 */
#include "core/binary_io.h"

#include <algorithm>
#include <cstring>

namespace kelta {

float LoadF32(const uint8_t* p) {
    const uint32_t bits = LoadU32(p);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void StoreF32(uint8_t* p, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    StoreU32(p, bits);
}

float LeReader::F32() {
    const uint32_t bits = U32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Take checks the length first, so a short buffer throws with dst untouched.
void LeReader::Bytes(void* dst, size_t n) {
    const uint8_t* p = Take(n);
    if (n) std::memcpy(dst, p, n);
}

// At least doubling keeps reallocations few: a full 4096-byte array asked for 4 more becomes 8192.
void LeWriter::Grow(size_t n) {
    const size_t wanted = std::max<size_t>(size_ + n, std::max<size_t>(4096, size_t(out_.size()) * 2));
    out_.resize(qsizetype(wanted));
}

void LeWriter::Bytes(const void* src, size_t n) {
    if (n) std::memcpy(Room(n), src, n);
}

// Bytes gained by resizing are uninitialised, so the zeros must be written out.
void LeWriter::Zeros(size_t n) {
    if (n) std::memset(Room(n), 0, n);
}

void LeWriter::F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
}

} // namespace kelta
