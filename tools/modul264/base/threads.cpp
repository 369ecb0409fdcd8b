#include "base/threads.h"

#include "base/messages.h"
#include "platform/processor_set.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace modul {

int UsableProcessors() {
    return kelta::platform::UsableProcessors();
}

int WorkThreads(int most) {
    return std::clamp(UsableProcessors(), 1, std::max(1, most));
}

void RunOnThreads(int count, const std::function<void(int)>& work) {
    if (count <= 1) {
        work(0);
        return;
    }
    std::mutex m;
    std::condition_variable opened;
    int gate = 0; // 0 closed, 1 work, -1 no work
    std::vector<std::exception_ptr> failed(static_cast<size_t>(count));
    auto body = [&](int t) {
        {
            std::unique_lock lock(m);
            opened.wait(lock, [&] { return gate != 0; });
            if (gate < 0) return;
        }
        try {
            work(t);
        } catch (...) {
            failed[static_cast<size_t>(t)] = std::current_exception();
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(static_cast<size_t>(count - 1));
    int started = 1;
    std::string reason;
    try {
        for (; started < count; ++started)
            pool.emplace_back(body, started);
    } catch (const std::system_error& e) {
        reason = std::strerror(e.code().value());
    } catch (const std::bad_alloc&) {
        reason = std::strerror(ENOMEM);
    }
    {
        std::lock_guard lock(m);
        gate = reason.empty() ? 1 : -1;
    }
    opened.notify_all();
    if (reason.empty()) body(0);
    for (std::thread& th : pool)
        th.join();
    if (!reason.empty()) {
        const std::string of = std::to_string(started + 1) + " z " + std::to_string(count),
                          ofEn = std::to_string(started + 1) + " of " + std::to_string(count);
        throw ModuleError(CodeOutOfMemory,
                          "System nie dał wątku obliczeń (" + of + "; limit procesów lub pamięci): " + reason,
                          "The system gave no computing thread (" + ofEn +
                              "; a process or memory limit): " + reason);
    }
    for (const std::exception_ptr& e : failed)
        if (e) std::rethrow_exception(e);
}

} // namespace modul
