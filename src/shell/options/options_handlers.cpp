// The options dialog's smaller handlers: folders, report files, eras, own
// company, colours, guide previews and the master maintenance dialogs.
#include "shell/options/options_dialog.h"

#include "app/data_module.h"
#include "platform/app_paths.h"
#include "platform/db/table.h"
#include "platform/errors.h"
#include "shell/window/main_window.h"
#include "shell/options/colour_shape.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace nm {

// Six filters of one extension each come first, then one that matches all six. SpBtn1Click joins
// them with ";;" for the file dialog and preselects the first entry, so the dialog opens on the
// .rp8 filter.
QStringList reportFileFilters() {
    return {QStringLiteral("ﾈﾓﾘｱ 8 ﾚﾎﾟｰﾄﾌｧｲﾙ (*.rp8)"),
            QStringLiteral("ﾈﾓﾘｱ 7 ﾚﾎﾟｰﾄﾌｧｲﾙ (*.rp6)"),
            QStringLiteral("ﾈﾓﾘｱ 6 ﾚﾎﾟｰﾄﾌｧｲﾙ (*.rp5)"),
            QStringLiteral("ﾈﾓﾘｱ 5 ﾚﾎﾟｰﾄﾌｧｲﾙ (*.rp4)"),
            QStringLiteral("ﾈﾓﾘｱ 4 ﾚﾎﾟｰﾄﾌｧｲﾙ (*.rp2)"),
            QStringLiteral("ﾈﾓﾘｱ 1-3 ﾚﾎﾟｰﾄﾌｧｲﾙ (*.nrp)"),
            QStringLiteral("ﾈﾓﾘｱ ﾚﾎﾟｰﾄﾌｧｲﾙ (*.rp8 *.rp6 *.rp5 *.rp4 *.nrp *.rp2)")};
}

// Button3Click: the chosen folder, with a trailing delimiter.
void TFrmDrv::chooseFolder(QLineEdit* edit) {
    // The folder dialog starts at whatever the edit holds now, including a path typed but not yet
    // stored. It answers an empty string when cancelled.
    const QString folder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("フォルダを選択して下さい。"), edit->text());
    // An empty answer means Cancel, so the edit keeps its old folder rather than being cleared.
    if (!folder.isEmpty()) edit->setText(IncludeTrailingDelimiter(folder));
}

// SpBtn1Click: the chosen layout's name without folder and extension goes
// into the report slot that has the focus, else into the first.
void TFrmDrv::SpBtn1Click() {
    // Starts at the first slot; the loop swaps in the slot that has the focus. This works only
    // because SpBtn1 takes no focus, so clicking it leaves focusWidget() on the slot last typed
    // in. The slots are distinct, so at most one matches.
    QLineEdit* slot = ePPat[0];
    for (QLineEdit* edit : ePPat)
        if (edit == focusWidget()) slot = edit;
    // Puts the focus on the target slot before the file dialog opens. After a click with no slot
    // focused, the first slot is therefore focused, and a second click targets the same slot.
    slot->setFocus(Qt::OtherFocusReason);
    const QStringList filters = reportFileFilters();
    QString selected = filters.first();
    // Browses from the report folder as currently typed in eRepDir, not from the stored one.
    // `selected` carries the preselected filter in and the used one out, but only the file name is
    // used afterwards.
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("レポートファイル選択"), eRepDir->text(),
                                                      filters.join(QStringLiteral(";;")), &selected);
    if (file.isEmpty()) return;
    const QString name = QFileInfo(file).fileName();
    // Drops the last four characters, which is the length of every listed extension with its dot:
    // "見積A.rp8" gives "見積A". The max with 0 keeps a name shorter than four characters from
    // reaching left() with a negative count, which would return the whole name.
    slot->setText(name.left(std::max<qsizetype>(0, name.size() - 4)));
}

// With a main window, runs its era registration command and then reloads the eras. Any era
// registered there then appears in CbGengo1; without a main window only the reload happens.
void TFrmDrv::BtGengo1Click() {
    if (main_) main_->runCommand(QStringLiteral("MnGengo"));
    loadEras();
}

// Entry 0 is 西暦: it clears fNengo and sets fWa to 0 and fRekiKu to "0". Any other entry n takes
// era n-1 from eras_; for example, entry 2 writes eras_[1]'s name, offset and letter.
void TFrmDrv::CbGengo1Change() {
    const int index = CbGengo1->currentIndex();
    if (index < 0) return;
    if (index == 0) {
        row_.set(QStringLiteral("fNengo"), QString());
        row_.set(QStringLiteral("fWa"), 0);
        row_.set(QStringLiteral("fRekiKu"), QStringLiteral("0"));
    } else {
        const EraRow& era = eras_[size_t(index - 1)];
        row_.set(QStringLiteral("fNengo"), era.name);
        row_.set(QStringLiteral("fWa"), era.offset);
        row_.set(QStringLiteral("fRekiKu"), era.letter);
    }
    // set() changes only the copy of the row, so every bound view is re-run. This makes the
    // read-only DBEdit1 show the new era name.
    for (const auto& view : rowViews_) view();
    showGengoLabel();
}

// The own company's name for the code typed, empty when there is none.
void TFrmDrv::DbSyaCDExit() {
    // A null fSyaCD skips the lookup, so EdSyaMei is cleared.
    QString name;
    if (!row_.isNull(QStringLiteral("fSyaCD"))) {
        try {
            // Opens M10SYA.db in the current master folder and finds the row whose fCD equals the
            // typed code taken as an integer. If no row matches, the name stays empty.
            db::Table sya(dbm_.DbTbl, QStringLiteral("M10SYA.db"));
            sya.Open();
            if (sya.Locate(QStringLiteral("fCD"), {row_.integer(QStringLiteral("fSyaCD"))}))
                name = sya.FieldByName("fMei1").AsString();
            sya.Close();
        } catch (const Error&) {
            name.clear();  // no own-company table in this master folder
        }
    }
    EdSyaMei->setText(name);
}

void TFrmDrv::List1Click() {
    // No current row (-1) leaves the shapes and the check box as they are. Otherwise they show the
    // text colour, background colour and bold flag kept for that line kind.
    const int i = List1->currentRow();
    if (i < 0) return;
    ShCol1->setColour(MeiColor[i]);
    ShCol2->setColour(MeiBColor[i]);
    cBold->setChecked(MeiBold[i]);
}

// ShCol1MouseUp and shAutoMouseUp: the colour dialog preset with the
// shape's colour; a line-kind shape needs a chosen line kind.
void TFrmDrv::chooseShapeColour(ColourShape* shape) {
    // Only ShCol1 and ShCol2 write back into the per-line-kind arrays, and they need a current row
    // for the index. shAuto, ShGyoF and ShgyoB keep their colour in the shape alone.
    const bool lineKind = shape == ShCol1 || shape == ShCol2;
    const int i = List1->currentRow();
    if (lineKind && i < 0) return;
    const QColor chosen = QColorDialog::getColor(shape->colour(), this);
    // QColorDialog answers an invalid colour on Cancel, so nothing changes.
    if (!chosen.isValid()) return;
    shape->setColour(chosen);
    if (shape == ShCol1) MeiColor[i] = chosen;
    if (shape == ShCol2) MeiBColor[i] = chosen;
    // Repaints the list, so LineKindDelegate draws the edited line kind in its new colours.
    List1->viewport()->update();
}

// SpGBackClick / SpCBackClick: background (0), text colour (1) or selection colour (2).
void TFrmDrv::chooseGuideColour(bool material, int which) {
    // The material guide uses ShGBack, zaiText_ and zaiSelect_; the code guide uses ShCBack,
    // codeText_ and codeSelect_. The text and selection colours are bound by reference, so the
    // assignments below write the member itself.
    ColourShape* back = material ? ShGBack : ShCBack;
    QColor& text = material ? zaiText_ : codeText_;
    QColor& select = material ? zaiSelect_ : codeSelect_;
    const QColor current = which == 0 ? back->colour() : which == 1 ? text : select;
    const QColor chosen = QColorDialog::getColor(current, this);
    if (!chosen.isValid()) return;
    if (which == 0) back->setColour(chosen);
    else if (which == 1) text = chosen;
    else select = chosen;
    // Redraws all four preview labels so the chosen colour shows at once.
    showGuidePreviews();
}

void TFrmDrv::showGuidePreviews() {
    // Builds each preview from the combo's family and size. A size text that does not parse gives
    // toInt() 0, which the max turns into 1 point. The transparent background lets the guide's
    // shape colour, on which the labels sit, show through. adjustSize() refits the label to the
    // new font.
    auto show = [](QLabel* label, const QComboBox* font, const QComboBox* size, const QColor& colour) {
        QFont f(font->currentText());
        f.setPointSize(std::max(1, size->currentText().toInt()));
        label->setFont(f);
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
        label->adjustSize();
    };
    show(LbGFont, cbZFont, cbZFSize, zaiText_);
    show(LbGSelect, cbZFont, cbZFSize, zaiSelect_);
    show(LbCFont, cbCFont, cbCFSize, codeText_);
    show(LbCSelect, cbCFont, cbCFSize, codeSelect_);
}

// The pattern list only applies to the estimate print kinds, so it is enabled only while 見積書 is
// chosen.
void TFrmDrv::RbMei1Click() { CbMeiPat->setEnabled(RbMei1->isChecked()); }

void TFrmDrv::Button8Click() {
    // Entry 0 of every band is 初期設定, so this resets all bands together.
    for (QComboBox* combo : ComboT) combo->setCurrentIndex(0);
}

// Button7Click: the detail column settings of the chosen print kind.
void TFrmDrv::Button7Click() {
    // Maps the choice to a print kind. 複合単価入力用 gives 4 and 請求書 gives 2. 見積書 gives 1 on entry 0, or
    // 10 plus the entry for a user pattern, so ユーザーパターン3 at entry 3 gives 13. Only user patterns
    // send and receive a pattern name.
    if (!services_.editDetailColumns) return;
    const int entry = CbMeiPat->currentIndex();
    int printKind = 1;
    if (RbMei3->isChecked()) printKind = 4;
    else if (RbMei2->isChecked()) printKind = 2;
    else if (entry > 0) printKind = 10 + entry;
    const QString pattern = printKind > 10 ? CbMeiPat->itemText(entry) : QString();
    const std::optional<QString> changed = services_.editDetailColumns(this, printKind, pattern);
    if (changed && printKind > 10) {
        // The possibly renamed pattern replaces the entry's text. Re-selecting the entry keeps it
        // current after the text change.
        CbMeiPat->setItemText(entry, *changed);
        CbMeiPat->setCurrentIndex(entry);
    }
}

// BtMIni3Click: the fields not overwritten from the item master.
void TFrmDrv::BtMIni3Click() {
    // The dialog starts from the copy's fOffHin text. On OK its answer is written back into the
    // copy, which is posted only when the options dialog itself is confirmed.
    if (!services_.editOverwriteFields) return;
    if (const auto offHin = services_.editOverwriteFields(this, row_.text(QStringLiteral("fOffHin"))))
        row_.set(QStringLiteral("fOffHin"), *offHin);
}

}  // namespace nm
