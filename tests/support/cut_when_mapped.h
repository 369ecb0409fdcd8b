#pragma once
// Cuts a file short from a second thread as soon as this process maps it
// (its line appears in /proc/self/maps): a reader that goes through the
// mapping then meets the pages past the new end while it reads.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace kelta::test {

class CutWhenMapped {
  public:
    CutWhenMapped(const QString& path, qint64 keptBytes)
        : thread_([this, native = QFile::encodeName(path), keptBytes] {
              while (!done_ && !Mapped(native))
                  std::this_thread::sleep_for(std::chrono::microseconds(200));
              if (!done_) cut_ = ::truncate(native.constData(), off_t(keptBytes)) == 0;
          }) {}
    ~CutWhenMapped() { Finish(); }
    // Stops looking; true when the file was cut while it was mapped.
    bool Finish() {
        done_ = true;
        if (thread_.joinable()) thread_.join();
        return cut_;
    }

  private:
    static bool Mapped(const QByteArray& path) {
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly)) return false;
        for (const QByteArray& line : maps.readAll().split('\n'))
            if (line.endsWith(" " + path)) return true;
        return false;
    }

    std::atomic<bool> done_{false}, cut_{false};
    std::thread thread_;
};

} // namespace kelta::test
