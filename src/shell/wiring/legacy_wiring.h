// The estimate window's "見積書変換(&C)..." (N11Click): posts pending edits,
// warns of construction item numbers of 200 and more, recomputes the item
// flags and shows the conversion dialog TFrmCvt1 on the window's estimate.
// The main window's "ガルダンのファイルを開く..." (MnReadGaldanClick): the
// import form TFrReadGaldan, whose estimate OpenGaldanFile opens.
#pragma once

class QString;

namespace nm {

class TFrmMain;
class TFrmMis;
class TFrReadGaldan;
struct ConversionSource;
struct MainWindowServices;

// Opens the import's temporary estimate file in a new estimate window under
// the name of the file chosen in the form (fPass), recalculates it, and
// adds the two totals to the form's log and clears `ok` when they differ;
// clears `ok` when nothing was opened.
void OpenGaldanFile(TFrReadGaldan& form, const QString& estimateFile, bool& ok);

// Shows the import form without blocking the main window; the form frees
// itself when closed. Nothing without a data module.
TFrReadGaldan* MnReadGaldanClick(TFrmMain& main);

// Registers MnReadGaldanClick with the main window's commands.
void addGaldanImportServices(MainWindowServices& services);

// The window's estimate as the conversion writers take it.
ConversionSource conversionSourceOf(TFrmMis& window);

void N11Click(TFrmMis& window);
// "レポートファイルを展開(&R)...": the extraction dialog TFrExpRep on the
// file the estimate was read from or last saved to.
void N15Click(TFrmMis& window);

// Registers the commands with the estimate windows' command register.
void registerLegacyCommands();

}  // namespace nm
