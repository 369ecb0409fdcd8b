/*
 * Builds the state that the solvers working on one process share, and supplies the matrix product
 * that fits its storage. Assemble numbers the freedoms, lays out the sparse pattern, fills it with
 * element stiffness and then holds the unstiffened directions, each stage using the result of the
 * one before. SymmetricProduct multiplies by such a matrix without ever expanding it to both
 * triangles.
 */
#include "analyses/assembled_model.h"

#include "base/messages.h"
#include "elements/element_table.h"
#include "solvers/assembly_target.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace modul {

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

AssembledModel Assemble(const Model& m, Diagnostics& diag, const Log& log, StageTimes& times,
                        const std::vector<char>* freeNodes, const std::vector<char>* pathNodes) {
    const auto t0 = std::chrono::steady_clock::now();
    // The result keeps a reference to m, so the model must outlive it.
    AssembledModel a{m, ElementContext{m, &diag}, {}, {}, {}};
    a.map = NumberFreedoms(a.ctx, log);
    if (a.map.equations == 0)
        throw ModuleError(CodeMechanism, "Model nie ma swobodnych stopni swobody",
                          "The model has no free freedoms");
    a.k = Pattern(m, a.map);
    AssembleStiffness(*a.map.elements, a.map, a.k);
    a.unstiffened = EquationMatrix(a.map, a.k).Hold(m, log, freeNodes, pathNodes);
    times.assemble = Seconds(t0);
    times.equations = a.map.equations;
    log.Line("Liczba równań: " + std::to_string(a.map.equations) +
                 ", niezerowych wyrazów macierzy: " + std::to_string(a.k.nonZeros()),
             "Equations: " + std::to_string(a.map.equations) +
                 ", matrix entries: " + std::to_string(a.k.nonZeros()));
    return a;
}

// Each stored entry off the diagonal serves twice, once for its row and once for its mirror image.
// With columns (2) and (1, 3) and x = (1, 2), y becomes (2 + 2, 1 + 6) = (4, 7). An entry stored
// below the diagonal as well would count double, and y must not overlap x because it is cleared
// first.
void SymmetricProduct(const SparseMatrix& a, const double* x, double* y) {
    const Index n = a.cols();
    const Index* outer = a.outerIndexPtr();
    const Index* inner = a.innerIndexPtr();
    const double* v = a.valuePtr();
    std::fill(y, y + n, 0.0);
    for (Index j = 0; j < n; ++j) {
        double sum = 0;
        const double xj = x[j];
        const Index end = outer[j + 1];
        for (Index p = outer[j]; p < end; ++p) {
            const Index i = inner[p];
            sum += v[p] * x[i];
            if (i != j) y[i] += v[p] * xj;
        }
        y[j] += sum;
    }
}

} // namespace modul
