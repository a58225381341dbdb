// The guides' choices written into an estimate window; see
// estimate_guide_target.h.
#include "shell/guides/estimate_guide_target.h"

#include "app/calc/calc_support.h"
#include "controls/bound/db_edit.h"
#include "editor/window/estimate_window.h"
#include "editor/guides/guide_follow.h"

namespace nm {

namespace {

// Owned by the estimate window as a QObject child, so it is deleted with the window; its object
// name lets guideTargetOf find it again.
class EstimateGuideTarget : public QObject, public GuideTarget {
public:
    explicit EstimateGuideTarget(TFrmMis& w) : QObject(&w), w_(w) { setObjectName(QStringLiteral("nmGuideTarget")); }

    QString focusedCoverControl() const override {
        // A name is returned only when the cover page is active and the focused widget is the very
        // widget registered under its name.
        if (w_.activePage() != kPageCover) return {};
        QWidget* focused = w_.focusWidget();
        if (!focused) return {};
        const auto it = w_.coverEdits.find(focused->objectName());
        return it != w_.coverEdits.end() && it->second == focused ? focused->objectName() : QString();
    }

    bool detailGridActive() const override {
        if (w_.activePage() != kPageDetail) return false;
        QWidget* focused = w_.focusWidget();
        // The grid counts whether it has the focus itself or through its in-place editor.
        return focused && (focused == w_.DBGrd1 || focused == w_.DBGrd1->InplaceEditor());
    }

    QString selectedColumn() const override { return w_.selectedGridField(); }

    std::optional<int> lineCode() const override {
        // There is no line when the table is empty, unless a new one is being inserted; a blank
        // code also gives none.
        if (w_.TblMei.IsEmpty() && w_.TblMei.State() != db::DataSetState::Insert) return std::nullopt;
        db::Field* code = w_.TblMei.FindField(QStringLiteral("fHinCD"));
        if (!code || code->AsString().trimmed().isEmpty()) return std::nullopt;
        return LineCode(*code);
    }

    int lineKind() const override {
        // 0 when there is no line or the table has no fGyoKu field.
        if (w_.TblMei.IsEmpty() && w_.TblMei.State() != db::DataSetState::Insert) return 0;
        db::Field* kind = w_.TblMei.FindField(QStringLiteral("fGyoKu"));
        return kind ? kind->AsInteger() : 0;
    }

    void setCoverText(const QString& control, const QString& text) override {
        const auto it = w_.coverEdits.find(control);
        auto* edit = it == w_.coverEdits.end() ? nullptr : qobject_cast<TDBEdit*>(it->second);
        // A control not in coverEdits, not a TDBEdit, or without a bound field is ignored.
        if (!edit || !edit->Field()) return;
        // Edit comes before the write and RecordChanged after it, so the bound controls show the
        // new text.
        w_.DsrKen.Edit();
        edit->Field()->SetText(text);
        w_.DsrKen.RecordChanged();
    }

    void focusHeaderField(const QString& field) override {
        for (const auto& [name, widget] : w_.coverEdits) {
            auto* edit = qobject_cast<TDBEdit*>(widget);
            // Field names are compared without regard to case; the first match gets the focus, and
            // no match does nothing.
            if (edit && edit->DataField().compare(field, Qt::CaseInsensitive) == 0) {
                edit->setFocus();
                return;
            }
        }
    }

    void setLineField(const QString& field, const QVariant& value) override {
        // The same Edit, write, RecordChanged order as the cover.
        w_.DsrMei.Edit();
        w_.TblMei.FieldByName(field).SetValue(value);
        w_.DsrMei.RecordChanged();
    }

    void setItemCode(int code) override {
        // KouFLG is set before the line is edited.
        w_.state().KouFLG = 2;
        w_.DsrMei.Edit();
        w_.TblMei.FieldByName("fHinCD").SetAsString(QString::number(code));
        w_.DsrMei.RecordChanged();
        // The column entry runs again for the filled line.
        if (w_.DBGrd1->OnColEnter)
            w_.DBGrd1->OnColEnter();
        else
            followDetailColumn(w_);
    }

private:
    TFrmMis& w_;
};

}  // namespace

GuideTarget* guideTargetOf(TFrmMis& window) {
    auto* target = dynamic_cast<EstimateGuideTarget*>(
        window.findChild<QObject*>(QStringLiteral("nmGuideTarget"), Qt::FindDirectChildrenOnly));
    return target ? target : new EstimateGuideTarget(window);
}

// Null while no estimate window exists.
GuideTarget* activeGuideTarget() { return FrmMis ? guideTargetOf(*FrmMis) : nullptr; }

}  // namespace nm
