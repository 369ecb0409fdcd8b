#pragma once
// The processes of a run. Started as the program starts it, the module is
// one process and MPI is not started at all, unless an iterative solver is
// chosen (PETSc needs it; MPI then runs as a singleton). Started by an MPI
// launcher ("mpirun -np N modul-264 AST1.TMP", on one machine or several),
// the N processes share the run: rank 0 reads the parameters and writes the
// results and the status file. In the linear statics with an iterative
// solver each process reads its own share of the model (distributed_model.h);
// with the direct solver the others receive the whole model from rank 0 and
// take their part of the solve; every other analysis runs on rank 0 alone.

#include "io/run_parameters.h"
#include "model.h"

#include <functional>
#include <string>

namespace modul {

// Whether an MPI launcher started this process.
bool LaunchedByMpi();

// Starts MPI and PETSc once (idempotent); they end when the process exits.
void StartProcessGroup(int* argc, char*** argv);
bool ProcessGroupStarted();
int Rank(); // 0 without a process group
int Size(); // 1 without a process group

// What rank 0 tells the others.
// Statics: the model follows; SharedStatics: each process reads its share.
enum class Order : int { Stop = 0, Statics = 1, SharedStatics = 2 };

// Rank 0: the order, with the run's parameters and model for the statics.
void SendOrder(Order order, const RunParameters* p = nullptr, const Model* m = nullptr);
// Rank 0: the run's final code, which every rank exits with.
void SendFinalCode(int code);

// Rank 0, once a run: the order for the others (nothing without them); and
// at the end of the run the final code, after a Stop when no order went.
void ReleaseWorkers(Order order, const RunParameters* p = nullptr, const Model* m = nullptr);
void FinishWorkers(int code);

// Ranks above 0: waits for rank 0's order, takes part in the statics, and
// returns the final code.
int RunWorker();

// Runs `step` on every rank; when it throws on any rank, every rank throws
// the refusal of the lowest such rank (so all stop together and rank 0 can
// report it).
void Together(const std::function<void()>& step);

// Serialises a model for the other ranks, and back.
std::string PackModel(const Model& m);
Model UnpackModel(const std::string& bytes);

} // namespace modul
