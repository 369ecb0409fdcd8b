#include "solvers/process_group.h"

#include "base/messages.h"
#include "base/signal_guard.h"

#include <petscsys.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <type_traits>

namespace modul {

namespace {

bool started = false;

// PETSc's errors become return codes (turned into refusals by the caller),
// not messages on the standard error.
void Start(int* argc, char*** argv) {
    if (started) return;
    // A process not started by a launcher runs MPI alone, without starting
    // Open MPI's daemon.
    if (!LaunchedByMpi()) setenv("OMPI_MCA_ess_singleton_isolated", "1", 0);
    // PETSc would read options from "petscrc" and ".petscrc" in the folder
    // it is started in (the results' folder, which others may write) and
    // from "~/.petscrc": such a file could send its log or its history over
    // any file the user may write. Options come only from PETSC_OPTIONS:
    // PETSc is handed no options file and a command line of its own, the
    // program's name and -skip_petscrc (the module's own argument, the
    // parameter file, is no option of PETSc's).
    // PETSc keeps the line for the whole run.
    static char unnamed[] = "modul", skip[] = "-skip_petscrc";
    static char* own[] = {unnamed, skip, nullptr};
    static int ownCount = 2;
    static char** ownArguments = own;
    if (argc && *argc > 0 && argv && (*argv)[0]) own[0] = (*argv)[0];
    PetscInitialize(&ownCount, &ownArguments, nullptr, nullptr);
    PetscPushErrorHandler(PetscReturnErrorHandler, nullptr);
    // PETSc's own signal handlers would end a process whose input shrinks
    // or whose time is up without a status: the module's take their place.
    HandleSignalsAgain();
    started = true;
    // Ended once, when the process exits.
    std::atexit([] {
        if (started) PetscFinalize();
        started = false;
    });
}

// Broadcasts bytes from rank 0 in pieces MPI's int counts can take.
void BroadcastBytes(std::string& bytes) {
    unsigned long long size = bytes.size();
    MPI_Bcast(&size, 1, MPI_UNSIGNED_LONG_LONG, 0, PETSC_COMM_WORLD);
    bytes.resize(size);
    constexpr size_t Piece = 1u << 30;
    for (size_t at = 0; at < size; at += Piece)
        MPI_Bcast(bytes.data() + at, static_cast<int>(std::min<size_t>(Piece, size - at)), MPI_CHAR, 0,
                  PETSC_COMM_WORLD);
}

// Waits for rank 0's broadcast of an int without spinning: rank 0 may
// compute alone for a long time meanwhile.
int PatientBroadcast(int value) {
    MPI_Request request;
    MPI_Ibcast(&value, 1, MPI_INT, 0, PETSC_COMM_WORLD, &request);
    for (int done = 0;;) {
        MPI_Test(&request, &done, MPI_STATUS_IGNORE);
        if (done) return value;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

class Writer {
  public:
    template <class T> void Put(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    void Put(const std::string& s) {
        Put(static_cast<unsigned long long>(s.size()));
        out.append(s);
    }
    std::string out;
};

class Reader {
  public:
    explicit Reader(const std::string& b) : bytes(b) {}
    template <class T> void Get(T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        Take(&v, sizeof v);
    }
    void Get(std::string& s) {
        unsigned long long n = 0;
        Get(n);
        s.resize(n);
        Take(s.data(), n);
    }

  private:
    void Take(void* to, size_t n) {
        if (n > bytes.size() - at)
            throw ModuleError(CodeInternal, "Uszkodzony przekaz między procesami",
                              "A damaged transfer between processes");
        if (n) std::memcpy(to, bytes.data() + at, n);
        at += n;
    }
    const std::string& bytes;
    size_t at = 0;
};

} // namespace

bool LaunchedByMpi() {
    for (const char* name : {"OMPI_COMM_WORLD_SIZE", "PMI_SIZE", "PMIX_RANK", "MPI_LOCALNRANKS"})
        if (std::getenv(name)) return true;
    return false;
}

void StartProcessGroup(int* argc, char*** argv) {
    Start(argc, argv);
}

bool ProcessGroupStarted() {
    return started;
}

int Rank() {
    if (!started) return 0;
    int r = 0;
    MPI_Comm_rank(PETSC_COMM_WORLD, &r);
    return r;
}

int Size() {
    if (!started) return 1;
    int s = 1;
    MPI_Comm_size(PETSC_COMM_WORLD, &s);
    return s;
}

void SendOrder(Order order, const RunParameters* p) {
    PatientBroadcast(static_cast<int>(order));
    if (order == Order::Stop) return;
    std::string params;
    Writer w;
    w.Put(p->inputPath), w.Put(p->outputPath), w.Put(p->i), w.Put(p->r);
    params = std::move(w.out);
    BroadcastBytes(params);
}

void SendFinalCode(int code) {
    PatientBroadcast(code);
}

namespace {
bool released = false;
bool Leading() {
    return started && Rank() == 0 && Size() > 1;
}
} // namespace

void ReleaseWorkers(Order order, const RunParameters* p) {
    if (!Leading() || released) return;
    SendOrder(order, p);
    released = true;
}

void FinishWorkers(int code) {
    if (!Leading()) return;
    if (!released) SendOrder(Order::Stop);
    released = true;
    SendFinalCode(code);
}

Order ReceiveOrder(RunParameters& p) {
    const Order order = static_cast<Order>(PatientBroadcast(0));
    if (order == Order::Stop) return order;
    std::string bytes;
    BroadcastBytes(bytes);
    Reader r(bytes);
    r.Get(p.inputPath), r.Get(p.outputPath), r.Get(p.i), r.Get(p.r);
    return order;
}

int ReceiveFinalCode() {
    return PatientBroadcast(0);
}

void Together(const std::function<void()>& step) {
    int code = 0;
    std::string pl, en;
    try {
        step();
    } catch (const ModuleError& e) {
        code = e.Code(), pl = e.Text(0), en = e.Text(1);
    } catch (const std::bad_alloc&) {
        code = CodeOutOfMemory, pl = "Brak pamięci", en = "Out of memory";
    } catch (const std::exception& e) {
        code = CodeInternal, pl = std::string("Błąd wewnętrzny: ") + e.what(),
        en = std::string("Internal failure: ") + e.what();
    }
    if (Size() == 1) {
        if (code) throw ModuleError(code, pl, en);
        return;
    }
    const int mine = code ? Rank() : Size();
    int first = 0;
    MPI_Allreduce(&mine, &first, 1, MPI_INT, MPI_MIN, PETSC_COMM_WORLD);
    if (first == Size()) return;
    std::string bytes;
    if (Rank() == first) {
        Writer w;
        w.Put(code), w.Put(pl), w.Put(en);
        bytes = std::move(w.out);
    }
    unsigned long long size = bytes.size();
    MPI_Bcast(&size, 1, MPI_UNSIGNED_LONG_LONG, first, PETSC_COMM_WORLD);
    bytes.resize(size);
    MPI_Bcast(bytes.data(), static_cast<int>(size), MPI_CHAR, first, PETSC_COMM_WORLD);
    Reader r(bytes);
    r.Get(code), r.Get(pl), r.Get(en);
    throw ModuleError(code, pl, en);
}

} // namespace modul
