#pragma once
// The parameter file "AST1.TMP": line 1 the solver input path, line 2 the
// results path, then the 16 integers i1..i16 and the 7 reals r1..r7 of the
// run as blank-separated tokens. The slots are read through the named
// accessors below; several reals mean different things by the kind.

#include <array>
#include <string>

namespace modul {

struct RunParameters {
    std::string inputPath;
    std::string outputPath;
    std::array<long long, 17> i{}; // i[1]..i[16], each within its range once read
    std::array<double, 8> r{};     // r[1]..r[7]

    // i1: 0 statics, 1 dynamics and the eigenproblem, 2 spectral analysis.
    int Kind() const { return static_cast<int>(i[1]); }
    // i2: 0 none (statics, the eigenproblem); 1 central differences,
    // 2 Newmark, 5 modal superposition (linear dynamics); 4 Newmark of
    // nonlinear dynamics; 1 in nonlinear statics.
    int Method() const { return static_cast<int>(i[2]); }
    int Steps() const { return static_cast<int>(i[3]); }         // i3
    int PrintInterval() const { return static_cast<int>(i[4]); } // i4, 0: the last step only
    int SolverIterations() const { return static_cast<int>(i[5]); }
    // i7: 0 Cholesky, 1 block, 3 conjugate gradients, 4 minimal residuals.
    int Solver() const { return static_cast<int>(i[7]); }
    int EigenIterationLimit() const { return static_cast<int>(i[8]); }  // i8
    int EigenVectors() const { return static_cast<int>(i[9]); }         // i9
    int StiffnessMatrix() const { return static_cast<int>(i[10]); }     // i10, 0 in linear runs
    bool ConsistentMass() const { return i[11] == 1; }                  // i11
    int NonlinearIterations() const { return static_cast<int>(i[13]); } // i13, 0 in linear runs
    int Language() const { return i[16] == 1 ? 1 : 0; }

    // Dynamics.
    double TimeStep() const { return r[1]; }
    double StartTime() const { return r[2]; }
    double MassDamping() const { return r[3]; }      // Rayleigh, not modal
    double StiffnessDamping() const { return r[4]; } // Rayleigh, not modal
    double DampingDecrement() const { return r[4]; } // modal: logarithmic decrement
    double SolverNorm() const { return r[5]; }
    double Precision() const { return r[7]; } // eigenproblem and modal dynamics
    // Spectral analysis, in seconds and as a fraction of critical damping.
    double PeriodFrom() const { return r[1]; }
    double PeriodTo() const { return r[2]; }
    double PeriodStep() const { return r[3]; }
    double SpectralDamping() const { return r[4]; }
};

// Reads the parameter file whole; throws ModuleError (code 1) naming what is
// wrong: a file that is not a regular one, too large, a missing path, an
// integer outside its range or a real that is not a finite single-precision
// number.
RunParameters ReadRunParameters(const std::string& path);
// Parses the file's text (for tests and for the reader above).
RunParameters ParseRunParameters(const std::string& text);

} // namespace modul
