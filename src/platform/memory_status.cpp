#include "platform/memory_status.h"

#include <QFile>

namespace kelta::platform {

int MemoryLoadPercent() {
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    qint64 total = 0, available = 0;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        const auto parts = line.simplified().split(' ');
        if (parts.size() < 2) continue;
        if (parts[0] == "MemTotal:") total = parts[1].toLongLong();
        if (parts[0] == "MemAvailable:") available = parts[1].toLongLong();
    }
    if (total <= 0) return 0;
    return int((total - available) * 100 / total);
}

} // namespace kelta::platform
