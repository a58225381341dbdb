// TFrmExp "見積書ﾃｷｽﾄ出力設定": the estimate export dialog. The user picks
// the kind of file, whether the cover (header) fields go out, and which
// header and detail fields go out in which order; "出力" asks for the file,
// writes it and keeps the choice in ExpMei50.dat.
#pragma once

#include "app/exchange/estimate_export.h"
#include "app/exchange/export_settings.h"

#include <QDialog>
#include <functional>

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace nm {

class TFrmDbm;

// What the estimate window gives the dialog.
struct EstimateExportSource {
    TFrmDbm* dbm = nullptr;
    QString misNo;
    QString misNo2;                          // fMisNo2, the mail's subject
    QString settingsPath;                    // work folder + "ExpMei50.dat"
    std::vector<FieldRow> detailCatalogue;   // detailCatalogue()
    std::vector<FieldRow> firstDetailChoice;  // from the window's grid
    ShownHeaderTexts shown;
    // After the output flags were recomputed: the window refreshes its items.
    std::function<void()> itemsChanged;
    // Where the text writer tells how far it has come ("TblKen,Kbn,Mei OPEN",
    // "表紙出力", "明細出力"): the main window's status bar.
    std::function<void(const QString&)> showProgress;
};

// The output file dialog: returns the chosen name, empty when cancelled.
// The filter index is 1-based (the kind + 1).
using AskExportFile = std::function<QString(QWidget* owner, const QString& filter, int filterIndex)>;
// The question before replacing an existing file: true to replace it.
using AskOverwrite = std::function<bool(const QString& path)>;

// The mail choice TFrSelMail: 0 puts the export into the mail body, 1 sends
// the subject alone; -1 when the user cancelled.
using AskMailChoice = std::function<int(QWidget* owner)>;

struct ExportDialogServices {
    AskExportFile askFile;
    AskOverwrite askOverwrite;
    AskMailChoice askMailChoice;
};

// The save dialog (filters separated by ";;"), the question in a box and
// the mail choice dialog, for the parts of `services` left empty.
ExportDialogServices withDefaultServices(ExportDialogServices services);

class TFrmExp : public QDialog {
    Q_OBJECT
public:
    TFrmExp(EstimateExportSource source, ExportDialogServices services = {}, QWidget* parent = nullptr);

    // 0 normal mode; 1 mail mode, in which the settings file is never read
    // or written.
    int OwnerSW = 0;
    // In mail mode: the item the opener's mail choice answered.
    int MailChoice = 1;
    QString myIniFileName;

    // 1 reads the settings file into the dialog, 0 writes the dialog to it.
    void InOutStrGrd(int mode);
    // BtnAddClick, BtnDelClick: on the tab showing, the available row
    // selected is added to the chosen list, the chosen row selected removed.
    void BtnAddClick();
    void BtnDelClick();
    // Moves a chosen row of the tab showing (as a drag does).
    void moveChosenRow(int from, int to);
    virtual void BtnOkClick();
    // Asks for the file and writes it and the settings; false when the user
    // cancelled the file dialog or declined to replace a file.
    bool SaveExportFile();
    // "ﾒｰﾙ送信...": the mail choice (in mail mode the opener's); item 0 puts
    // the chosen kind's export, built in memory, into the body; item 1 writes
    // the export file as "出力" does (normal mode) and attaches it. Then the
    // mail is handed over, the settings written and the dialog accepted.
    virtual void BtnMailClick();
    // Turns the dialog into "ﾒｰﾙ送信設定" for a mail with the export in its
    // body: "ﾒｰﾙ送信..." in the place of "出力", which is hidden, and only
    // the text kinds offered (a stored HTML or workbook kind shows as CSV).
    void enterMailSettings();
    // The export of the chosen kind as mail body lines.
    QStringList mailBodyLines();

    // The dialog's state as the settings file holds it.
    ExportSettings settings() const;
    void applySettings(const ExportSettings& settings);

    QButtonGroup* rKind = nullptr;
    QCheckBox* CbHyousi = nullptr;
    QTabWidget* PgCtrl1 = nullptr;
    QTableWidget* InGrd1 = nullptr;
    QTableWidget* InGrd2 = nullptr;
    QTableWidget* ExpGrd1 = nullptr;
    QTableWidget* ExpGrd2 = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* BtnAdd = nullptr;
    QPushButton* BtnDel = nullptr;
    QPushButton* BtnMail = nullptr;

protected:
    // The form alone, without catalogues, choice or settings: the export
    // dialogs derived from this one fill their own.
    TFrmExp(ExportDialogServices services, QWidget* parent);
    void setCatalogues(const std::vector<FieldRow>& detail, const std::vector<FieldRow>& header);
    // The kind chosen in rKind (0 when none).
    int kindIndex() const;
    // Asks for the output file (`filter`, the kind's filter first chosen),
    // adds the kind's extension to a name without one and asks before
    // replacing a file; empty when the user cancelled or declined.
    QString askOutputFile(const QString& filter, int kind);

    ExportDialogServices services_;

private:
    bool detailTab() const;
    ChosenFields& chosen() { return detailTab() ? detail_ : header_; }
    QTableWidget* chosenGrid() const;
    void fillChosen(QTableWidget* grid, const ChosenFields& list);
    void SetGyoNo();

    ExportRequest exportRequest() const;
    // The bytes of a text or HTML export; the text writer shows its progress.
    QByteArray exportBytes(const ExportRequest& request);
    void showProgress(const QString& text);

    EstimateExportSource source_;
    QString exportedFile_;  // the file SaveExportFile wrote last
    QBoxLayout* buttonRow_ = nullptr;
    ChosenFields header_;
    ChosenFields detail_;
};

// The output kinds' extension (".txt", ".csv", ".htm", ".xlsx").
QString exportExtension(int kind);
// A name without extension gets the kind's; the workbook's ".xls" becomes
// ".xlsx".
QString withExportExtension(const QString& path, int kind);

}  // namespace nm
