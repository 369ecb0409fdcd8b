// Work in numbered pieces on several threads: every piece done once, the
// texts handed on in order whatever order the threads finish in, a refused
// hand-over stopping the rest, and a failing piece reported without a hang.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "analysis/parallel_pieces.h"

namespace kelta {
namespace {

// Some pieces take longer, so later pieces finish first.
void Slow(int64_t p) {
    if (p % 3 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TEST(ParallelPieces, TextsHandedOnInOrderWithAnyNumberOfThreads) {
    for (int workers : {1, 2, 3, 8}) {
        for (int64_t pieces : {0, 1, 5, 37}) {
            SCOPED_TRACE(testing::Message() << workers << " workers, " << pieces << " pieces");
            std::vector<std::string> buffers;
            std::string all, expected;
            for (int64_t p = 0; p < pieces; ++p) expected += "piece " + std::to_string(p) + "\n";
            const bool ok = FormatPiecesInOrder(
                pieces,
                [](int64_t p, std::string& out) {
                    EXPECT_TRUE(out.empty());
                    Slow(p);
                    out += "piece " + std::to_string(p) + "\n";
                },
                [&](const std::string& text) {
                    all += text;
                    return true;
                },
                buffers, workers);
            EXPECT_TRUE(ok);
            EXPECT_EQ(all, expected);
            // The buffers are few and kept for the next call.
            EXPECT_LE(buffers.size(), size_t(2 * workers));
        }
    }
}

TEST(ParallelPieces, ARefusedHandOverStopsTheRest) {
    for (int workers : {1, 4}) {
        SCOPED_TRACE(workers);
        std::vector<std::string> buffers;
        std::vector<int64_t> handed;
        const bool ok = FormatPiecesInOrder(
            40, [](int64_t p, std::string& out) { out = std::to_string(p); },
            [&](const std::string& text) {
                handed.push_back(std::stoll(text));
                return handed.size() < 6;
            },
            buffers, workers);
        EXPECT_FALSE(ok);
        EXPECT_EQ(handed, (std::vector<int64_t>{0, 1, 2, 3, 4, 5}));
    }
}

TEST(ParallelPieces, AFailingPieceIsThrownOnceTheThreadsHaveEnded) {
    for (int workers : {1, 4}) {
        SCOPED_TRACE(workers);
        std::vector<std::string> buffers;
        std::atomic<int> handed{0};
        EXPECT_THROW(FormatPiecesInOrder(
                         100,
                         [](int64_t p, std::string& out) {
                             if (p == 7) throw std::runtime_error("piece 7");
                             out = "x";
                         },
                         [&](const std::string&) {
                             ++handed;
                             return true;
                         },
                         buffers, workers),
                     std::runtime_error);
        EXPECT_LE(handed.load(), 7);

        std::atomic<int> done{0};
        EXPECT_THROW(ForEachPiece(
                         100,
                         [&](int64_t p) {
                             if (p == 11) throw std::runtime_error("piece 11");
                             ++done;
                         },
                         workers),
                     std::runtime_error);
        EXPECT_LT(done.load(), 100);
    }
}

TEST(ParallelPieces, EveryPieceDoneOnce) {
    for (int workers : {1, 3, 8}) {
        SCOPED_TRACE(workers);
        std::vector<std::atomic<int>> times(500);
        ForEachPiece(
            500,
            [&](int64_t p) {
                Slow(p % 7);
                ++times[size_t(p)];
            },
            workers);
        for (size_t p = 0; p < times.size(); ++p) EXPECT_EQ(times[p].load(), 1) << p;
    }
    // The threads asked for: one per idle processor, never more than the pieces.
    EXPECT_EQ(PieceWorkers(3, 8), 3);
    EXPECT_EQ(PieceWorkers(0, 8), 1);
    EXPECT_GE(PieceWorkers(100), 1);
    EXPECT_LE(PieceWorkers(100), 8);
}

} // namespace
} // namespace kelta
