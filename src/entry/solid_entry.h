#pragma once
// The solid window's logic: a tetrahedron on 4 points or 6 lines, or a
// hexahedron on 8 points or 12 lines. Its edges and faces are found or made
// in the order of the numbering tables below, the solid is made unless an
// equal one exists, renumbered so that its far corners lie on the
// non-negative side of the plane through its first three, and flipped when
// the screen shows it the other way round.
//
// Numbering: tetrahedron edges L1 p1-p2, L2 p2-p3, L3 p3-p1, L4 p1-p4,
// L5 p2-p4, L6 p3-p4; faces F1 p1 p2 p3 (L1 L2 L3), F2 p1 p2 p4 (L1 L5 L4),
// F3 p2 p3 p4 (L2 L6 L5), F4 p3 p1 p4 (L3 L4 L6). Hexahedron edges L1..L4
// the base ring p1..p4, L5..L8 the top ring p5..p8, L9..L12 p1-p5, p2-p6,
// p3-p7, p4-p8; faces F1 p1 p2 p3 p4 (L1 L2 L3 L4), F2 p5 p6 p7 p8 (L5 L6
// L7 L8), F3 p1 p2 p6 p5 (L1 L10 L5 L9), F4 p2 p3 p7 p6 (L2 L11 L6 L10),
// F5 p3 p4 p8 p7 (L3 L12 L7 L11), F6 p4 p1 p5 p8 (L4 L9 L8 L12).

#include <QString>
#include <array>
#include <vector>

#include "core/neighbours.h"
#include "entry/line_entry.h"

namespace kelta {

class ModelStore;

struct SolidTables {
    int Points, Edges, Faces;
    std::vector<std::array<int, 2>> Edge;  // the two points of each edge (1-based)
    std::vector<int> EdgeList;             // the edge's Shift list (1-based), 0 none
    std::vector<std::vector<int>> FacePoints, FaceLines;
};
const SolidTables& TetrahedronTables();
const SolidTables& HexahedronTables();

struct SolidRequest {
    bool OnLines = false;
    bool Hexahedron = true;
    std::array<int, 12> Fields{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::array<std::vector<int>, 12> Inner; // the edge lists
    QString Group;
    QString ElementType;
    LineShape EdgeShape; // how the edges spanned on points are divided
    int EditedSolid = 0;
};

enum class SolidOutcome { Made, Found, Refused, AskedForType };

struct SolidResult {
    SolidOutcome Outcome = SolidOutcome::Refused;
    int Solid = 0;
    int Group = 0;
    bool CloseWindow = false;
};

using SolidEntryUses = Uses<ModelFileControls, ModelViewControls, SchemeListControls, UndoControls,
                            RegisterWindowLink, SolidViewServices, MeshServices, MessagePresenter>;
// OKDodajBryly with BitBtn1Click around it: the type question when none is
// chosen (Yes leaves everything as it is), the checks and their messages,
// edges, faces and the solid; one undo step; a failed edge or ring leaves no
// trace. In the edit state only the solid's element type changes.
SolidResult AddSolid(ModelStore& store, SolidEntryUses nb, const SolidRequest& request);

// TworzMultiPowierzchnie: the surface with exactly these points and lines,
// or a new one (group {0}, no type), its centre by the surface rule.
int TworzMultiPowierzchnie(ModelStore& store, const std::vector<int>& points, const std::vector<int>& lines);

// The solid's question when no type is chosen, in the language.
QString SolidTypeQuestion(int language);

} // namespace kelta
