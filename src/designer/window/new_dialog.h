// TFrmNew, the report kind of a new layout: "新規作成" with the six kinds a
// new layout can have.
#pragma once

#include <QDialog>

#include <optional>

class QButtonGroup;

namespace nm::designer {

class TFrmNew : public QDialog {
public:
    explicit TFrmNew(QWidget* parent = nullptr);
    // RGrpNew's item index (0 "見積書" ... 5 "件名一覧表").
    int ItemIndex() const;

private:
    QButtonGroup* RGrpNew;
};

// Shows the dialog; the chosen report kind (item index + 1), none on Cancel.
std::optional<int> AskNewReportKind(QWidget* parent);

}  // namespace nm::designer
