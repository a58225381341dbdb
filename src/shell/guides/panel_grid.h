// The control grid of the guides (DBCtrGrd1, DBCtrGrd2): records shown as
// panels, ColCount to a row and RowCount rows in the visible height, each
// panel with a right-aligned code label and one or two name labels. The
// labels of the current record's panel are drawn in the select colour, the
// others in the font colour. Enter and a double click choose the current
// record; Esc is handed on; the mouse wheel moves one record; other typed
// characters are swallowed.
#pragma once

#include "shell/guides/record_model.h"

#include <QColor>
#include <QTableView>
#include <functional>

namespace nm {

class PanelGrid : public QTableView {
    Q_OBJECT
public:
    explicit PanelGrid(QWidget* parent = nullptr);

    void setRecords(PagedRecords* records, QStringList labelFields);
    PanelModel& panels() { return model_; }
    // After the records were opened again (the current record goes to 0).
    void reload();

    int ColCount() const { return model_.colCount(); }
    void setColCount(int cols);
    int RowCount() const { return rows_; }
    void setRowCount(int rows);

    // The current record (-1 when the list is empty).
    int currentRecord() const;
    void setCurrentRecord(int record);

    // Label geometry: the code label's width, the gap to the names, the
    // height of one label line; a second name sits under the first.
    void setLabelGeometry(int codeWidth, int gap, int lineHeight);
    int lineHeight() const { return lineHeight_; }

    QColor myFontColor = Qt::white;
    QColor mySelectColor = Qt::yellow;
    void setBackColor(const QColor& color);
    QColor backColor() const { return back_; }

    std::function<void()> OnChoose;        // Enter, double click
    std::function<void()> OnEscape;        // Esc
    std::function<void()> OnRecordChanged; // the current record moved

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    class Painter;
    void fitSections();

    PanelModel model_;
    int rows_ = 1;
    int codeWidth_ = 40;
    int gap_ = 8;
    int lineHeight_ = 20;
    QColor back_{0, 128, 128};
};

}  // namespace nm
