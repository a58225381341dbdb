// The main window's "明細の画像(&G)": the picture window on the active
// estimate's current detail line; see line_picture_command.h.
#include "shell/wiring/line_picture_command.h"

#include "editor/window/estimate_window.h"
#include "masters/pictures/picture_window.h"
#include "shell/window/command_register.h"

namespace nm {

void MnImageClick(TFrmMain& main) {
    // Works on the global active estimate window; with none the command does nothing.
    TFrmMis* mis = FrmMis;
    if (!mis) return;
    TFrImage form(&main);
    PictureLine line;
    line.table = &mis->TblMei;
    line.source = &mis->DsrMei;
    // The grid's row-select option is read each time the picture window asks, not once.
    line.rowSelect = [mis] { return bool(mis->DBGrd1->Options() & dgRowSelect); };
    // Any change made in the picture window sets the estimate's SaveFlg.
    line.changed = [mis] { mis->state().SaveFlg = true; };
    form.DrawImage(line);
    // The title is the current line's fMei, empty when the detail table is closed or has no lines.
    form.setWindowTitle(mis->TblMei.Active() && !mis->TblMei.IsEmpty() ? mis->TblMei.FieldByName("fMei").AsString()
                                                                       : QString());
    form.exec();
}

void addLinePictureCommand(CommandRegister& commands) {
    // The handler dereferences ctx.main, so the context must carry the main window.
    commands.add(QStringLiteral("MnImageClick"), [](const CommandContext& ctx) { MnImageClick(*ctx.main); });
}

}  // namespace nm
