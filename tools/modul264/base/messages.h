#pragma once
// Outcome codes of a run, the refusal that carries one, and the log.
//
// The codes go to line 1 of "error.tmp" (the list is also in the README):
//   0  the results file was written
//   1  the parameter file is missing or damaged
//   2  the solver input cannot be opened or read
//   3  the solver input is damaged (a section cut short, a count, number,
//      node, type, material or group string out of range, not a number)
//   4  the analysis kind is not computed by this module
//   5  an element type, or an element order, is not computed by this module
//   6  the model cannot be computed as given (a zero-length bar, a section or
//      material value out of range, a kinematic scheme in statics, no scheme)
//   7  the stiffness matrix is singular or indefinite: a mechanism
//   8  the eigensolver did not converge
//   9  the results file cannot be written
//  10  out of memory
//  11  any other failure inside the module

#include <stdexcept>
#include <string>

namespace modul {

enum ResultCode {
    CodeOk = 0,
    CodeParameters = 1,
    CodeInputUnreadable = 2,
    CodeInputDamaged = 3,
    CodeAnalysisKind = 4,
    CodeElementType = 5,
    CodeModelData = 6,
    CodeMechanism = 7,
    CodeEigensolver = 8,
    CodeWriteFailed = 9,
    CodeOutOfMemory = 10,
    CodeInternal = 11,
};

// A refusal: its code and the message in both languages.
class ModuleError : public std::runtime_error {
  public:
    ModuleError(int code, std::string polish, std::string english)
        : std::runtime_error(english), code_(code), pl_(std::move(polish)), en_(std::move(english)) {}
    int Code() const { return code_; }
    const std::string& Text(int language) const { return language == 1 ? en_ : pl_; }

  private:
    int code_;
    std::string pl_;
    std::string en_;
};

// Texts of the six freedoms in the messages.
const char* DirectionName(int dof); // 0..5: "X", "Y", "Z", "fiX", "fiY", "fiZ"

// The run's log: whole lines on standard output, flushed at once so that
// the program's monitor shows them as they come.
class Log {
  public:
    explicit Log(int language = 0) : language_(language) {}
    void SetLanguage(int language) { language_ = language; }
    int Language() const { return language_; }
    void Line(const std::string& polish, const std::string& english) const;
    void Line(const std::string& both) const;
    // A log that writes nothing, for library callers such as tests.
    void Silence(bool on) { silent_ = on; }

  private:
    int language_;
    bool silent_ = false;
};

} // namespace modul
