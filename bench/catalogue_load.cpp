// Times what the program does at every start with its catalogues: reading
// and checking the steel profile file (899 rows) and the material catalogue
// (157 lines), with the plain reading of both files' bytes as the anchor.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <chrono>
#include <cstdio>

#include "command_line.h"
#include "register/catalogues.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args = benchcli::Read(
        argc, argv,
        {"Reading and checking the steel profile file and the material catalogue, against reading their "
         "bytes.",
         {{"FOLDER", "the catalogues' folder (data/ beside the program's folder unless given)"}},
         {}});

    QCoreApplication app(argc, argv);
    using Clock = std::chrono::steady_clock;
    using Ms = std::chrono::duration<double, std::milli>;
    QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../data");
    if (!args.empty()) folder = QString::fromLocal8Bit(args[0].c_str());
    const QDir dir(folder);
    const QString profiles = dir.filePath(QString::fromLatin1(kelta::SteelProfileFileName));
    const QString materials = dir.filePath(QString::fromLatin1(kelta::MaterialCatalogueFileName));

    // The best of a few runs: the first pays for the disk cache.
    constexpr int Runs = 20;
    double bytes = 1e9, steel = 1e9, material = 1e9;
    bool ok = true;
    for (int run = 0; run < Runs; ++run) {
        auto t0 = Clock::now();
        qint64 size = 0;
        for (const QString& path : {profiles, materials}) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly)) size += f.readAll().size();
        }
        auto t1 = Clock::now();
        kelta::SteelProfileCatalogue p;
        ok = p.Load(profiles) && ok;
        auto t2 = Clock::now();
        kelta::MaterialCatalogue m;
        ok = m.Load(materials) && ok;
        auto t3 = Clock::now();
        bytes = std::min(bytes, Ms(t1 - t0).count());
        steel = std::min(steel, Ms(t2 - t1).count());
        material = std::min(material, Ms(t3 - t2).count());
        if (size == 0) ok = false;
    }
    if (!ok) {
        std::fprintf(stderr, "catalogue files missing or damaged in %s\n", qPrintable(folder));
        return 1;
    }
    std::printf("catalogue_bytes_read: %.3f ms\n", bytes);
    std::printf("steel_profiles_load: %.3f ms\n", steel);
    std::printf("material_catalogue_load: %.3f ms\n", material);
    std::printf("catalogues_load_total: %.3f ms\n", steel + material);
    return 0;
}
