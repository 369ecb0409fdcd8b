#pragma once
// Copying and moving the selected objects: by a translation, a cylindrical
// transformation about the global Z axis or a rotation about a point, and
// the mirror copies. A copy carries the objects' element type, section and
// material, their register entries of the chosen register groups and their
// groups, puts the copies into a target group, and takes an existing object
// where a copy would fall on one. The move shifts the points of the objects
// in place.
//
// The objects that take part are the selected ones of the source group
// ("ALL": any) that pass the object-type filter. The copy reads its options
// from the options dialog's copy boxes (OptionsSettings).

#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "core/neighbours.h"
#include "core/point3d.h"

namespace kelta {

class ModelStore;

enum CopyTransformation : int { CopyXYZ = 0, CopyCylinder = 1, CopyRotation = 2, CopyMirrorZ = 3 };

struct CopyRequest {
    QString SourceGroup = QStringLiteral("ALL");
    QString TargetGroup = QStringLiteral("ALL");
    int Transformation = CopyXYZ; // 0..2; the Z mirror is asked for apart
    // dX dY dZ, dR dAlpha dZ or dfiX dfiY dfiZ (angles in degrees), as typed.
    std::array<QString, 3> Increments{QStringLiteral("0,0"), QStringLiteral("0,0"), QStringLiteral("0,0")};
    int Repetitions = 1;
    int RotationPoint = 0; // the object whose point the rotation turns about; 0 the origin
    int MirrorPoint = 1;   // the object whose point the mirrors use
    int Filter = 0;        // the model window's object-type filter (0 all, 1..4 a kind)
};

struct CopyOutcome {
    bool Done = false;                  // the operation ran to its end
    bool Changed = false;               // the model changed (a copy, a move or only a new group)
    std::array<bool, 3> BadIncrement{}; // increments that did not convert
    int Made = 0;                       // objects appended
};

// Point p after repetition k of a transformation with the increments inc
// (lengths in model units, angles in degrees); centre is the rotation point
// or the mirror point. A cylindrical step that would give a negative radius
// leaves X and Y (callers refuse such a copy before anything is made).
TPoint3D TransformPoint(const TPoint3D& p, int transformation, const std::array<double, 3>& inc, int k,
                        const TPoint3D& centre);

// The number of selected objects.
int SelectedObjectCount(const ModelStore& store);

using KopiujGrupyElUses = Uses<ModelFileControls, SchemeListControls, UndoControls, SolidViewServices,
                               MeshServices, MessagePresenter>;
// The copy proper (KopiujGrupyEl): mirrorZ makes one copy reflected about the
// mirror point's Z. A refusal (source group, rotation or mirror point, a
// negative radius, a full group table, an increment that does not convert,
// an increment or a copied point beyond the coordinate range ±1e18 that the
// model file keeps) shows its message and makes nothing (a target group
// named by the request stays made when only an increment did not convert). A part that does not map puts
// the model back as it was before the copy and shows message 9. A finished
// copy takes its undo snapshot.
CopyOutcome KopiujGrupyEl(ModelStore& store, KopiujGrupyElUses nb, const CopyRequest& request, bool mirrorZ);

using PrzesunUses = Uses<SchemeListControls, SolidViewServices, MessagePresenter>;
// The move proper (Przesun): the points of the objects that take part move
// n times by the increments themselves; those objects and their points join
// the target group unless it is "ALL". An increment or a moved point beyond
// the coordinate range ±1e18 is refused, with its message, before anything
// changes. No snapshot.
CopyOutcome Przesun(ModelStore& store, PrzesunUses nb, const CopyRequest& request);

// The whole copy command ("Kopiuj"): nothing selected gives its message;
using CopyCommandUses = Uses<ModelFileControls, ModelViewControls, SchemeListControls, UndoControls,
                             SolidViewServices, MeshServices, MessagePresenter>;
// then the copy, the mesh regenerated, the depth order rebuilt, a repaint.
CopyOutcome CopyCommand(ModelStore& store, CopyCommandUses nb, const CopyRequest& request);
// The Z mirror picture: one reflected copy; the mesh and the depth order
// follow only while the solid view is on.
CopyOutcome MirrorZCommand(ModelStore& store, CopyCommandUses nb, const CopyRequest& request);
// The X (axis 0) and Y (axis 1) mirror pictures: one copy turned by 180
// degrees about the axis through the mirror point.
CopyRequest MirrorRequest(const CopyRequest& request, int axis);

// The whole move command ("Przesuń"): the move with the undo history off,
// the merge of coincident objects and the cleaning (merge option), the
// straight lines' divisions recomputed (divisions option), one snapshot, the
// mesh regenerated and the depth order rebuilt.
using LineDivisionRule = std::function<int(ModelStore&, int)>;
using MoveCommandUses =
    Uses<ModelFileControls, ModelViewControls, SchemeListControls, LabelSwitches, StatusControls,
         UndoControls, RegisterWindowLink, MonitorLog, SolidViewServices, MeshServices, MessagePresenter>;
CopyOutcome MoveCommand(ModelStore& store, MoveCommandUses nb, const CopyRequest& request,
                        const LineDivisionRule& lineDivision);

} // namespace kelta
