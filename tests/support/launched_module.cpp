// The module program that the computation module's tests launch through
// mpirun: each of the two test programs names its own (the checked module,
// or for the program of the heaviest runs the unchecked one).
namespace testziv {
extern const char* const LaunchedModuleProgram;
const char* const LaunchedModuleProgram = KELTA_LAUNCHED_MODULE;
} // namespace testziv
