// The import form of the other product's files; see read_galdan_form.h.
#include "legacy/read_galdan_form.h"

#include "app/data_module.h"
#include "controls/control_errors.h"
#include "platform/db/table.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

namespace {

// The code ranges of the settings row.
ExpenseRanges settingsRanges(TFrmDbm& dbm) {
    // The settings row is read through a new table opened on DbIni under TblDrv's table name. An
    // empty table gives default-constructed ranges; otherwise the first row's ranges are used.
    db::Table drv(dbm.DbIni, dbm.TblDrv.TableName());
    drv.Open();
    if (drv.IsEmpty()) return {};
    drv.First();
    return ExpenseRanges::Of(drv);
}

}  // namespace

// This is a function-local static, built on the first call and shared by every form. The
// constructor joins its lines with newlines into Memo2.
const QStringList& ReadGaldanExplanation() {
    static const QStringList lines = {
        QStringLiteral("ガルダンファイルの読み込みについて。"),
        QStringLiteral("ガルダンの品名と仕様を結合してネモリアの品名に転送します。この時、文字数（漢字約４０文字）を"
                       "オーバーした部分は切り取られます。"),
        QStringLiteral("ガルダンの経費は品種コードで設定されています。これはネモリアの経費と互換はありません。"
                       "経費コード変換設定を使用してネモリアの経費に振り分けてください。"),
        QStringLiteral("ガルダン（バージョン２以前）の金額端数設定について。ファイル読込後の端数設定はネモリアの初期設定に"
                       "なります。たとえばガルダンのファイルが端数切り捨てで"),
        QStringLiteral("作成されていても読込後の設定は初期設定の値になります。"),
        QStringLiteral("展開していないセット品番は工事項目に変換されます。"),
    };
    return lines;
}

// This is used when the host gives no chooseFile. ExistingFile mode accepts only a file that
// exists. The result is the first selected file, or an empty string when the dialog is cancelled.
QString ChooseGaldanFile(QWidget* owner, const QString& filter, const QString& defaultExt, const QString& folder) {
    QFileDialog dialog(owner, QString(), folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(defaultExt);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

TFrReadGaldan::TFrReadGaldan(TFrmDbm& dbm, ReadGaldanHost host, QWidget* owner)
    : QDialog(owner), InitialDir(QDir::currentPath()), dbm_(dbm), host_(std::move(host)) {
    setObjectName(QStringLiteral("FrReadGaldan"));
    setWindowTitle(QStringLiteral("ガルダンのファイルを開く"));
    // Together with setModal(false), the form runs beside the main window and is deleted by Qt
    // once closed. Nothing may keep its pointer after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    resize(640, 420);

    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    Memo2->setPlainText(ReadGaldanExplanation().join(QLatin1Char('\n')));
    Memo2->setFixedHeight(140);
    MeLog1 = new QPlainTextEdit(this);
    MeLog1->setObjectName(QStringLiteral("MeLog1"));
    MeLog1->setReadOnly(true);
    MeLog1->setLineWrapMode(QPlainTextEdit::NoWrap);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    BtOpen = new QPushButton(QStringLiteral("ファイルを開く"), Panel1);
    BtOpen->setObjectName(QStringLiteral("BtOpen"));
    BtKeihi = new QPushButton(QStringLiteral("経費コード変換設定"), Panel1);
    BtKeihi->setObjectName(QStringLiteral("BtKeihi"));
    Button1 = new QPushButton(QStringLiteral("閉じる"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto* buttons = new QVBoxLayout(Panel1);
    for (QPushButton* b : {BtOpen, BtKeihi, Button1}) buttons->addWidget(b);
    buttons->addStretch(1);

    auto* below = new QHBoxLayout;
    below->addWidget(MeLog1, 1);
    below->addWidget(Panel1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo2);
    layout->addLayout(below, 1);

    // The file choice is what the form is opened for.
    BtOpen->setFocus();
    connect(BtOpen, &QPushButton::clicked, this, [this] { BtOpenClick(); });
    connect(BtKeihi, &QPushButton::clicked, this, [this] { BtKeihiClick(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);

    // If settingsRanges does not complete, the emplace never runs and myKeihiCD_ stays unset. The
    // next line then falls back to empty ranges, so BtOpenClick's *myKeihiCD_ always has a value.
    RunReported([this] { myKeihiCD_.emplace(settingsRanges(dbm_)); });
    if (!myKeihiCD_) myKeihiCD_.emplace(ExpenseRanges{});
}

void TFrReadGaldan::AddLog(const QString& line) { MeLog1->appendPlainText(line); }

void TFrReadGaldan::BtOpenClick() {
    // A host's chooseFile replaces the platform dialog. With the default dialog, "gd2" is appended
    // to a typed name that has no extension.
    const auto choose = host_.chooseFile ? host_.chooseFile : ChooseGaldanFile;
    const QString file = choose(this, kGaldanFileFilter, QStringLiteral("gd2"), InitialDir);
    if (file.isEmpty()) return;
    FileName = file;
    // The button is disabled before the import starts and is not enabled again here, whatever the
    // outcome.
    BtOpen->setEnabled(false);
    bool ok = false;
    const bool ran = RunReported([&] {
        QStringList log;
        GaldanImportResult result;
        // On an error, the log the conversion had filled so far is still shown before the
        // exception is rethrown. ok stays false, so the form is not closed.
        try {
            result = ImportGaldanFile(dbm_, file, *myKeihiCD_, host_.settings, log);
        } catch (...) {
            MeLog1->setPlainText(log.join(QLatin1Char('\n')));
            throw;
        }
        myVerNo = result.version;
        MeLog1->setPlainText(log.join(QLatin1Char('\n')));
        // A refused file, another version or a missing estimate produces no estimate object. ok
        // stays false and the form stays open showing the log.
        if (!result.estimate) return;
        myTempName = result.estimate->path();
        ok = result.ok;
        // ok is passed by reference, and the host may clear it. For example, an empty log gives ok
        // true, but a differing recalculated total turns it false, so the form stays open.
        if (host_.openEstimate) host_.openEstimate(*this, myTempName, ok);
        // The temporary file goes with `result`, opened or not.
    });
    // close() on a WA_DeleteOnClose dialog deletes the form, so this must stay the last statement
    // that touches it.
    if (ran && ok) close();
}

void TFrReadGaldan::BtKeihiClick() {
    // Without a host callback, the button does nothing.
    if (host_.openExpenseMap) host_.openExpenseMap();
}

}  // namespace nm
