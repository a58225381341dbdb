// Writes the sample estimate files of versions 7, 6 and 5 into a folder:
//   sample_files <folder> [--large]
#include "samples/legacy_sample.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: sample_files <folder> [--large]\n");
        return 2;
    }
    const QDir dir(args[1]);
    if (!dir.exists() && !QDir().mkpath(args[1])) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(args[1]));
        return 1;
    }
    using nm::samples::SampleVersion;
    for (const SampleVersion v : {SampleVersion::V7, SampleVersion::V6, SampleVersion::V5}) {
        for (const auto& file : nm::samples::legacySamples(v, args.contains(QStringLiteral("--large")))) {
            QFile out(dir.filePath(file.name));
            if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
                return 1;
            }
        }
    }
    return 0;
}
