// Writes the sample estimate files of the older formats into a folder:
//   sample_files <folder> [--large]
#include "samples/dos_sample.h"
#include "samples/foreign_sample.h"
#include "samples/legacy_sample.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Only the folder argument is required; without it the usage line goes to stderr and the exit
    // code is 2.
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: sample_files <folder> [--large]\n");
        return 2;
    }
    const QDir dir(args[1]);
    // A missing folder is created with its parents; if that fails the exit code is 1.
    if (!dir.exists() && !QDir().mkpath(args[1])) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(args[1]));
        return 1;
    }
    const bool large = args.contains(QStringLiteral("--large"));
    using nm::samples::SampleVersion;
    std::vector<nm::samples::SampleFile> files;
    // Every file of every format is built in memory first, versions 7 to 1 and then the other
    // formats, before any is written.
    for (auto more : {nm::samples::legacySamples(SampleVersion::V7, large),
                      nm::samples::legacySamples(SampleVersion::V6, large),
                      nm::samples::legacySamples(SampleVersion::V5, large),
                      nm::samples::legacySamples(SampleVersion::V4, large),
                      nm::samples::legacySamples(SampleVersion::V3, large),
                      nm::samples::legacySamples(SampleVersion::V2, large),
                      nm::samples::legacySamples(SampleVersion::V1, large), nm::samples::nv4Samples(large),
                      nm::samples::gd1Samples(large), nm::samples::gd2Samples(large),
                      nm::samples::gd3Samples(large), nm::samples::pk1Samples(large)})
        files.insert(files.end(), more.begin(), more.end());
    for (const auto& file : files) {
        QFile out(dir.filePath(file.name));
        // A write shorter than the file counts as a failure; the first failure ends the run with
        // code 1, leaving the files already written in place.
        if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
            return 1;
        }
    }
    return 0;
}
