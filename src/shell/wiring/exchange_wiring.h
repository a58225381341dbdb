// The estimate window's data exchange commands: "見積書テキスト出力(&E)..."
// (MnExpClick) opens the estimate export dialog, "見積明細テキスト入力(&T)..."
// (MnInpMeiClick) the CSV import of detail lines.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace nm {

class TFrmMis;
struct EstimateExportSource;
struct ShownHeaderTexts;

// The texts the window's cover shows for the coded header fields.
ShownHeaderTexts shownHeaderTextsOf(TFrmMis& window);

// What the export dialog takes from the window: its estimate, its detail
// grid's columns and the names its cover shows for coded header fields.
EstimateExportSource exportSourceOf(TFrmMis& window);

// MnExpClick: posts pending edits, stops when the totals check fails and
// shows the export dialog.
void MnExpClick(TFrmMis& window);

// Send1Click "送信(&D)..." and the tool button "ﾒｰﾙ送信": the mail choice
// (through `askChoice`, else TFrSelMail with item 1 chosen); item 1 mails the
// estimate number alone without showing anything, item 0 posts pending edits
// and shows the export dialog as "ﾒｰﾙ送信設定", whose changes serve this mail
// only.
void Send1Click(TFrmMis& window, const std::function<int(QWidget*)>& askChoice = {});

// MnInpMeiClick: asks for the CSV file (through `askFile`, the file dialog
// when empty), shows the import dialog and, when lines were imported, the
// construction item again.
void MnInpMeiClick(TFrmMis& window, const std::function<QString(QWidget*)>& askFile = {});

// Registers the commands with the estimate windows' command register.
void registerExchangeCommands();

}  // namespace nm
