// The conversion dialog and its save run.
#include "legacy/conversion_dialog.h"

#include "editortools/common/shown_errors.h"
#include "estimatefile/estimate_cursor.h"
#include "estimatefile/save_estimate.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace nm {

namespace {

// This is the default AskConversionFile. It returns the first selected file, or an empty string
// when the dialog is cancelled.
QString AskWithDialog(QWidget* owner, const QString& filter, const QString& defaultExt, const QString& proposed) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before replacing a file
    dialog.setNameFilter(filter);
    // A name typed without a suffix gets this extension from the dialog itself.
    dialog.setDefaultSuffix(defaultExt);
    dialog.selectFile(proposed);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

// Opens a table for the run and closes it again when it was closed before.
class OpenWhileRunning {
public:
    // The table's state is recorded first. Only a table that was closed is opened here and closed
    // again at the end, so a table the caller had open stays open.
    explicit OpenWhileRunning(db::Table& table) : table_(table), wasOpen_(table.Active()) {
        if (!wasOpen_) table_.Open();
    }
    ~OpenWhileRunning() {
        if (!wasOpen_) table_.Close();
    }
    // Copies are deleted so that the close can happen only once.
    OpenWhileRunning(const OpenWhileRunning&) = delete;
    OpenWhileRunning& operator=(const OpenWhileRunning&) = delete;

private:
    db::Table& table_;
    bool wasOpen_;
};

// An empty list means nothing is lost, and the run goes on without asking. Otherwise the text is
// the head, a blank line, one bulleted line per loss, a blank line and the tail. Only a Yes answer
// returns true.
bool askAboutLosses(const QStringList& losses) {
    if (losses.isEmpty()) return true;
    QString text = kLossQuestionHead + QStringLiteral("\r\n\r\n");
    for (const QString& line : losses) text += QStringLiteral("・") + line + QStringLiteral("\r\n");
    text += QStringLiteral("\r\n") + kLossQuestionTail;
    return showMessage(text, MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes;
}

}  // namespace

// The estimate's items are read in primary-key order and the fKouNo of the last row is checked. No
// rows, or a last number of 199, gives 0. A number of 200 warns and gives 6.
quint16 ConversionVersionLimit(db::Table& items, const QString& misNo) {
    auto cursor = nm8::openEstimateCursor(items, misNo, nm8::CursorOrder::PrimaryKey);
    if (cursor->IsEmpty()) return 0;
    cursor->Last();
    if (cursor->FieldByName(QStringLiteral("fKouNo")).AsInteger() < 200) return 0;
    showWarning(kItemNumbersOver199Message);
    return 6;
}

TFrmCvt1::TFrmCvt1(ConversionSource source, AskConversionFile askFile, QWidget* parent,
                   const ConversionFormats& formats)
    : QDialog(parent), source_(std::move(source)), askFile_(std::move(askFile)), formats_(formats) {
    // An empty askFile falls back to the real save dialog; tests pass their own.
    if (!askFile_) askFile_ = AskWithDialog;
    setObjectName(QStringLiteral("FrmCvt1"));
    setWindowTitle(QStringLiteral("見積書変換"));

    RgFile1 = new QGroupBox(QStringLiteral("見積書の種類"), this);
    RgFile1->setObjectName(QStringLiteral("RgFile1"));
    auto* choices = new QVBoxLayout(RgFile1);
    // One radio button is added per format row, in table order, so button i always stands for
    // formats_[i].
    for (const ConversionFormat& f : formats_) {
        auto* item = new QRadioButton(QString::fromUtf8(f.caption), RgFile1);
        item->setObjectName(QStringLiteral("RgFile1_%1").arg(f.item));
        choices->addWidget(item);
        RgFile1Items.push_back(item);
    }
    // The array always holds kConversionFormats rows, so front() exists, and the first format
    // starts checked.
    RgFile1Items.front()->setChecked(true);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RgFile1);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // At this point myVerNo is still 0. showEvent runs FormShow again after the caller has set
    // myVerNo.
    FormShow();
}

// Returns -1 when no button is checked; Button1Click then does nothing.
int TFrmCvt1::ItemIndex() const {
    for (size_t i = 0; i < RgFile1Items.size(); ++i)
        if (RgFile1Items[i]->isChecked()) return static_cast<int>(i);
    return -1;
}

// at() throws std::out_of_range for an index outside the buttons.
void TFrmCvt1::SetItemIndex(int index) { RgFile1Items.at(static_cast<size_t>(index))->setChecked(true); }

bool TFrmCvt1::writable(const ConversionFormat& format) const {
    // A row needs a writer. Under myVerNo 6, rows limited to items below 200 are refused, which in
    // the shipped table leaves only V7 and V6.
    return format.write && !(myVerNo == 6 && format.itemsBelow200);
}

void TFrmCvt1::FormShow() {
    for (size_t i = 0; i < RgFile1Items.size(); ++i) RgFile1Items[i]->setEnabled(writable(formats_[i]));
}

void TFrmCvt1::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TFrmCvt1::Button1Click() {
    const int index = ItemIndex();
    if (index < 0) return;
    const ConversionFormat& chosenItem = formats_[static_cast<size_t>(index)];
    // The kept name gets the chosen format's extension, so after "est.nm7" choosing V6 proposes
    // "est.nm6".
    FileName = changeFileExt(FileName, QString::fromLatin1(chosenItem.extension));
    const QString defaultExt = QString::fromLatin1(chosenItem.defaultExt);
    QString chosen = askFile_(this, dialogFilter(chosenItem), defaultExt, FileName);
    if (chosen.isEmpty()) return;
    // An injected askFile may return a name without an extension, so the default extension is
    // added here as well.
    if (extractFileExt(chosen).isEmpty()) chosen += QLatin1Char('.') + defaultExt;
    FileName = chosen;
    // The extension typed decides the format, not the choice.
    const ConversionFormat* format = conversionFormatOf(formats_, chosen);
    // An unknown extension or a row without a writer warns and leaves the dialog open.
    if (!format || !format->write) {
        showWarning(kNotConvertibleMessage);
        return;
    }
    // For example, choosing V7 but typing ".nm5" under myVerNo 6 gives the item-number warning.
    if (!writable(*format)) {
        showWarning(kItemNumbersOver199Message);
        return;
    }
    // The dialog closes only when save reports success; otherwise it stays open for another try.
    if (save(*format, chosen)) accept();
}

bool TFrmCvt1::save(const ConversionFormat& format, const QString& path) {
    // Each refusal throws Abort to leave the run. repNames stays open through the read-only check,
    // the question and the write, and its open state is put back when the lambda ends, whether or
    // not it throws.
    return runShowingErrors([&] {
        const OpenWhileRunning repNames(source_.repNames);
        if (refuseReadOnlyTarget(path)) throw Abort();
        if (format.losses && !askAboutLosses(format.losses(source_))) throw Abort();
        // The writer fills the work file that replaceEstimateFile hands it, never the chosen path
        // directly.
        replaceEstimateFile(SaveCommand::SaveAs, path,
                            [&](const QString& workFile) { format.write(workFile, source_); });
    });
}

}  // namespace nm
