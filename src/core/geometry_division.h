#pragma once
// Line objects as point sequences: straight lines, arcs (start, end, centre)
// and multilines (chains of lines); the automatic division count of a line;
// the representative points of lines, surfaces and solids and the drawn
// centres of mesh elements.
//
// Point sequences are TPoint3R lists numbered from 1 with a separate count
// (dlug) of valid points. Computing points for drawing never changes an
// object: a line that yields no points is left for the cleaning or the user.

#include "core/neighbours.h"
#include "core/point3d.h"

namespace kelta {

class ModelStore;

// n + 1 points of the arc we[1] (start A), we[2] (end B), we[3] (centre C),
// the short way round, into wy[1..n+1]. Every point widens the extent box.
// When Point2 > 0 and that point object (the arc's end) lies farther than the
// merge precision from the last point, it is moved there. Three points on one
// line (a half circle, a centre on the chord) or a chord longer than the
// diameter define no arc: the points then run straight from A to B.
void Punkty_na_okregu(ModelStore& store, const TPoint3R& we, TPoint3R& wy, int n, int Point2 = 0);

// Automatic division count of the simple line Num from the maximum element
// size, stored in the line and returned; 0 (and no change) unless the model
// is loaded and shown, the size is positive and Num is a simple line.
int LineDivision(ModelStore& store, int Num);

// Points of line object Num for drawing and picking (dlug 0 when there are
// none). Bez_Luku gives an arc as its start, centre and end.
void Punkty_Wielolinia(ModelStore& store, int Num, int& dlug, bool Bez_Luku, TPoint3R& Pnts2);

// Division points of line object Num for meshing and loads. dlug 0 on entry
// asks for the line's division count + 1 points, any other value for dlug + 1.
// With meshButtonDown, mesh nodes on a straight line are inserted at their
// places so that new bars connect to them; with moveArcEnd, an arc's end
// point object is moved onto its circle.
void Punkty_Wielolinia_podzial(ModelStore& store, int Num, int& dlug, TPoint3R& Pnts2,
                               bool meshButtonDown = false, bool moveArcEnd = false);

// The point at half the length of the line's polyline; (0, 0, 0) when the
// line has no points (the line is left as it is).
TPoint3D SrodekMultiLinii(ModelStore& store, int Num);

// Centre of a surface from the positions of its sides, and of a solid from
// its faces (six) or corner points (four); other counts give the object's
// current position. The entry windows' services call these by default.
TPoint3D SurfaceCentre(const ModelStore& store, int Num);
TPoint3D SolidCentre(const ModelStore& store, int Num);

// While the model is shown: the position of every line, surface and solid
// becomes its centre; then the depth order is rebuilt when asked for.
void SrodkiObjektow(ModelStore& store, Uses<SolidViewServices> nb);
// Asks the processor for the records of the points line j is drawn through
// (nothing for another kind or a number out of range): a pass over a large
// model's lines calls it a few lines ahead, as their point records are
// mostly not in the cache.
void PrefetchLinePoints(const ModelStore& store, int j);

// While the mesh is shown: the drawn centre of every visible element becomes
// its centre displaced by the deformation scale times the mean displacement
// of its corners (the element's own copies with elementDisplacements, else
// the nodes' shown results); then the depth order is rebuilt when asked for.
void SrodkiElementow(ModelStore& store, Uses<SolidViewServices> nb, bool elementDisplacements);

} // namespace kelta
