// The real NMLayoutV8 under Xvfb: a label and a print item made by a single
// click of the mouse, without dragging, take the platform label's own size,
// 65 x 17 pixels, at the point clicked; the saved layout holds them so.
#ifdef NMLAYOUTV8_PROGRAM

#include "layoutfile/layout_form.h"
#include "layoutfile/layout_reader.h"
#include "layoutfile/printitems/print_item_picker.h"
#include "layoutobjects/label_ex.h"
#include "program/program_run.h"
#include "program/x_session.h"
#include "support/scratch.h"

#include <QDir>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace nm::test::designer_clicks {
namespace {

// Where the page lies in the designer's window at its start: the Page
// Header at the 10 mm margins right of the ruler strip; the Detail band of
// the default estimate layout below the 40 mm header and the 10 mm column
// header. The label and print item tools of the tool bar.
const QPoint kPageHeader(93, 90);
const QPoint kDetail = kPageHeader + QPoint(0, 151 + 38);
const QPoint kLabelTool(309, 33), kPrintItemTool(387, 33);

// Moves the pointer to `p` of the window and clicks there, `count` times.
QStringList ClickAt(const QString& window, QPoint p, int count = 1) {
    return {QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(p.x()),
            QString::number(p.y()),      QStringLiteral("click"),    QStringLiteral("--repeat"),
            QString::number(count),      QStringLiteral("1")};
}

// A label's logical place in 0.1 mm.
struct Place {
    int left, top, width, height;
    bool operator==(const Place&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Place& p) {
        return out << p.left << ", " << p.top << ", " << p.width << " x " << p.height;
    }
};

class NoObjects : public printitems::DesignerObjects {
public:
    int CurPage() const override { return 1; }
    bool HasComponent(const QString&) const override { return false; }
    std::vector<printitems::BandGrid> BandGrids() const override { return {}; }
};

TEST(DesignerClicks, ALabelAndAPrintItemMadeByAClickTakeTheLabelsOwnSize) {
    XSession x;
    ASSERT_TRUE(x.Running()) << "Xvfb and xdotool are needed (scripts/install-deps.sh)";
    MessageRecorder messages;
    ProgramRun run{QStringLiteral(NMLAYOUTV8_PROGRAM)};
    ASSERT_TRUE(run.Ready());
    QDir().mkpath(run.File(QStringLiteral("layouts")));
    const QString saved = run.File(QStringLiteral("layouts/clicked.rp8"));

    ASSERT_TRUE(run.Start(x));
    const QString w = x.WaitForWindow(QStringLiteral("^レポートエディタ：無題$"), 60000);
    ASSERT_FALSE(w.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, w));

    // A label clicked at (20, 20) of the Page Header; the print item tool
    // clicked at (300, 10) of the Detail band, its first offered item
    // chosen by a double click in the picker.
    ASSERT_TRUE(x.Xdo(ClickAt(w, kLabelTool) + ClickAt(w, kPageHeader + QPoint(20, 20)) + ClickAt(w, kPrintItemTool) +
                      ClickAt(w, kDetail + QPoint(300, 10))));
    const QString picker = run.FocusedWindow(x, QStringLiteral("^印刷項目選択$"), 30000);
    ASSERT_FALSE(picker.isEmpty()) << run.Log().toStdString();
    NoObjects none;
    const int code = printitems::FillPrintItemList(1, 2, none).at(0).code.value_or(-1);
    ASSERT_TRUE(x.Xdo(ClickAt(picker, {150, 43}, 2)));
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("^印刷項目選択$"), 30000));

    // Saved under a name, then quit through the File menu.
    ASSERT_TRUE(run.Activate(x, w));
    ASSERT_TRUE(x.Xdo(KeyScript(60).Keys(QStringLiteral("ctrl+s")).Arguments()));
    ASSERT_TRUE(run.TypeFileName(x, kSaveAsDialog, saved)) << run.Log().toStdString();
    const QString named = x.WaitForWindow(QStringLiteral("^レポートエディタ：clicked\\.rp8$"), 30000);
    ASSERT_FALSE(named.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, named));
    ASSERT_TRUE(run.ChooseFromMenu(x, QStringLiteral("alt+f"), QStringLiteral("x")));
    EXPECT_EQ(run.WaitForExit(30000), 0) << run.Log().toStdString();

    TLayoutForm form;
    QString error;
    ASSERT_TRUE(FileLoadPro(form, saved, {}, &error)) << error.toStdString();
    std::optional<Place> label, item;
    const QString itemName = QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'));
    for (QWidget* child : form.findChildren<QWidget*>()) {
        auto* l = dynamic_cast<TNMLabelEx*>(child);
        if (!l) continue;
        const Place place{l->Size.Left(), l->Size.Top(), l->Size.Width(), l->Size.Height()};
        if (l->Caption() == QStringLiteral("ﾍﾟｰｼﾞ1ﾗﾍﾞﾙ1")) label = place;
        else if (l->objectName().startsWith(QStringLiteral("KPr")) && l->objectName().endsWith(itemName)) item = place;
    }
    // 65 x 17 pixels at 96 dots per inch: 17.2 x 4.5 mm; 20 pixels 5.3 mm,
    // 300 pixels 79.4 mm, 10 pixels 2.6 mm.
    EXPECT_EQ(label, (Place{53, 53, 172, 45}));
    EXPECT_EQ(item, (Place{794, 26, 172, 45})) << "print item " << code;
}

}  // namespace
}  // namespace nm::test::designer_clicks

#endif
