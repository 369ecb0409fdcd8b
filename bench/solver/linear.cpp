// Linear statics, the lowest modes and Newmark's method by the module's
// library on the frames, the plate and the block, with CalculiX beside them.
#include "solver_bench.h"

namespace solverbench {

// The frames' bars for CalculiX: rectangles of the same area (bending and
// torsion differ), one CalculiX beam a bar.
ccxref::Options FrameForCalculix(const testziv::Model& model) {
    // CalculiX element and node numbers here count from 1 while the model's vectors count from 0,
    // hence each "- 1" below.
    ccxref::Options o;
    for (int e = 1; e <= static_cast<int>(model.elements.size()); ++e) {
        // 0.15 x 0.036 = 5.4e-3, the area A that GridFrame gives its bars; a change of A there has
        // to be repeated here.
        o.sections[e] = {ccxref::Section::Rect, 0.15, 0.036};
        const auto& n = model.elements[static_cast<size_t>(e - 1)].nodes;
        const auto& a = model.nodes[static_cast<size_t>(n[0] - 1)];
        const auto& b = model.nodes[static_cast<size_t>(n[1] - 1)];
        // The section's axis must not run along the bar. Grid bars lie along X, Y or Z: one whose
        // ends differ in z takes global X, the others take global Z.
        o.yAxis[e] =
            std::fabs(a.z - b.z) > 1e-9 ? std::array<double, 3>{1, 0, 0} : std::array<double, 3>{0, 0, 1};
    }
    o.subdivide = 1;
    o.printNodes = {1};
    return o;
}

// Writes the model and its parameters, runs the module in this process, prints the stage times
// and, for statics and modes with ccx set, repeats the model in CalculiX. tipOut and resultsOut
// may be null; they are filled only when the run returns code 0 and otherwise keep what the caller
// put there, so check for that before using them.
modul::RunTimes RunCase(const std::string& name, const testziv::Model& model, Run run, bool ccx,
                        const std::string& dir, std::array<double, 3>* tipOut, testwyn::Results* resultsOut) {
    const bool eigen = run == Run::Modes;
    const std::string in = dir + "/" + name + ".ZIV", out = dir + "/" + name + ".WYN";
    // The name is the same for every case, so each run overwrites the last one's parameters and
    // runs sharing a folder must follow one another.
    const std::string par = dir + "/AST1.TMP";
    // Kept for the CalculiX input further down, so both programs get the model from the same text.
    const std::string text = model.Text();
    Write(in, text);
    Write(par, Parameters(in, out, run));
    modul::RunTimes t;
    // A nonlinear run prints its log: the iterations of every step.
    const bool nonlinear =
        run == Run::Nonlinear || run == Run::NonlinearNewmark || run == Run::NonlinearEveryStep;
    const modul::RunOutcome r = modul::RunModule(par, &t, !nonlinear);
    std::printf("%s.code: %d\n", name.c_str(), r.code);
    if (r.code != 0) std::printf("%s.message: %s\n", name.c_str(), r.message.c_str());
    std::printf("%s.equations: %ld freedoms\n", name.c_str(), t.equations);
    std::printf("%s.read: %.3f s\n", name.c_str(), t.read);
    std::printf("%s.assemble: %.3f s\n", name.c_str(), t.assemble);
    std::printf("%s.order: %.3f s\n", name.c_str(), t.order);
    // The ordering's name is part of the key and the value is a constant 1, which keeps the "name:
    // value unit" form.
    std::printf("%s.ordering_%s: 1 chosen\n", name.c_str(), t.ordering.c_str());
    std::printf("%s.factorise: %.3f s\n", name.c_str(), t.factorize);
    std::printf("%s.factor_flops: %.2f Gflop\n", name.c_str(), t.flops / 1e9);
    std::printf("%s.solve: %.3f s\n", name.c_str(), t.solve);
    std::printf("%s.recover_and_write: %.3f s\n", name.c_str(), t.write);
    std::printf("%s.total: %.3f s\n", name.c_str(), t.total);
    std::printf("%s.read_cpu: %.3f s\n", name.c_str(), t.readCpu);
    std::printf("%s.compute_cpu: %.3f s\n", name.c_str(), t.computeCpu);
    std::printf("%s.recover_and_write_cpu: %.3f s\n", name.c_str(), t.writeCpu);
    std::printf("%s.total_cpu: %.3f s\n", name.c_str(), t.totalCpu);
    std::printf("%s.factor: %.1f MB\n", name.c_str(), t.factorBytes / 1048576.0);
    // The high-water mark of the whole process: it never falls, so a small case after a large one
    // still shows the large one's peak.
    std::printf("%s.peak_resident: %.1f MB\n", name.c_str(), PeakResidentMB());
    if (t.steps > 0) std::printf("%s.step: %.3f ms\n", name.c_str(), 1000 * t.solve / t.steps);
    // Iterations of 3, 4 and 5 print as "4.0 (3 4 5)"; the check for an empty list also keeps the
    // mean from dividing by zero.
    if (!t.stepIterations.empty()) {
        std::string each;
        long sum = 0;
        for (int k : t.stepIterations) {
            if (!each.empty()) each += ' ';
            each += std::to_string(k);
            sum += k;
        }
        std::printf("%s.iterations_per_step: %.1f (%s)\n", name.c_str(),
                    static_cast<double>(sum) / static_cast<double>(t.stepIterations.size()), each.c_str());
    }
    // Other runs skip this reading of the results file unless the caller asks for the tip, as the
    // file can be large.
    if (r.code == 0 && (run == Run::Nonlinear || name == "nonlinear_linear_anchor" || tipOut)) {
        std::ifstream f(out, std::ios::binary);
        const std::string results((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        const testwyn::Results w = testwyn::Read(results);
        const int tip = TipNode(model);
        std::printf("%s.tip: %.6g %.6g %.6g m\n", name.c_str(), w.Disp(0, tip, 0), w.Disp(0, tip, 1),
                    w.Disp(0, tip, 2));
        if (tipOut) *tipOut = {w.Disp(0, tip, 0), w.Disp(0, tip, 1), w.Disp(0, tip, 2)};
    }
    if (r.code == 0 && resultsOut) {
        std::ifstream f(out, std::ios::binary);
        *resultsOut =
            testwyn::Read(std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()));
    }
    // Goes only after both readings above, and also after a failed run, since removing a file that
    // does not exist is no error.
    std::filesystem::remove(out);
    if (!ccx || run == Run::Newmark || nonlinear) return t;
    ccxref::Options o;
    // Replaces all the options, so the frequencies and printed nodes must be set after it. The
    // first element decides for the whole model, which must have at least one.
    if (model.elements.front().type == 2) o = FrameForCalculix(model);
    o.frequencies = eigen ? 10 : 0;
    o.printNodes = {1};
    const ccxref::Printed p = ccxref::Run(dir, ccxref::Input(modul::ParseSolverInput(text), o), 2);
    std::printf("%s.calculix_total: %.3f s%s\n", name.c_str(), p.seconds, p.ok ? "" : " (failed)");
    // Above 1 the module took longer than CalculiX.
    if (p.ok && p.seconds > 0) std::printf("%s.ratio_to_calculix: %.3f\n", name.c_str(), t.total / p.seconds);
    return t;
}

// Newmark on the 2D frame: the step against the factorisation of the same
// run and against a static solve of the same model; with CalculiX, its
// direct integration over `increments` increments scaled to 1,000.
void NewmarkCase(const testziv::Model& frame, bool ccx, const std::string& dir) {
    const modul::RunTimes statics = RunCase("frame2d_statics_anchor", frame, Run::Statics, false, dir);
    const modul::RunTimes t = RunCase("frame2d_newmark", frame, Run::Newmark, false, dir);
    if (t.steps > 0) {
        const double step = t.solve / t.steps;
        // A solve of 5 s over 1,000 steps is 5 ms a step; against a factorisation of 0.5 s that
        // prints 0.0100. The floor of 1e-9 avoids dividing by a stage timed as zero.
        std::printf("frame2d_newmark.step_over_factorisation: %.4f\n", step / std::max(t.factorize, 1e-9));
        std::printf("frame2d_newmark.step_over_static_solve: %.4f\n", step / std::max(statics.solve, 1e-9));
    }
    if (!ccx) return;
    const int increments = 5;
    ccxref::Options o = FrameForCalculix(frame);
    // The step of 1e-3 s is the one Parameters sets for Run::Newmark; the two must stay equal for
    // the scaled comparison to hold.
    o.dynamic = {1e-3, increments * 1e-3, increments, {}};
    const ccxref::Printed p = ccxref::Run(dir, ccxref::Input(modul::ParseSolverInput(frame.Text()), o), 2);
    // With 5 increments the factor is 200: 4 s measured becomes 800 s for the 1,000 steps of the
    // module's run.
    const double scaled = p.seconds * 1000.0 / increments;
    std::printf("frame2d_newmark.calculix_%d_increments: %.3f s%s\n", increments, p.seconds,
                p.ok ? "" : " (failed)");
    std::printf("frame2d_newmark.calculix_scaled_to_1000: %.3f s\n", scaled);
    if (p.ok) std::printf("frame2d_newmark.ratio_to_calculix: %.4f\n", t.total / scaled);
}

} // namespace solverbench
