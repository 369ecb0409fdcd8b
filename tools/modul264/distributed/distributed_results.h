#pragma once
// The results file of the linear statics on several processes, written
// without the whole model anywhere. Each process formats the lines of the
// nodes and elements it owns (whatever their numbers in the file: a share
// need not be a range of them), with the line formatters of the single
// process's writer, on its threads and ahead of the blocks that take them
// (up to 256 MB of text a process); rank 0 gathers them in blocks of at
// most 65,536 node numbers or 8,192 element numbers, puts each block in
// file order and writes it. The file is the one a single process writes (results_writer.h)
// line for line. The head's counts come from what every process read (the
// counts, the type table, the groups, the schemes) and from sums over the
// processes (the equations, the elements of each type).

#include "distributed/distributed_input.h"
#include "io/results_writer.h"

#include <memory>
#include <string>
#include <vector>

namespace modul {

class SharedResultsWriter {
  public:
    // Every process, with its share and the freedoms numbered on it;
    // `equations` is the whole model's count. Rank 0 alone opens `path`
    // (under a temporary name, renamed by Finish).
    SharedResultsWriter(const std::string& path, const ProcessModel& share, const FreedomMap& map,
                        const RunParameters& p, long long equations);
    ~SharedResultsWriter();
    SharedResultsWriter(const SharedResultsWriter&) = delete;
    SharedResultsWriter& operator=(const SharedResultsWriter&) = delete;

    // The calls below are made by every process together; a refusal on any
    // is thrown on every one.
    // Refuses (code 9) results of `sets` sets the free disk space cannot hold.
    void CheckDiskSpace(long long sets) const;
    // The name rank 0 writes the results under until Finish; empty on the
    // other processes.
    std::string TemporaryPath() const;
    // The head: counts, run parameters, nodes, groups, element definitions
    // and one load block a scheme of the share.
    void Begin(const char* title, long long sets);
    // One set: `x` over the share's equations, the element results of the
    // elements this process owns computed from it.
    void Set(const double* x, const LoadCase& lc);
    // "%%%%", the check of the values (the first the program cannot hold,
    // over all processes) and the rename into place.
    void Finish();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace modul
