#pragma once
// The mesh as an input file of the SAP IV structural analysis program, in its
// card layout: the nodes with their boundary codes and coordinates, the group
// names, and one element group each for trusses, beams, plane elements and
// plates or shells, every group with its own material and section tables. No
// loads are written. The file takes the solver input's name (".ZIV"), and its
// first number, 2, tells the analysis dialog it is no input of our module.
//
// Reactions, elastic supports and prescribed displacements become added
// nodes with boundary springs. They are worked out in a list beside the mesh
// and never enter it: their nodes are written with the others, their type is
// counted in line 2, and they write no element group. The file is written
// through a temporary name, so a refused export leaves the previous file.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/point3d.h"

namespace kelta {

class ModelStore;
struct Neighbours;

// An added node and the boundary spring that ties it to a mesh node.
struct Sap4Boundary {
    int Node = 0;      // the supported mesh node
    int AddedNode = 0; // its number in the file
    TPoint3D Position;
    int32_t MaterialWord = 0; // 1 when the entry's cell 4 is "Yes"
    std::array<float, 6> Springs{};
};

// Why an export was refused; empty when it was not.
struct Sap4Problems {
    int Message = 0;     // number of the catalogue's message, 0 none
    QStringList Monitor; // lines for the monitor
    QString Box;         // a message box of its own: a value that would lose digits
    bool Refused() const { return Message != 0 || !Monitor.isEmpty(); }
};

// Writes the text into sink in pieces of about a megabyte (the sink returns
// false to stop). Returns false when the export is refused; the problems say
// why. boundary, when given, receives the added nodes and springs.
using Sap4Sink = std::function<bool(const char* data, size_t size)>;
bool WriteSap4(const ModelStore& store, const Sap4Sink& sink, Sap4Problems& problems, int language,
               std::vector<Sap4Boundary>* boundary = nullptr, int* nodes = nullptr, int* elements = nullptr);

struct Sap4Result {
    bool Ok = false;
    QString Path;
    int Nodes = 0;    // written, with the added ones
    int Elements = 0; // the mesh's, with the added springs
    int Schemes = 0;
    std::vector<Sap4Boundary> Boundary;
};

// TForm2.EksportToSAP4: writes the file beside the model (path empty) or to
// path, reports in the status bar, the monitor and the messages; the mesh
// stays as it was. Never throws.
Sap4Result EksportToSAP4(ModelStore& store, Neighbours& nb, const QString& path = {});

} // namespace kelta
