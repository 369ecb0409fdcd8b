// Response spectra of a long accelerogram against a plain Newmark loop of
// the same oscillators.
#include "solver_bench.h"

namespace solverbench {

// Response spectra of a 20,000-sample record at 2,000 periods: the module's
// exact recurrence (on the threads it takes, and on one), against Newmark's
// average acceleration on the same oscillators with the same step.
void SpectrumCase(bool small) {
    const int samples = small ? 2000 : 20000, periods = small ? 200 : 2000;
    std::vector<double> t(static_cast<size_t>(samples)), ag(t.size()), T(static_cast<size_t>(periods));
    for (size_t i = 0; i < t.size(); ++i) {
        t[i] = 0.005 * static_cast<double>(i);
        ag[i] = 3 * std::sin(8.2 * t[i]) + 2 * std::sin(23.1 * t[i] + 0.4) + std::sin(2.9 * t[i] + 1);
    }
    for (size_t k = 0; k < T.size(); ++k)
        T[k] = 0.01 + 0.002 * static_cast<double>(k);
    auto time = [](auto&& f) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    std::vector<modul::SpectrumRow> rows;
    const double threaded = time([&] { rows = modul::ResponseSpectrum(t, ag, T, 0.05); });
    const double single = time([&] { rows = modul::ResponseSpectrum(t, ag, T, 0.05, 1); });
    double sink = 0;
    const double newmark = time([&] {
        for (double period : T) {
            const double w = 2 * M_PI / period, z = 0.05, h = t[1] - t[0];
            const double keff = 4 / (h * h) + 4 * z * w / h + w * w;
            double u = 0, v = 0, a = -ag[0], top = 0;
            for (size_t i = 1; i < t.size(); ++i) {
                const double u1 =
                    (-ag[i] + 4 / (h * h) * u + 4 / h * v + a + 2 * z * w * (2 / h * u + v)) / keff;
                const double a1 = 4 / (h * h) * (u1 - u) - 4 / h * v - a;
                v += h / 2 * (a + a1);
                u = u1;
                a = a1;
                top = std::max(top, std::fabs(u));
            }
            sink += top;
        }
    });
    std::printf("spectrum.samples: %d\nspectrum.periods: %d\n", samples, periods);
    std::printf("spectrum.time: %.3f s\n", threaded);
    std::printf("spectrum.time_one_thread: %.3f s\n", single);
    std::printf("spectrum.newmark_one_thread: %.3f s\n", newmark);
    std::printf("spectrum.ratio_to_newmark: %.3f\n", single / newmark);
    if (sink < 0) std::printf("%f\n", sink);
}

// ---- The module program, on one process or through mpirun ----

} // namespace solverbench
