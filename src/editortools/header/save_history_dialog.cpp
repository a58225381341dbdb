// The save history dialog; see save_history_dialog.h.
#include "editortools/header/save_history_dialog.h"

#include "platform/db/table.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace nm {

namespace {

// Mark shown in the three flag columns when a flag is set.
const QString kMark = QStringLiteral("〇");

QString printTitle(const QString& kind) {
    // The trimmed kind is read as an integer, so " 2" gives 請求書, while empty, non-numeric or
    // unknown kinds give an empty title.
    switch (kind.trimmed().toInt()) {
    case 1: return QStringLiteral("見積書");
    case 2: return QStringLiteral("請求書");
    case 3: return QStringLiteral("その他");
    default: return {};
    }
}

}  // namespace

// Reads only the record the table currently stands on; it never moves the cursor.
QStringList SaveHistoryRow(db::Table& log) {
    auto text = [&](const char* name) { return log.FieldByName(name).AsString(); };
    auto mark = [&](bool on) { return on ? kMark : QString(); };
    const QString repMis = text("fPrtMis");
    const QString repTa = text("fPrtTa");
    return {text("fSaveDate"),
            printTitle(text("fNewMisKu")),
            mark(log.FieldByName("fKenEdit").AsBoolean()),
            mark(log.FieldByName("fMeiEdit").AsBoolean()),
            mark(!repMis.isEmpty() || !repTa.isEmpty()),
            repMis,
            repTa,
            text("fPCName")};
}

TFrMisLog::TFrMisLog(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FrMisLog"));
    setWindowTitle(QStringLiteral("見積書　保存履歴"));
    // Starts with no rows and eight columns, in the order SaveHistoryRow returns its texts.
    DBGrid1 = new QTableWidget(0, 8, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({"保存日付", "印刷表題", "表紙編集", "明細編集", "印刷有無",
                                        "見積レポートファイル名", "その他レポートファイル名", "コンピュータ名"});
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setMinimumSize(760, 300);
    BtClose = new QPushButton(QStringLiteral("閉じる"), this);
    BtClose->setObjectName(QStringLiteral("BtClose"));
    connect(BtClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addWidget(BtClose, 0, Qt::AlignRight);
}

void TFrMisLog::ShowHistory(db::Table& log, const QString& misNo) {
    const bool wasOpen = log.Active();
    if (!wasOpen) log.Open();
    // Equal start and end keys limit the rows read to those keyed by misNo.
    log.SetRange({misNo}, {misNo});
    // Clears the grid first so repeated calls do not add rows to an earlier listing.
    DBGrid1->setRowCount(0);
    for (log.First(); !log.Eof(); log.Next()) {
        const QStringList texts = SaveHistoryRow(log);
        const int row = DBGrid1->rowCount();
        DBGrid1->insertRow(row);
        for (int c = 0; c < texts.size(); ++c) DBGrid1->setItem(row, c, new QTableWidgetItem(texts[c]));
    }
    // The range is lifted again after reading; the table is left on whatever record the loop ended
    // on.
    log.CancelRange();
    if (!wasOpen) log.Close();
}

}  // namespace nm
