// Duplicate and carry-over from the estimate window through the temporary
// estimate file.
#include "editor/files/duplicate_commands.h"

#include "editor/files/duplicate_estimate.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/estimate_windows.h"
#include "editor/window/faces/file_host.h"
#include "editor/files/save_commands.h"
#include "platform/app_paths.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace nm {
namespace {

CarryOverChooser& chooserOverride() {
    // Function-local static, empty by default. Once set, askCarryOverOption answers from it
    // without showing the dialog.
    static CarryOverChooser chooser;
    return chooser;
}

// Steps 1 and 2 of both commands: pending edits posted, the estimate written
// to the temporary file under the hourglass; the file goes again when the
// command ends, also after an error.
class TempCopy {
public:
    // The header, the line being edited and the construction-item table are posted before the
    // save, so that pending edits reach the temporary file.
    explicit TempCopy(FileHost& w) : file_(duplicateTempFile()) {
        if (w.TblKen.State() != db::DataSetState::Browse) w.DsrKen.Post();
        if (w.lineEditing()) w.DsrMei.Post();
        if (w.TblKbn.Active() && w.TblKbn.State() != db::DataSetState::Browse) w.TblKbn.Post();
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // A constructor that throws never reaches the destructor. The catch therefore removes the
        // file and restores the cursor itself before rethrowing.
        try {
            SaveWindowEstimate(w, file_);
        } catch (...) {
            QFile::remove(file_);
            QGuiApplication::restoreOverrideCursor();
            throw;
        }
    }
    // Pairs with the setOverrideCursor in the constructor.
    ~TempCopy() {
        QFile::remove(file_);
        QGuiApplication::restoreOverrideCursor();
    }
    // Not copyable, so the file removal and cursor restore happen once per object.
    TempCopy(const TempCopy&) = delete;
    TempCopy& operator=(const TempCopy&) = delete;
    const QString& file() const { return file_; }

private:
    QString file_;
};

}  // namespace

QString duplicateTempFile() { return ProgramDir() + QStringLiteral("~=temp000.nm8"); }

TFrmMis* MnCopy2Click(FileHost& w) {
    // The caption is read before the copy. The temporary file lives until CopyNmraFile returns and
    // is removed when `temp` goes out of scope.
    const QString caption = w.hostWidget()->windowTitle();
    TempCopy temp(w);
    return CopyNmraFile(temp.file(), caption, QStringLiteral("コピー"));
}

void setCarryOverChooserForTesting(CarryOverChooser chooser) { chooserOverride() = std::move(chooser); }

std::optional<int> askCarryOverOption(QWidget* owner) {
    if (chooserOverride()) return chooserOverride()();
    QDialog dialog(owner);
    dialog.setWindowTitle(QStringLiteral("請求繰越処理"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("請求金額を繰越し、明細行を削除して新しい見積書を作成します"), &dialog));
    auto* box = new QGroupBox(QStringLiteral("ｵﾌﾟｼｮﾝ"), &dialog);
    auto* boxLayout = new QVBoxLayout(box);
    // Button ids 0 and 1 follow the order of the options, and the first is checked at the start,
    // so checkedId() answers 0 or 1.
    auto* group = new QButtonGroup(&dialog);
    const QString options[] = {QStringLiteral("工事項目行、内訳明細行を全て削除する"),
                               QStringLiteral("工事項目行を残し、内訳明細行を削除する")};
    for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(options[i], box);
        radio->setChecked(i == 0);
        group->addButton(radio, i);
        boxLayout->addWidget(radio);
    }
    layout->addWidget(box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Cancel or closing the dialog gives nullopt.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return group->checkedId();
}

TFrmMis* MnKuriClick(FileHost& w) {
    // The question comes first, so a cancel writes no temporary file.
    const std::optional<int> choice = askCarryOverOption(w.hostWidget());
    if (!choice) return nullptr;
    const QString caption = w.hostWidget()->windowTitle();
    TempCopy temp(w);
    return KurikosiNmraFile(temp.file(), caption, *choice);
}

void registerDuplicateCommands() {
    estimateCommands().addOn<FileHost>(QStringLiteral("MnCopy2Click"), [](FileHost& w, const QString&) { MnCopy2Click(w); });
    estimateCommands().addOn<FileHost>(QStringLiteral("MnKuriClick"), [](FileHost& w, const QString&) { MnKuriClick(w); });
}

}  // namespace nm
