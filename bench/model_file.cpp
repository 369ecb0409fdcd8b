// Saving and opening a model of 100,000 objects, beside the time to copy the
// same file: the goal is each within three times the copy.

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "command_line.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "grid_model.h"

using namespace kelta;
using kelta::bench::BuildModel;

namespace {

double Ms(QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    benchcli::Read(
        argc, argv,
        {"Saving and opening a model of 100,000 objects, against a copy of the same file.", {}, {}});

    constexpr int Objects = 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.klt");
    const QString copy = dir.filePath("copy.klt");
    Neighbours& nb = Neighbours::Defaults();

    ModelStore model;
    BuildModel(model, Objects);

    // Best of three for each, so a cold cache does not decide.
    double save = 1e300, open = 1e300, reopen = 1e300, copyTime = 1e300;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        if (!ZapiszDane(model, path, nb).Ok) return 1;
        save = std::min(save, Ms(t));

        QFile::remove(copy);
        t.restart();
        if (!QFile::copy(path, copy)) return 1;
        copyTime = std::min(copyTime, Ms(t));

        QFile::remove(dir.filePath("bench.bak")); // the first open makes its backup copy
        ModelStore opened;
        t.restart();
        const OpenResult r = OtworzZbiorKelta(opened, path, nb);
        open = std::min(open, Ms(t));
        if (!r.Ok() || opened.Header.N != Objects) return 1;

        // Opening the same path again finds its backup and copies nothing.
        t.restart();
        const OpenResult again = OtworzZbiorKelta(opened, path, nb);
        reopen = std::min(reopen, Ms(t));
        if (!again.Ok()) return 1;
    }
    // The parts of an open, once: reading the bytes, checking them, taking
    // them into the store.
    QElapsedTimer t;
    t.start();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 1;
    const QByteArray bytes = file.readAll();
    const double readTime = Ms(t);
    t.restart();
    ModelFileContents contents;
    if (ParseModelFile(bytes, contents)) return 1;
    const double parseTime = Ms(t);
    ModelStore target;
    t.restart();
    ApplyModelFile(target, std::move(contents));
    const double applyTime = Ms(t);

    std::printf("model_file_objects: %d count\n", Objects);
    std::printf("model_file_size: %.1f MB\n", double(QFile(path).size()) / 1e6);
    std::printf("model_file_copy: %.1f ms\n", copyTime);
    std::printf("model_file_save: %.1f ms\n", save);
    std::printf("model_file_open: %.1f ms\n", open);
    std::printf("model_file_reopen: %.1f ms\n", reopen);
    std::printf("model_file_open_read: %.1f ms\n", readTime);
    std::printf("model_file_open_parse: %.1f ms\n", parseTime);
    std::printf("model_file_open_apply: %.1f ms\n", applyTime);
    std::printf("model_file_save_vs_copy: %.2f ratio\n", save / copyTime);
    std::printf("model_file_open_vs_copy: %.2f ratio\n", open / copyTime);
    std::printf("model_file_reopen_vs_copy: %.2f ratio\n", reopen / copyTime);
    return 0;
}
