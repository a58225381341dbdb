// The estimate window's "見積書変換(&C)..." (N11Click): posts pending edits,
// warns of construction item numbers of 200 and more, recomputes the item
// flags and shows the conversion dialog TFrmCvt1 on the window's estimate.
#pragma once

namespace nm {

class TFrmMis;
struct ConversionSource;

// The window's estimate as the conversion writers take it.
ConversionSource conversionSourceOf(TFrmMis& window);

void N11Click(TFrmMis& window);
// "レポートファイルを展開(&R)...": the extraction dialog TFrExpRep on the
// file the estimate was read from or last saved to.
void N15Click(TFrmMis& window);

// Registers the commands with the estimate windows' command register.
void registerLegacyCommands();

}  // namespace nm
