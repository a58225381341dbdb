// Benchmark of the estimate file list over a large folder.
//
// 5,000 estimate files of every version (.nm8 to .nm3, .nma, .nem) of which
// 100 are damaged are written to a scratch folder. Measured: the time until
// the first rows are on screen and until the whole list is read and sorted,
// in a window with no page limit; then the CSV output of the whole list.
// Targets: first rows under 1 s, the whole list under 5 s; exits with 1
// when either is missed.
#include "estimatefile/estimate_file_builder.h"
#include "estimatefile/filelist/list_csv.h"
#include "lists/estimate_list_model.h"
#include "lists/estimate_list_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace nm;

namespace {

constexpr int kFiles = 5000;
constexpr int kDamaged = 100;
constexpr double kFirstRowsMs = 1000;
constexpr double kWholeListMs = 5000;

void writeFolder(const QString& folder) {
    const char* const extensions[] = {".nm8", ".nm7", ".nm6", ".nm5", ".nm4", ".nm3", ".nma", ".nem"};
    for (int i = 0; i < kFiles; ++i) {
        const QString ext = QString::fromLatin1(extensions[i % 8]);
        test::SampleEstimate s;
        s.misNo2 = QByteArray::number(i);
        s.kMei = "Construction " + QByteArray::number((i * 7919) % kFiles);
        QByteArray bytes = test::sampleEstimateFile(ext, s);
        if (i % (kFiles / kDamaged) == 0) bytes.chop(1);
        QFile f(folder + QStringLiteral("/e%1").arg(i, 5, 10, QLatin1Char('0')) + ext);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder, settings;
    writeFolder(folder.path());

    EstimateListServices services;
    services.settingsFolder = settings.path();
    services.datDir = folder.path();
    services.names.customer = services.names.person = services.names.company = [](int) {
        return std::optional<QString>();
    };
    TFrmHyo4 list(services);
    list.RootPath = folder.path();
    list.show();

    QElapsedTimer clock;
    double firstRows = -1;
    auto seen = [&] {
        if (firstRows < 0 && !list.model().rows().empty()) firstRows = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    };
    QObject::connect(&list.model(), &QAbstractItemModel::rowsInserted, seen);
    QObject::connect(&list.model(), &QAbstractItemModel::dataChanged, seen);
    clock.start();
    list.DisplayNMFiles2();
    const double whole = static_cast<double>(clock.nsecsElapsed()) / 1e6;

    int damaged = 0;
    for (const auto& row : list.model().rows()) damaged += row.damaged() ? 1 : 0;
    clock.restart();
    filelist::writeFileListCsv(settings.filePath(QStringLiteral("list.csv")), list.model().shownRows());
    const double csv = static_cast<double>(clock.nsecsElapsed()) / 1e6;

    std::printf("files listed           %zu (%d damaged)\n", list.model().rows().size(), damaged);
    std::printf("first rows on screen   %8.1f ms (target < %.0f)\n", firstRows, kFirstRowsMs);
    std::printf("whole list, sorted     %8.1f ms (target < %.0f)\n", whole, kWholeListMs);
    std::printf("CSV of the whole list  %8.1f ms\n", csv);
    const bool ok = list.model().rows().size() == kFiles && damaged == kDamaged && firstRows >= 0 &&
                    firstRows < kFirstRowsMs && whole < kWholeListMs;
    return ok ? 0 : 1;
}
