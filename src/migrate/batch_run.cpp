// The batch run of the migration tool; see batch_run.h.
#include "migrate/batch_run.h"

#include "estimatefile/legacy/dos_layouts.h"
#include "estimatefile/legacy/legacy_formats.h"
#include "estimatefile/records/record_file.h"
#include "migrate/converted_file.h"
#include "migrate/output_names.h"
#include "migrate/scratch_layouts.h"
#include "platform/app_paths.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/regular_file.h"
#include "platform/replace_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <limits>
#include <new>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

namespace nm::migrate {

namespace {

// The files a run converts, by extension in lower case, in the order of
// the summary's lines.
struct SourceKind {
    QLatin1StringView extension;
    int recordSize;
    QLatin1StringView label;
    // The largest file of the kind: a larger one is refused before it is
    // read. The DOS files hold their header, items and lines only; the
    // others may carry memo pages, pictures and layouts without bound but
    // the readers count their records in an int.
    qint64 largestSize;
};

constexpr qint64 largestOfRecords(int recordSize) { return qint64(std::numeric_limits<int>::max()) * recordSize; }

const std::array<SourceKind, 8>& sourceKinds() {
    auto kind = [](const char* extension, int recordSize, const char* label) {
        return SourceKind{QLatin1StringView(extension), recordSize, QLatin1StringView(label),
                          largestOfRecords(recordSize)};
    };
    static const std::array<SourceKind, 8> kinds = {{
        {QLatin1StringView(".nv4"), dos::kRecordSize, QLatin1StringView("DOS= "), dos::kLargestFileSize},
        kind(".nem", legacy::nm3Format().recordSize, "Ver.1= "),
        kind(".nma", legacy::nm3Format().recordSize, "Ver.2= "),
        kind(".nm3", legacy::nm3Format().recordSize, "Ver.3= "),
        kind(".nm4", legacy::nm4Format().recordSize, "Ver.4= "),
        kind(".nm5", legacy::nm5Format().recordSize, "Ver.5= "),
        kind(".nm6", legacy::nm6Format().recordSize, "Ver.6= "),
        kind(".nm7", legacy::nm7Format().recordSize, "Ver.7= "),
    }};
    return kinds;
}

// The kind's index in sourceKinds(), or -1 for a file the run passes over.
int kindOf(const QString& fileName) {
    const QString extension = QLatin1Char('.') + QFileInfo(fileName).suffix().toLower();
    const auto& kinds = sourceKinds();
    for (size_t i = 0; i < kinds.size(); ++i)
        if (extension == kinds[i].extension) return static_cast<int>(i);
    return -1;
}

const QString kSizeError = QStringLiteral("エラー：[ファイルサイズの異常] ");
const QString kReadError = QStringLiteral("エラー：[読込失敗] ");
const QString kWriteError = QStringLiteral("エラー：[書込み失敗] ");
const QString kLayoutSkipped = QStringLiteral("エラー：[レポートファイル破損] ");
const QString kNoMemory = QStringLiteral("メモリが不足しています。");
// The lowest version word of a file that is written.
constexpr int kFirstWrittenVersion = 100;

std::function<void(BatchPoint)>& hook() {
    static std::function<void(BatchPoint)> h;
    return h;
}

void reached(BatchPoint point) {
    if (hook()) hook()(point);
}

// An error's reason on a log line: the first line of its message (the
// lines after it name the file, which the log line names already).
QString reasonOf(const QString& message) {
    for (const QString& line : message.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
        if (!line.trimmed().isEmpty()) return line.trimmed();
    return QString();
}

// Beep and error box, then false: the run does not start.
bool refused(const QString& message) {
    showError(message);
    return false;
}

bool checksPass(const BatchRequest& r) {
    if (r.source.isEmpty()) return refused(QStringLiteral("変換元フォルダを指定してください。"));
    if (r.destination.isEmpty()) return refused(QStringLiteral("変換先フォルダを指定してください。"));
    if (r.source == r.destination)
        return refused(QStringLiteral("変換元と変換先は別のフォルダを指定してください。"));
    if (!QFileInfo(ExcludeTrailingDelimiter(r.source)).isDir())
        return refused(QStringLiteral("変換元フォルダが見つかりません。\r\n") + r.source);
    if (!QFileInfo(ExcludeTrailingDelimiter(r.destination)).isDir())
        return refused(QStringLiteral("変換先フォルダが見つかりません。\r\n") + r.destination);
    // The same folder typed otherwise (a trailing "/", "..", a link).
    if (QFileInfo(r.source).canonicalFilePath() == QFileInfo(r.destination).canonicalFilePath())
        return refused(QStringLiteral("変換元と変換先は別のフォルダを指定してください。"));
    return true;
}

// Gives the file the source's last-write time, its access time left.
void setModificationTime(const QString& path, const timespec& time) {
    const timespec times[2] = {{0, UTIME_OMIT}, time};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

// A save refused: the box (after the information beep when asked), then
// the log line; the run goes on.
void refuseSave(BatchView& view, const QString& message, const QString& name, bool beep) {
    if (beep) messages().beep();
    showMessage(message + QStringLiteral("\r\n") + name, MsgIcon::Error);
    view.appendLog(kWriteError + name);
}

// Writes the work estimate as `fileName`'s output (see SaveConvertedFile).
class Saver {
public:
    Saver(FileConverter& converter, const QString& layoutFolder, BatchView& view)
        : converter_(converter), layoutFolder_(layoutFolder), view_(view) {}

    // FileName enters as the destination folder, "/" and the source file's
    // name; it leaves as the output name. True when the output file was
    // written; a save refused is shown, logged and answers false. Errors of
    // the writer (the destination cannot take the file) are raised.
    bool SaveConvertedFile(QString& fileName, const std::optional<timespec>& modified) {
        const QString wanted = withNm8Extension(fileName);
        fileName = wanted;
        if (MakeUniqueFileName(fileName)) {
            refuseSave(view_, QStringLiteral("出力先にファイル名が同じファイルが複数保存します。"), nameOf(fileName),
                       false);
            return false;
        }
        const QString work = workFileName(fileName);
        // The conversion left the header table on the estimate's row.
        WriteConvertedFile(work, converter_.tables(), converter_.state(), layoutFolder_);
        reached(BatchPoint::WorkFileWritten);
        if (QFileInfo(work).size() == 0) {
            refuseSave(view_, QStringLiteral("ファイルの保存に失敗しました。ワークファイルを作成できませんでした。"),
                       nameOf(fileName), true);
            if (QFileInfo::exists(work) && !QFile::remove(work))
                showError(QStringLiteral("ワークファイルを削除できませんでした。"));
            return false;
        }
        if (modified) setModificationTime(work, *modified);
        reached(BatchPoint::WorkFileChecked);
        // A file that took the name meanwhile is never replaced: the work
        // file takes the next free number instead.
        for (;;) {
            const MoveOutcome moved = renameWithoutReplacing(work, fileName);
            if (moved == MoveOutcome::Moved) break;
            if (moved == MoveOutcome::NameTaken) {
                fileName = wanted;
                if (!MakeUniqueFileName(fileName)) continue;
            }
            QFile::remove(work);
            if (moved == MoveOutcome::NameTaken)
                refuseSave(view_, QStringLiteral("出力先にファイル名が同じファイルが複数保存します。"),
                           nameOf(fileName), false);
            else
                refuseSave(view_, QStringLiteral("ファイル名の変更に失敗しました。"), nameOf(fileName), true);
            return false;
        }
        reached(BatchPoint::Renamed);
        syncFolder(QFileInfo(fileName).path());
        return true;
    }

private:
    static QString nameOf(const QString& path) { return QFileInfo(path).fileName(); }

    FileConverter& converter_;
    QString layoutFolder_;
    BatchView& view_;
};

// One run from the listing of the source folder to its summary.
class Run {
public:
    Run(const BatchRequest& request, FileConverter& converter, BatchView& view)
        : request_(request),
          converter_(converter),
          view_(view),
          source_(ExcludeTrailingDelimiter(request.source)),
          destination_(ExcludeTrailingDelimiter(request.destination)),
          layouts_(layoutScratchFolder(destination_)),
          saver_(converter, layouts_, view) {}

    void convertAll() {
        removeRunLeftovers(destination_);
        // Rows an earlier run left in the work tables go once, for good. A
        // database that refuses it fails each file's own clearing, which
        // logs that file and goes on.
        try {
            converter_.ClearConvertWork(kMyMisName);
        } catch (const Error&) {
        }
        const QStringList files = QDir(source_).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        const int total = static_cast<int>(files.size());
        for (const QString& name : files) {
            if (view_.stopRequested()) {
                stopped_ = true;
                break;
            }
            ++listed_;
            view_.showProgress(listed_, total);
            convertFile(name);
        }
    }

    // Closes the tables and removes the extracted layouts, whether the run
    // ended normally or through an error.
    void finish() {
        converter_.tables().closeWorkTables();
        removeLayoutScratch(destination_);
        view_.setBusy(false);
    }

    void summary() {
        if (stopped_) view_.appendLog(QStringLiteral("処理を中止しました"));
        view_.appendLog(QStringLiteral("処理終了"));
        view_.appendLog(QStringLiteral("読込件数= %1 件  変換件数= %2 件").arg(listed_).arg(outCnt_));
        if (errCnt_ != 0) view_.appendLog(QStringLiteral("エラー件数= %1 件").arg(errCnt_));
        for (size_t i = 0; i < kindCounts_.size(); ++i)
            if (kindCounts_[i] > 0)
                view_.appendLog(sourceKinds()[i].label + QString::number(kindCounts_[i]) + QStringLiteral(" 件"));
        view_.appendLog(QString(40, QLatin1Char('-')));
        messages().beep();
    }

private:
    void convertFile(const QString& name) {
        const int kind = kindOf(name);
        if (kind < 0) return;
        const QString path = source_ + QLatin1Char('/') + name;
        timespec modified{};
        {
            // A file gone since the listing, or one that cannot be read, is
            // named in the log like a file its reader refuses.
            QFile file;
            struct stat st {};
            if (!OpenRegularFile(file, path) || ::fstat(file.handle(), &st) != 0) {
                readFailed(name, cannotOpenMessage(path));
                return;
            }
            if (st.st_size % sourceKinds()[kind].recordSize != 0 || st.st_size > sourceKinds()[kind].largestSize) {
                view_.appendLog(kSizeError + name);
                ++errCnt_;
                return;
            }
            modified = st.st_mtim;
        }

        // The work rows of one file serve only until its .nm8 is written:
        // they are taken back when this call ends instead of being committed
        // and deleted again by the next file's clearing.
        db::Database::Transaction workRows(converter_.tables().DB1);
        // Whatever keeps one file from being converted (its reading, the
        // layouts it carries, memory) is logged under its name and the run
        // goes on with the next file.
        ConvertOutcome outcome;
        try {
            outcome = converter_.ConvertOneFile(path, layouts_);
        } catch (const LayoutWriteError& e) {
            return fileFailed(kWriteError, name, reasonOf(e.message()));
        } catch (const Error& e) {
            return fileFailed(kReadError, name, reasonOf(e.message()));
        } catch (const Abort&) {
            return fileFailed(kReadError, name, QString());
        } catch (const std::bad_alloc&) {
            return fileFailed(kReadError, name, kNoMemory);
        }
        reached(BatchPoint::Converted);
        for (const QString& layout : outcome.skippedLayouts)
            view_.appendLog(kLayoutSkipped + name + QLatin1Char(' ') + layout);
        // Refused by its reader or its completion, or without a version.
        if (outcome.version < kFirstWrittenVersion) {
            readFailed(name, outcome.refusal);
        } else {
            view_.appendLog(name);
            QString output = destination_ + QLatin1Char('/') + name;
            bool saved = false;
            try {
                saved = saver_.SaveConvertedFile(output, request_.keepDates ? std::optional(modified) : std::nullopt);
            } catch (const Error& e) {
                return fileFailed(kWriteError, name, reasonOf(e.message()));
            } catch (const Abort&) {
                return fileFailed(kWriteError, name, QString());
            } catch (const std::bad_alloc&) {
                return fileFailed(kWriteError, name, kNoMemory);
            }
            if (saved) {
                ++outCnt_;
                ++kindCounts_[kind];
            } else {
                ++errCnt_;
            }
        }
        if (outcome.reportFlg) removeLayoutScratch(destination_);
    }

    // One file not converted: the log line with its reason; the layouts
    // extracted for it go.
    void fileFailed(const QString& error, const QString& name, const QString& reason) {
        view_.appendLog(reason.isEmpty() ? error + name : error + name + QLatin1Char(' ') + reason);
        ++errCnt_;
        removeLayoutScratch(destination_);
    }

    void readFailed(const QString& name, const QString& reason) {
        view_.appendLog(kReadError + name + QLatin1Char(' ') + reasonOf(reason));
        ++errCnt_;
    }

    const BatchRequest& request_;
    FileConverter& converter_;
    BatchView& view_;
    QString source_, destination_, layouts_;
    Saver saver_;
    int listed_ = 0;
    int outCnt_ = 0;
    int errCnt_ = 0;
    std::array<int, 8> kindCounts_{};
    bool stopped_ = false;
};

}  // namespace

bool RunBatch(const BatchRequest& request, FileConverter& converter, BatchView& view) {
    if (!checksPass(request)) return false;
    view.setBusy(true);
    view.appendLog(QStringLiteral("処理開始"));
    view.appendLog(QStringLiteral("変換元フォルダ：") + request.source);
    view.appendLog(QStringLiteral("変換先フォルダ：") + request.destination);
    Run run(request, converter, view);
    try {
        run.convertAll();
    } catch (...) {
        run.finish();
        throw;
    }
    run.finish();
    run.summary();
    return true;
}

void SetBatchHookForTesting(std::function<void(BatchPoint)> hook_) { hook() = std::move(hook_); }

}  // namespace nm::migrate
