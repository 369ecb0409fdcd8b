#pragma once
// The program keeps every result in single precision, and reads a value it
// cannot hold as "not a finite number". The module therefore refuses, before
// computing, input values whose size or whose products (stiffnesses such as
// E A, E J, E t) a single-precision number cannot hold (code 6, naming the
// node or element), and checks every value it writes as it writes it.

#include "base/model.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <string>

namespace modul {

// Coordinates stay within this bound, so that lengths and their squares fit
// the program's single precision.
constexpr double CoordinateLimit = 1e18;

// Throws ModuleError (code 6) for the first node, load or element whose
// values or stiffness products are out of single precision's range, then
// for the nonlinear entries and section shapes (below).
void CheckValueRanges(const Model& m);

// The same for the nonlinear entries (section 10, each cell, named by the
// entry and the cell) and the section shapes (section 11: the length unit,
// and the area and second moments of a bar's fibres and their products
// with E, named by the element and the section).
void CheckNonlinearValueRanges(const Model& m);

// The model's size: the largest extent of its nodes along an axis.
double ModelSize(const Model& m);

// Group names become lines of their own in the results, where a line that
// begins with "$" or "%%%%" would be read as a section mark: refused with
// code 6 naming the group.
void CheckGroupNames(const Model& m);

// True when the program can hold v: finite and within single precision.
inline bool SingleFinite(double v) {
    return std::fabs(v) <= FLT_MAX;
}

// The first value of the results that the program could not hold, found by
// writers on several threads: the one with the smallest place (the order
// in which the file holds them) is kept.
class BadValue {
  public:
    void Note(uint64_t place, double v, const std::string& pl, const std::string& en);
    bool Found() const { return found_; }
    // The place of the value kept, when one was noted.
    uint64_t Where() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return place_;
    }
    // Throws ModuleError (code 11) naming the value when one was noted.
    void ThrowIfFound() const;

  private:
    mutable std::mutex mutex_;
    bool found_ = false;
    uint64_t place_ = 0;
    double value_ = 0;
    std::string pl_, en_;
};

} // namespace modul
