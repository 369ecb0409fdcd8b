#include "analysis/parallel_pieces.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/processor_status.h"

namespace kelta {

namespace {

constexpr int MostWorkers = 8;

// Starts up to count threads running body; fewer when the system has no
// more to give.
std::vector<std::thread> StartThreads(int count, const std::function<void()>& body) {
    std::vector<std::thread> threads;
    try {
        for (int k = 0; k < count; ++k) threads.emplace_back(body);
    } catch (const std::system_error&) {
        // The threads started do the work.
    }
    return threads;
}

} // namespace

int PieceWorkers(int64_t pieces, int workers) {
    const int wanted = workers > 0 ? workers : std::min(platform::IdleProcessors(), MostWorkers);
    return int(std::clamp<int64_t>(wanted, 1, std::max<int64_t>(pieces, 1)));
}

void ForEachPiece(int64_t pieces, const std::function<void(int64_t)>& work, int workers) {
    std::atomic<int64_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex m;
    std::exception_ptr failure;
    auto body = [&] {
        while (!stop.load(std::memory_order_relaxed)) {
            const int64_t p = next.fetch_add(1);
            if (p >= pieces) return;
            try {
                work(p);
            } catch (...) {
                std::lock_guard lock(m);
                if (!failure) failure = std::current_exception();
                stop = true;
            }
        }
    };
    std::vector<std::thread> threads = StartThreads(PieceWorkers(pieces, workers) - 1, body);
    body();
    for (std::thread& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
}

bool FormatPiecesInOrder(int64_t pieces, const std::function<void(int64_t, std::string&)>& format,
                         const std::function<bool(const std::string&)>& put, std::vector<std::string>& buffers,
                         int workers) {
    // Piece p is formatted into buffer p % window once piece p - window has
    // been handed on, so the buffers are reused and keep their size.
    // This thread mostly hands the texts on, so with more than one worker
    // every worker is a thread of its own.
    const int wanted = PieceWorkers(pieces, workers);
    const int helpers = wanted > 1 ? wanted : 0;
    const int64_t window = helpers > 0 ? 2 * int64_t(helpers) : 1;
    if (buffers.size() < size_t(window)) buffers.resize(size_t(window));
    std::vector<int64_t> ready(size_t(window), -1);
    std::mutex m;
    std::condition_variable changed;
    int64_t handedOn = 0;
    bool stop = false;
    std::exception_ptr failure;
    std::atomic<int64_t> next{0};
    // Formats piece p into its buffer and marks it ready; false after a
    // failure, which stops every thread.
    auto work = [&](int64_t p) {
        std::string& out = buffers[size_t(p % window)];
        out.clear();
        try {
            format(p, out);
        } catch (...) {
            {
                std::lock_guard lock(m);
                if (!failure) failure = std::current_exception();
                stop = true;
            }
            changed.notify_all();
            return false;
        }
        {
            std::lock_guard lock(m);
            ready[size_t(p % window)] = p;
        }
        changed.notify_all();
        return true;
    };
    auto body = [&] {
        for (;;) {
            const int64_t p = next.fetch_add(1);
            if (p >= pieces) return;
            {
                std::unique_lock lock(m);
                changed.wait(lock, [&] { return stop || p < handedOn + window; });
                if (stop) return;
            }
            if (!work(p)) return;
        }
    };
    std::vector<std::thread> threads = StartThreads(helpers, body);

    bool ok = true;
    for (int64_t p = 0; p < pieces && ok;) {
        const size_t slot = size_t(p % window);
        std::unique_lock lock(m);
        if (stop) break;
        if (ready[slot] != p) {
            // Not ready: with no other thread, format the next piece nobody
            // has taken (its buffer is free); otherwise wait for a change, as
            // this thread's writing keeps the others going.
            int64_t q = threads.empty() ? next.load() : pieces;
            while (q < pieces && q < handedOn + window && !next.compare_exchange_weak(q, q + 1)) {
            }
            if (q < pieces && q < handedOn + window) {
                lock.unlock();
                work(q);
            } else {
                changed.wait(lock);
            }
            continue;
        }
        lock.unlock();
        ok = put(buffers[slot]);
        lock.lock();
        handedOn = p + 1;
        if (!ok) stop = true;
        lock.unlock();
        changed.notify_all();
        ++p;
    }
    {
        std::lock_guard lock(m);
        stop = stop || !ok;
    }
    changed.notify_all();
    for (std::thread& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
    return ok;
}

} // namespace kelta
