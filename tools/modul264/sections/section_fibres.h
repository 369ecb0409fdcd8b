#pragma once
// The fibres of a bar's cross-section, from the section definition text the
// program keeps for a section entry (its shape and dimensions): the shape
// broken into rectangles (and rings of sectors for circles and pipes), each
// divided into fibres, placed about the area's centroid. Coordinates are in
// the bar's local axes: y towards the orientation node (the section's
// width), z across it (the section's height), so that Jy = sum z² A is the
// moment of inertia about the direction axis.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace modul {

struct Fibre {
    double y = 0, z = 0, area = 0;
};

struct SectionFibres {
    std::vector<Fibre> fibre;
    double area = 0;
};

// What makes a definition's dimensions impossible, in Polish and English
// (both empty when the text is simply not a definition the module reads).
struct SectionFlaw {
    std::string pl, en;
};

// The fibres of a definition text; `lengthPerMm` turns the millimetres of
// rolled profiles into the model's length unit (0: unknown, and a profile
// has no fibres); `area`, when larger than the outline's, is the rolled
// profile's catalogue area: the difference is the root fillets of I and
// channel sections, added as four (two) lumps at the web-flange corners.
// Nothing for a text that is no definition or a shape not computed (a pair
// of channels), and for dimensions no section has, which `flaw` then names:
// the rules of the program's section window for its five shapes, and for
// the rolled profiles the rules of their families' outlines.
std::optional<SectionFibres> FibresOfDefinition(const std::string& text, double lengthPerMm, double area,
                                                SectionFlaw* flaw = nullptr);

// The one copy of these fibres that the sections hold: every bar of one
// section definition shares it while any of their sections is alive (a
// frame's thousands of bars of one shape held a copy each).
std::shared_ptr<const std::vector<Fibre>> SharedFibres(std::vector<Fibre> fibres);

// The plastic section modulus about y (sum |z| A about the axis that halves
// the area), for the checks of a section.
double PlasticModulusY(const SectionFibres& s);

} // namespace modul
