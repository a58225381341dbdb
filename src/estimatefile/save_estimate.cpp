// Save and Save As of an estimate file over file paths.
#include "estimatefile/save_estimate.h"

namespace nm {

namespace {

// These are the three message texts passed to replaceFileWhole; Overwrite uses the same rename
// text for the second and third.
ReplaceFileTexts textsFor(SaveCommand command) {
    if (command == SaveCommand::Overwrite)
        return {QStringLiteral("ファイルの上書きに失敗しました。ワークファイルを作成できませんでした。"),
                QStringLiteral("修正前ファイルのファイル名の変更に失敗しました。"),
                QStringLiteral("修正前ファイルのファイル名の変更に失敗しました。")};
    return {QStringLiteral("ファイルの保存に失敗しました。ワークファイルを作成できませんでした。"),
            QStringLiteral("上書前ファイルのファイル名の変更に失敗しました。"),
            QStringLiteral("ファイル名の変更に失敗しました。")};
}

}  // namespace

void replaceEstimateFile(SaveCommand command, const QString& target, const EstimateFileWriter& writer) {
    // The first flag is true only for Overwrite, the command whose target must already exist; the
    // second flag is true for both commands.
    replaceFileWhole(target, {command == SaveCommand::Overwrite, true}, textsFor(command), writer);
}

}  // namespace nm
