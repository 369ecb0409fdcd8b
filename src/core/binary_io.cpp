#include "core/binary_io.h"

#include <cstring>

namespace kelta {

float LeReader::F32() {
    const uint32_t bits = U32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void LeReader::Bytes(void* dst, size_t n) {
    const uint8_t* p = Take(n);
    if (n) std::memcpy(dst, p, n);
}

void LeWriter::F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
}

} // namespace kelta
