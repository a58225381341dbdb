// The tool's .nm8 writer over the estimate program's.
#include "migrate/converted_file.h"

#include "estimatefile/nm8/nm8_writer.h"

namespace nm::migrate {

void WriteConvertedFile(const QString& fileName, ConvTables& tables, const ToolState& state,
                        const QString& layoutFolder) {
    nm8::SaveContext context{tables.TblGrd, tables.TblMem, tables.TblRep};
    nm8::WindowState window;
    window.treeHidden = false;
    window.detailPattern = state.MeiPatNo;
    window.memoTab1 = state.fMem1Str;
    window.memoTab2 = state.fMem2Str;
    context.window = window;
    context.reportFolder = layoutFolder;
    // No save history: context.saveLog stays unset.
    nm8::SaveMisFile8(fileName, nm8::kModeWindow, tables.TblKen, tables.TblMei, tables.TblKbn, context);
}

}  // namespace nm::migrate
