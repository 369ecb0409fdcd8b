// The portal frame's push-over (fibre beams, constant axial loads) against
// CalculiX's solid model of the same frame: the lateral force at every
// drift, in large and in small displacements, and the deviations.
#include "../calculix_portal.h"
#include "solver_bench.h"

namespace solverbench {

// The module's portal (P-Delta, large displacements, small displacements)
// and CalculiX's (C3D20R, NLGEOM and without) pushed to 0.2 m in 10 equal
// steps; per drift the forces and the module's deviation from CalculiX's
// run of the same kind. Skipped without ccx.
void PortalCase(const std::string& dir) {
    if (!ccxref::Available()) {
        std::printf("portal.calculix: ccx is not installed\n");
        return;
    }
    const int steps = 10;
    const double push = 0.2;
    auto module = [&](int kind, const char* name) {
        const portal::ModuleFrame f = portal::Module(kind, steps, push);
        testwyn::Results r;
        RunCase(name, f.m, Run::NonlinearEveryStep, false, dir, nullptr, &r);
        std::vector<double> h;
        for (size_t k = 0; k < r.displacements.size(); ++k)
            h.push_back(std::fabs(r.Value(static_cast<int>(k), f.pusher, 1, 0)));
        return h;
    };
    const std::vector<double> pdelta = module(4, "portal_pdelta"), large = module(2, "portal_large"),
                              small = module(0, "portal_small");
    std::vector<double> ref[2];
    for (const bool nlgeom : {true, false}) {
        const portal::CalculixFrame c = portal::Calculix(steps, push, nlgeom);
        const ccxref::Printed p = ccxref::Run(dir, c.input, 4);
        std::printf("portal.calculix_%s: %.1f s%s\n", nlgeom ? "nlgeom" : "small", p.seconds, p.ok ? "" : " (failed)");
        ref[nlgeom ? 0 : 1] = portal::LateralForces(p, c.pushNodes);
    }
    std::printf("portal.columns: drift m | CalculiX NLGEOM, module P-Delta, large displacements kN (deviation "
                "%%) | CalculiX small, module small kN (deviation %%)\n");
    for (int k = 0; k < steps; ++k) {
        const size_t i = static_cast<size_t>(k);
        if (i >= pdelta.size() || i >= large.size() || i >= small.size() || i >= ref[0].size() ||
            i >= ref[1].size())
            break;
        auto dev = [](double a, double b) { return 100 * (a / b - 1); };
        std::printf("portal.drift_%.3f: %.1f, %.1f, %.1f (%+.1f %%, %+.1f %%) | %.1f, %.1f (%+.1f %%)\n",
                    push * (k + 1) / steps, ref[0][i] / 1e3, pdelta[i] / 1e3, large[i] / 1e3,
                    dev(pdelta[i], ref[0][i]), dev(large[i], ref[0][i]), ref[1][i] / 1e3, small[i] / 1e3,
                    dev(small[i], ref[1][i]));
    }
}

} // namespace solverbench
