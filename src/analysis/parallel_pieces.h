#pragma once
// Work split into numbered pieces and done on a few threads. The large text
// writers survey a mesh this way, and format their lines piece by piece,
// each piece into a buffer of its own, handing the buffers on in order while
// the next pieces are being formatted. The text is the same as one thread
// writes; only the time differs.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelta {

// Threads worth using for a number of pieces, this one included: one per
// idle processor, at most eight, never more than the pieces. workers above
// 0 asks for that many (still no more than the pieces).
int PieceWorkers(int64_t pieces, int workers = 0);

// Runs work(p) for p = 0 .. pieces - 1, on PieceWorkers(pieces, workers)
// threads with this one; returns when every piece is done. The pieces must
// not write the same data. An exception of a piece is thrown here once the
// other threads have ended.
void ForEachPiece(int64_t pieces, const std::function<void(int64_t)>& work, int workers = 0);

// Formats pieces 0 .. pieces - 1 with format(p, out) (out empty at the
// call) on several threads and hands each piece's text to put on this
// thread, in order of p. With several workers each is a thread of its own
// and this one only hands the texts on; with one, this thread formats them
// itself. At most a few pieces wait in memory, in buffers
// that the caller keeps for the next call. put returning false stops the
// work and the result is false. An exception of format is thrown here once
// the other threads have ended.
bool FormatPiecesInOrder(int64_t pieces, const std::function<void(int64_t, std::string&)>& format,
                         const std::function<bool(const std::string&)>& put, std::vector<std::string>& buffers,
                         int workers = 0);

} // namespace kelta
