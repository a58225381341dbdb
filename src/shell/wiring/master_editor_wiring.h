// The small master editors in the main window's "マスタ登録(&N)" menu, and
// the estimate window's condition-name and print-header pickers
// ("条件名変更(&J)...", "明細ヘッダ選択(&A)...").
#pragma once

namespace nm {

struct MainWindowServices;

void addMasterEditorServices(MainWindowServices& services);

}  // namespace nm
