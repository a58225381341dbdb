// TFrExpRep "レポートファイル展開": lists the layout files embedded in the
// estimate file the open estimate was read from (or last saved to) and
// writes the ticked ones out again, all into one folder ("展開") or one by
// one under names chosen in a save dialog ("名前を付けて保存"). The
// estimate file is only read; a completed run closes the dialog with OK, a
// failed one keeps it open with the files written so far complete.
#pragma once

#include "estimatefile/layout_extraction.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace nm {

// What the save dialog is asked with for one layout.
struct LayoutSaveRequest {
    QString fileName;    // folder and name, or the name alone
    QString folder;      // the folder it opens in; empty: where the platform puts it
    QString filter;      // "description|pattern"
    QString defaultExt;  // without the dot
};

// The platform dialogs the extraction uses; tests answer them.
struct ExtractionDialogs {
    // The folder chosen, empty when cancelled.
    std::function<QString(QWidget* owner, const QString& caption, const QString& start)> chooseFolder;
    // The path chosen, empty when cancelled; the dialog asks before replacing a file.
    std::function<QString(QWidget* owner, const LayoutSaveRequest& request)> askSaveFile;
};

inline const QString kOverwriteQuestionTail = QStringLiteral("は既に存在します。上書きしますか？");

class TFrExpRep : public QDialog {
    Q_OBJECT
public:
    // `sourcePath`: fPass of the estimate's header; the folder comes from
    // "RepDir" of the ini.
    explicit TFrExpRep(const QString& sourcePath, ExtractionDialogs dialogs = {}, QWidget* parent = nullptr);

    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QLineEdit* EdFld = nullptr;
    QPushButton* Button1 = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton *BtOk = nullptr, *BtSaveAs = nullptr, *Button2 = nullptr;

    // The variant of the source file: 8, 7, 6, 5, 53 or 52; 0 without one.
    qint16 myVerNo = 0;

    void ListReports();
    void Button1Click();
    void BtOkClick();
    void BtSaveAsClick();
    // The tick of the first entry of that name, without regard to case.
    bool IsReportChecked(const QString& name) const;
    void List1ClickCheck();

private:
    void FormCreate();
    void ExtractReports(const std::vector<EmbeddedFile>& files);
    void SaveReportsAs(const std::vector<EmbeddedFile>& files);
    // Reads the source again and runs `run` over its layouts; OK closes the
    // dialog, an error keeps it open.
    void runOverLayouts(const std::function<void(const std::vector<EmbeddedFile>&)>& run);

    QString sourcePath_;
    const LayoutVariant* variant_ = nullptr;
    ExtractionDialogs dialogs_;
};

}  // namespace nm
