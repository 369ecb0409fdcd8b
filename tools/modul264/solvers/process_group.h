#pragma once
// The processes of a run. Started as the program starts it, the module is
// one process and MPI is not started at all, unless an iterative solver is
// chosen (PETSc needs it; MPI then runs as a singleton). Started by an MPI
// launcher ("mpirun -np N modul-264 AST1.TMP", on one machine or several),
// the N processes share the run: rank 0 reads the parameters and writes the
// results and the status file. In the linear statics each process reads its
// own share of the model and takes its part of the solve
// (distributed/distributed_model.h, where the other ranks wait for their
// orders); every other analysis runs on rank 0 alone.

#include "base/run_parameters.h"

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

// What rank 0 tells the others. SharedStatics: each process reads its
// share of the model named by the parameters that follow.
enum class Order : int { Stop = 0, SharedStatics = 1 };

// Rank 0: the order, with the run's parameters for the statics.
void SendOrder(Order order, const RunParameters* p = nullptr);
// Rank 0: the run's final code, which every rank exits with.
void SendFinalCode(int code);

// Rank 0, once a run: the order for the others (nothing without them); and
// at the end of the run the final code, after a Stop when no order went.
void ReleaseWorkers(Order order, const RunParameters* p = nullptr);
void FinishWorkers(int code);

// Ranks above 0: waits for rank 0's order (the parameters that come with
// it in `p`), and at the end for the final code.
Order ReceiveOrder(RunParameters& p);
int ReceiveFinalCode();

// Runs `step` on every rank; when it throws on any rank, every rank throws
// the refusal of the lowest such rank (so all stop together and rank 0 can
// report it).
void Together(const std::function<void()>& step);

} // namespace modul
