// A file cut short while it is read through its mapping: the pages past its
// new end read as zeros and the file tells it shrank, where the read ended
// the program with SIGBUS before (the unsaved model with it). A fault of a
// mapping that is not guarded ends the program as it did.
//
// Each case runs in this test program started afresh by fork and exec
// (GoogleTest's threadsafe death test): a failing guard ends that child,
// not the tests around it.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file_access.h"

using namespace kelta::platform;

namespace {

const long Page = ::sysconf(_SC_PAGESIZE);

QString ThreePages(const QTemporaryDir& dir) {
    const QString path = dir.filePath("rama.WYN");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(int(3 * Page), 'a'));
    return path;
}

bool Failed(int status) {
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(MappingGuard, AFileCutWhileMappedReadsAsZerosAndTellsItShrank) {
    QTemporaryDir dir;
    const QString path = ThreePages(dir);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto child = [&] {
        InputFile file;
        if (file.Open(path) != FileFault::None) std::exit(2);
        const char* data = file.Map();
        if (!data) std::exit(3);
        const bool whole = !file.Shrunk() && data[2 * Page] == 'a';
        // Cut to one page: the third page lies past the new end.
        if (::truncate(QFile::encodeName(path).constData(), Page) != 0) std::exit(4);
        const char first = data[0], past = data[2 * Page + 7], second = data[Page];
        std::fprintf(stderr, "whole %d, first %c, past %d, second %d, shrunk %d\n", whole, first, past,
                     second, file.Shrunk());
        std::exit(whole && first == 'a' && past == 0 && second == 0 && file.Shrunk() ? 0 : 1);
    };
    EXPECT_EXIT(child(), testing::ExitedWithCode(0), "whole 1, first a, past 0, second 0, shrunk 1");
}

TEST(MappingGuard, AFaultOutsideTheGuardedMappingsEndsTheProgramAsBefore) {
    QTemporaryDir dir;
    const QString path = ThreePages(dir);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto child = [&] {
        // The guard is in place (a guarded mapping exists) ...
        InputFile guarded;
        if (guarded.Open(path) != FileFault::None || !guarded.Map()) std::exit(2);
        // ... and a mapping of the program's own, not through it, is cut.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        auto* data = static_cast<const volatile char*>(
            ::mmap(nullptr, size_t(3 * Page), PROT_READ, MAP_PRIVATE, fd, 0));
        if (::truncate(QFile::encodeName(path).constData(), Page) != 0) std::exit(4);
        std::fprintf(stderr, "read %d\n", data[2 * Page]);
        std::exit(0);
    };
    EXPECT_EXIT(child(), Failed, "");
}

} // namespace
