// The main window's command "明細の画像(&G)" (MnImageClick).
#pragma once

namespace nm {

class CommandRegister;
class TFrmMain;

// Shows the picture window on the active estimate's current detail line.
void MnImageClick(TFrmMain& main);

void addLinePictureCommand(CommandRegister& commands);

}  // namespace nm
