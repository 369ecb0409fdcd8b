// A calculator run on a disk that fills up. The file-size limit of the
// process is set, in turn, at sizes all through the run's writes (the new
// scheme's records, the rewritten file), so that every write of the run
// fails somewhere: each failed run must leave the results file byte for
// byte as it was and the store's tables unchanged, and the first run that
// fits appends the scheme whole.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <vector>

#include "calculator_fixture.h"

namespace kelta {
namespace {

using test::CalculatorFixture;

// The process may write no file beyond `bytes` while it stands; a write
// past the limit fails (the signal it raises is ignored).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit l = old_;
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
};

TEST(SchemeFileFailure, AWriteFailingAnywhereInTheRunLeavesTheFileByteForByte) {
    signal(SIGXFSZ, SIG_IGN);
    CalculatorFixture f;
    ASSERT_TRUE(f.Build(2, 2, {{1, "G"}, {4, "Q"}}));
    std::vector<float> nodes(size_t(f.NN()) * 6);
    for (size_t j = 0; j < nodes.size(); ++j)
        nodes[j] = float(j % 13) - 6.0f;
    ASSERT_TRUE(f.SetNodeValues(1, nodes));
    ASSERT_TRUE(f.Load());
    const QByteArray before = f.Bytes();
    const int64_t size = before.size();
    const int64_t set = f.File.Info().ElementSetBytes();
    const int sets = f.Store.Counters.ResultSetCount, nls = f.Store.Counters.NLS;
    const int32_t highest = f.Store.Header.SchemeCount;
    SuperpositionInput in;
    in.Ticked = {1, 1};
    in.Gamma = {"1,35", "1,50"};
    in.Psi = {"1,00", "0,7"};

    // Fine steps where the new records are written (a scratch file of one
    // set, or the end of the results file), coarse ones through the rewrite.
    std::vector<int64_t> limits;
    for (int64_t l = 0; l <= set + 300; l += 97)
        limits.push_back(l);
    for (int64_t l = size - 300; l <= size + set + 300; l += 97)
        limits.push_back(l);
    for (int64_t l = size + set + 300; l <= 2 * size; l += 4096)
        limits.push_back(l);
    int failed = 0;
    bool appended = false;
    for (int64_t limit : limits) {
        SCOPED_TRACE(limit);
        CalculatorRun run = f.Run();
        CalculatorOutcome o;
        {
            FileSizeLimit full{rlim_t(limit)};
            o = Superpose(run, in);
        }
        if (o.Done()) {
            appended = true;
            break;
        }
        ++failed;
        ASSERT_EQ(o.What, CalculatorOutcome::FileFailed);
        EXPECT_TRUE(o.Text(1).contains(f.Bit()));
        ASSERT_EQ(f.Bytes(), before);
        EXPECT_EQ(f.Store.Counters.ResultSetCount, sets);
        EXPECT_EQ(f.Store.Counters.NLS, nls);
        EXPECT_EQ(f.Store.Header.SchemeCount, highest);
        EXPECT_EQ(f.File.Info().SetNames.size(), size_t(sets));
        EXPECT_EQ(f.File.Size(), size);
    }
    EXPECT_GT(failed, 100);
    ASSERT_TRUE(appended);
    // The run that fitted: the file holds the new scheme, and no scratch
    // file is left beside it.
    LoadedResults r;
    ResultsProblem problem;
    ASSERT_TRUE(ReadBinaryResults(f.Bit(), r, problem)) << problem.En.toStdString();
    EXPECT_EQ(r.Info.Sets, sets + 1);
    EXPECT_EQ(QDir(f.Dir.path()).entryList(QDir::Files), (QStringList{"calc.BIT", "calc.WYN"}));
}

} // namespace
} // namespace kelta
