// The breakdown print flag commands.
#include "editor/lines/print_flag_commands.h"

#include "app/calc/item_tree.h"
#include "app/data_module.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/faces/line_host.h"

#include <QLabel>

namespace nm {

namespace {

// Each listed item's tree node gets the image for flg.
void markNodes(LineHost& w, const std::vector<int>& items, int flg) {
    for (int kouNo : items) w.SetTreeViewImage(kouNo, flg);
}

void clearAll(LineHost& w) {
    // Item 0 with flag 0 covers the whole estimate; the returned items' nodes all get image 0, and
    // the header is rebuilt unless item 0 is shown.
    markNodes(w, SetKouPrtFlg(*FrmDbm, w.Name(), 0, 0), 0);
    w.TblKbn.Refresh();
    if (w.LKouNo->text() != QLatin1String("0")) w.SetMeisaiHeader();
}

}  // namespace

void MnPrtYesClick(LineHost& w, const QString& sender) {
    // "A1" is the clear-all item; the other items set one flag.
    if (sender == QLatin1String("A1")) {
        clearAll(w);
        return;
    }
    // The popup's items act through the menu's own.
    const bool yes = sender.startsWith(QLatin1String("MnPrtYes"));
    // The popup's items end in '2' and pass true; the call at the end passes false.
    w.MnPrtFlgClick(sender.endsWith(QLatin1Char('2')));
    if (!w.TblKbn.Active() || w.TblKbn.IsEmpty()) return;
    const int kouNo = w.TblKbn.FieldByName("fKouNo").AsInteger();
    if (kouNo <= 0) return;
    const int f = yes ? 0 : 1;
    // A flag that already has the value changes nothing, neither tree nor header.
    if (w.TblKbn.FieldByName("fPrtFlg").AsInteger() == f) return;
    w.TblKbn.Edit();
    w.TblKbn.FieldByName("fPrtFlg").SetAsInteger(f);
    w.TblKbn.Post();
    w.SetTreeViewImage(kouNo, f);
    // The descendants take the same flag, and their nodes are marked with it.
    markNodes(w, SetKouPrtFlg(*FrmDbm, w.Name(), kouNo, f), f);
    w.TblKbn.Refresh();
    w.MnPrtFlgClick(false);
    w.SetMeisaiHeader();
}

void registerPrintFlagCommands() {
    estimateCommands().addOn<LineHost>(QStringLiteral("MnPrtYesClick"), MnPrtYesClick);
}

}  // namespace nm
