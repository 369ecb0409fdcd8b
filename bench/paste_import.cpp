// Pasting a model of 100,000 objects into an open model of as many, against
// opening the same file as a model; importing 100,000 points from a node
// file, against parsing its numbers alone. Goals: the paste within twice
// the open, the import (its undo snapshot included) within four times the
// parse.

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "command_line.h"
#include "core/binary_io.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "core/undo_history.h"
#include "editor/model_paste.h"
#include "grid_model.h"
#include "platform/file_access.h"

using namespace kelta;
using kelta::bench::BuildModel;

namespace {

double Ms(QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The model of a file opened as the program opens it: with its first undo
// snapshot, and its bytes kept in the store's file buffer.
void OpenModel(ModelStore& s, const QString& path) {
    QFile::remove(path.left(path.size() - 4) + QStringLiteral(".bak"));
    if (!OtworzZbiorKelta(s, path, Neighbours::Defaults()).Ok()) std::abort();
}

} // namespace

int main(int argc, char** argv) {
    benchcli::Read(argc, argv,
                   {"Pasting a model of 100,000 objects against opening it; importing 100,000 points against "
                    "parsing their numbers.",
                    {},
                    {}});

    constexpr int Objects = 100000;
    QTemporaryDir dir;
    const QString modelPath = dir.filePath("model.klt");
    const QString pastePath = dir.filePath("paste.klt");
    const QString nodesPath = dir.filePath("nodes.ast");
    Neighbours& nb = Neighbours::Defaults();

    ModelStore model;
    BuildModel(model, Objects);
    const QByteArray modelBytes = SerializeModel(model);
    QByteArray pasteBytes = modelBytes;
    StoreI32(reinterpret_cast<uint8_t*>(pasteBytes.data()), -98);
    if (!Write(modelPath, modelBytes) || !Write(pastePath, pasteBytes)) return 1;

    QByteArray nodes = QByteArray::number(Objects) + "\n";
    for (int i = 1; i <= Objects; ++i)
        nodes += QByteArray::number(i) + ' ' + QByteArray::number(0.125 * (i % 997), 'g', 9) + ' ' +
                 QByteArray::number(-2.5 * (i % 311), 'g', 9) + ' ' + QByteArray::number(1e-3 * i, 'g', 9) + '\n';
    if (!Write(nodesPath, nodes)) return 1;

    // Best of three for each, so a cold cache does not decide. Each
    // operation runs on its own model, given up before the next one runs,
    // so that none of them meets memory the others still hold.
    double paste = 1e300, open = 1e300, import = 1e300, parse = 1e300;
    int counter = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;

        {
            QFile::remove(dir.filePath("model.bak"));
            ModelStore opened;
            t.start();
            if (!OtworzZbiorKelta(opened, modelPath, nb).Ok()) return 1;
            open = std::min(open, Ms(t));
        }

        {
            ModelStore target;
            OpenModel(target, modelPath);
            t.restart();
            const PasteOutcome r = PasteModelFile(target, pastePath, counter);
            if (!r.Pasted) return 1;
            KopiaDanych(target, nb);
            paste = std::min(paste, Ms(t));
            if (target.Header.N != 2 * Objects) return 1;
        }

        QByteArray text;
        {
            ModelStore importing;
            OpenModel(importing, modelPath);
            t.restart();
            if (platform::ReadWholeFile(nodesPath, MaxNodeFileBytes, text) != platform::FileFault::None)
                return 1;
            const NodeFile f = ParseNodeFile(text, nodesPath, 0);
            if (!f.Error.isEmpty() || !AddNodePoints(importing, f.Points, counter).isEmpty()) return 1;
            KopiaDanych(importing, nb);
            import = std::min(import, Ms(t));
            if (importing.Header.N != 2 * Objects) return 1;
        }

        // The anchor: the same numbers through the number parser alone.
        t.restart();
        double sum = 0;
        for (const QByteArray& line : text.split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            for (qsizetype c = 1; c < fields.size() && c <= 3; ++c)
                sum += num::ParsePoint(QString::fromLatin1(fields[c])).value_or(0);
        }
        parse = std::min(parse, Ms(t));
        if (sum == 12345.678) std::printf("\n");
    }
    std::printf("paste_100k_ms: %.1f ms\n", paste);
    std::printf("open_100k_ms: %.1f ms\n", open);
    std::printf("node_import_100k_ms: %.1f ms\n", import);
    std::printf("parse_points_100k_ms: %.1f ms\n", parse);
    std::printf("paste_vs_open: %.2f ratio\n", paste / open);
    std::printf("node_import_vs_parse: %.2f ratio\n", import / parse);
    return 0;
}
