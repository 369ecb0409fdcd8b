#pragma once
// Model files laid out byte by byte from the file format's table, without the
// program's own writer, so the reader is checked against the format itself.

#include <QByteArray>
#include <cstdint>
#include <cstring>

namespace kelta::testing {

struct RawFile {
    QByteArray b;
    void u8(int v) { b.append(char(uint8_t(v))); }
    void i16(int16_t v) {
        u8(v & 0xFF);
        u8((uint16_t(v) >> 8) & 0xFF);
    }
    void i32(int32_t v) {
        for (int i = 0; i < 4; ++i)
            u8(int((uint32_t(v) >> (8 * i)) & 0xFF));
    }
    void f32(float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        i32(int32_t(u));
    }
    void zeros(int n) { b.append(QByteArray(n, '\0')); }
    // Length byte, the Windows-1250 bytes, zeros up to the slot.
    void shortString(const QByteArray& cp1250, int slot) {
        u8(int(cp1250.size()));
        b.append(cp1250);
        zeros(slot - int(cp1250.size()));
    }
};

struct GoldenOptions {
    int32_t version = -20;
    float mergePrecision = 0.01f;
    float symbolScale = 1.0f;
    bool annotations = true;
    bool description = true;
};

// Header, two register entries with Polish letters, a point, a line from it
// to the fourth object, a surface, a second point, the description "abc" and
// two annotations A (Item1 1) and B (Item1 -3), in this order.
inline QByteArray GoldenModelFile(const GoldenOptions& o = {}) {
    RawFile f;
    f.i32(o.version);
    f.i32(7); // spare counter
    f.i32(1); // scheme count
    f.i32(4); // N
    f.i32(2); // register count
    f.i32(1); // group count
    f.i32(0); // language: Polish
    f.i32(2); // MN
    f.i32(1); // cm
    f.i32(0); // ms
    f.i32(1); // 3D
    f.i32(0);
    f.i32(0);
    f.f32(-1);
    f.f32(-2);
    f.f32(-3); // extent min
    f.f32(10);
    f.f32(20);
    f.f32(30);   // extent max
    f.f32(2.5f); // fitted scale
    f.f32(o.mergePrecision);
    f.f32(0.5f);   // max element size
    f.f32(1000.f); // eye z
    f.f32(o.symbolScale);
    f.zeros(12);
    // Register entry 1: material "Żelbet" (Ż = 0xAF), slot "ALL".
    f.u8(1);
    f.u8(1);
    f.u8(0);
    f.shortString(QByteArray("\xAF"
                             "elbet"),
                  80);
    f.shortString(QByteArray("3,0E7"), 80);
    for (int c = 2; c < 11; ++c)
        f.shortString({}, 80);
    f.shortString(QByteArray("ALL"), 20);
    // Register entry 2: scheme name "Ciężar" (ę 0xEA, ż 0xBF), scheme 1,
    // category "Stałe" (ł 0xB3); its slot names group 1 "Słupy".
    f.u8(3);
    f.u8(9);
    f.u8(0);
    f.shortString(QByteArray("Ci\xEA\xBF"
                             "ar"),
                  80);
    f.shortString(QByteArray("1"), 80);
    f.shortString(QByteArray("Sta\xB3"
                             "e"),
                  80);
    for (int c = 3; c < 11; ++c)
        f.shortString({}, 80);
    f.shortString(QByteArray("S\xB3upy"), 20);
    for (int e = 3; e <= 256; ++e) {
        f.zeros(3);
        for (int c = 0; c < 11; ++c)
            f.shortString({}, 80);
        f.shortString({}, 20);
    }
    // Objects: kind, list-1 entries, list-2 entries, point, element type.
    struct Obj {
        int kind;
        std::initializer_list<int> l1, l2;
        float x, y, z;
        int type;
        int16_t divisions;
    };
    const Obj objs[4] = {{1, {}, {}, 1, 2, 3, 0, 0},
                         {2, {1, 4}, {}, 0.5f, 1, 1.5f, 2, 4},
                         {3, {1, 1, 1}, {2}, 3, 3, 0, 6, 0},
                         {1, {}, {}, 0, 0, 0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        const Obj& ob = objs[i];
        auto list = [&](std::initializer_list<int> l) {
            int k = 0;
            for (int v : l)
                f.i32(v), ++k;
            for (; k < 25; ++k)
                f.i32(0);
        };
        list(ob.l1);
        list(ob.l2);
        list({});
        list({});
        f.f32(ob.x);
        f.f32(ob.y);
        f.f32(ob.z);
        f.u8(0x03);
        f.zeros(31); // groups 0 and 1
        f.u8(i < 3 ? 0x01 << i : 0);
        f.zeros(31); // register entry i + 1 (none for the last point)
        f.u8(ob.kind);
        f.u8(int(ob.l1.size()));
        f.u8(int(ob.l2.size()));
        f.u8(0);
        f.u8(0);
        f.u8(ob.type);
        f.i32(100 + i); // spare word
        f.i32(10 * i);  // element count
        f.i16(ob.divisions);
        f.u8(i == 1 ? 1 : 0); // section entry
        f.u8(1);              // material entry
        f.u8(0);              // selected
    }
    if (o.description) {
        f.i32(8);
        for (char c : {'a', 'b', 'c'})
            f.u8(c), f.u8(0);
        f.u8(0);
        f.u8(0);
    } else {
        f.i32(0);
    }
    if (o.annotations) {
        auto annotation = [&](int item1, int item2, const QByteArray& text, int kind, int colour) {
            f.i32(item1);
            f.i32(item2);
            f.i32(40);
            f.i32(50); // text position
            for (int k = 0; k < 12; ++k)
                f.f32(float(k) * 0.5f); // A, B, C, D
            f.u8(0);
            f.u8(1); // placing flag, model-view flag
            f.shortString(text, 80);
            f.u8(kind);
            f.zeros(4); // link
            f.u8(3);    // bold italic
            f.i32(colour);
            f.i32(-13); // font height
            f.u8(238);  // charset
        };
        annotation(1, 2, QByteArray(" Lx = 2,5"), 2, 0x0000FF);
        annotation(-3, 5, QByteArray("$1 = 12,5 MPa"), 5, 0x00FF00);
    }
    return f.b;
}

} // namespace kelta::testing
