// Benchmark of the breaking of long message texts into a box's lines.
//
// Three paragraphs of 20,000 characters each are broken at the widest line
// of a box on a screen 1,920 pixels wide, in the application's font: a
// folder path, the program's Japanese messages one after another, and a run
// of "ー" that has no place a line may break. Each is broken five times and
// its best run kept.
//
// Target: each under 100 ms of the thread's CPU time (a machine busy with
// other work stretches the wall clock, printed too). Exits with 1 when a
// target is missed.
#include "controls/message_lines.h"
#include "estimate_fixture.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <cstdio>

using namespace nm;
using namespace nm::bench;

namespace {

constexpr int kLength = 20000;
constexpr int kRuns = 5;
constexpr double kTargetMs = 100;

// `piece` repeated to kLength characters.
QString repeated(const QString& piece) {
    QString text;
    while (text.size() < kLength) text += piece;
    return text.left(kLength);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QFontMetrics metrics(QGuiApplication::font());
    const int width = messageLineWidth(metrics, 1920);
    const std::pair<const char*, QString> texts[] = {
        {"path", repeated(QStringLiteral("/home/user/Nemoria/Backup/20240401/"))},
        {"Japanese", repeated(QString::fromUtf8("選択したコピー先のフォルダの品名マスタは現在使用中です。"
                                                "使用中の品名マスタは入れ替えできません。"))},
        {"no-break", QString(kLength, QChar(0x30FC))},
    };
    bool ok = true;
    for (const auto& [name, text] : texts) {
        BestMillis best;
        qsizetype lines = 0;
        for (int run = 0; run < kRuns; ++run)
            best.add(millis([&] { lines = messageLines(text, metrics, width).size(); }));
        const bool met = best.ms.cpu < kTargetMs;
        ok = ok && met;
        std::printf("%-9s %d characters, %lld lines of %d px: %.1f ms CPU (%.1f ms wall)%s\n", name, kLength,
                    static_cast<long long>(lines), width, best.ms.cpu, best.ms.wall, met ? "" : "  MISSED");
    }
    return ok ? 0 : 1;
}
