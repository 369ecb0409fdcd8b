// The assembly of the linear stiffness on one process, on the plate of
// --plate N shells (500 x 500 unless given, --small 160): the one global
// assembly (the pattern, then the element matrices on threads added by
// ranges of columns) against the same target and scatter on one thread,
// and against the row assembly the shares' statics make (on one process
// over every node). Each the median of three, as ratios to the one-thread assembly,
// with the load average.

#include "solvers/assembly.h"
#include "base/messages.h"
#include "base/threads.h"
#include "solver_bench.h"
#include "solvers/assembly_target.h"
#include "solvers/distributed_matrix.h"
#include "solvers/process_group.h"

#include <numeric>

namespace solverbench {

namespace {

double MedianSeconds(const std::function<void()>& f) {
    std::vector<double> t;
    for (int k = 0; k < 3; ++k) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(t.begin(), t.end());
    return t[1];
}

} // namespace

void AssemblyCase(int n) {
    const std::string name = "plate" + std::to_string(n);
    const modul::Model model = modul::ParseSolverInput(Plate(n).Text());
    modul::Diagnostics diag;
    const modul::ElementContext c{model, &diag};
    modul::Log quiet;
    quiet.Silence(true);
    const modul::FreedomMap map = modul::NumberFreedoms(c, quiet);
    std::printf("%s.freedoms: %d\n", name.c_str(), map.equations);
    std::printf("%s.load_average_before: %s\n", name.c_str(), LoadAverage().c_str());
    double check[3] = {0, 0, 0};

    // The scatter on one thread: each element's matrix, then its entries.
    const double one = MedianSeconds([&] {
        modul::SparseMatrix k = modul::Pattern(model, map);
        modul::EquationMatrix target(map, k);
        Eigen::MatrixXd ke;
        std::vector<int64_t> eq;
        for (int e = 1; e <= model.elementCount; ++e) {
            map.ElementObject(e).InitialStiffness(ke);
            target.Add(modul::FreedomsOf(map, e, eq), ke);
        }
        check[0] = Eigen::Map<const Eigen::VectorXd>(k.valuePtr(), k.nonZeros()).sum();
    });
    const double shared = MedianSeconds([&] {
        modul::SparseMatrix k = modul::Pattern(model, map);
        modul::AssembleStiffness(*map.elements, map, k);
        check[1] = Eigen::Map<const Eigen::VectorXd>(k.valuePtr(), k.nonZeros()).sum();
    });
    modul::StartProcessGroup(nullptr, nullptr);
    const modul::Adjacency adj = modul::NodeElements(model, map);
    const modul::Layout layout =
        modul::MakeLayout(model, map, adj, std::vector<int>(static_cast<size_t>(model.elementCount), 0));
    int threads = 1;
    const double rows = MedianSeconds([&] {
        modul::DistributedStiffness k;
        k.Assemble(c, map, layout, adj);
        threads = k.Figures().threads;
    });
    std::printf("%s.assembly_one_thread: %.3f s\n", name.c_str(), one);
    std::printf("%s.assembly_shared: %.3f s (%d threads)\n", name.c_str(), shared, modul::WorkThreads());
    std::printf("%s.assembly_rows: %.3f s (%d threads)\n", name.c_str(), rows, threads);
    std::printf("%s.assembly_shared_over_one_thread: %.3f\n", name.c_str(), shared / one);
    std::printf("%s.assembly_rows_over_one_thread: %.3f\n", name.c_str(), rows / one);
    std::printf("%s.assembly_same_sums: %s\n", name.c_str(), check[0] == check[1] ? "yes" : "no");
    std::printf("%s.load_average_after: %s\n", name.c_str(), LoadAverage().c_str());
}

} // namespace solverbench
