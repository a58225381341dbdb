// A layout with every object kind on layouts 1, 2 and 3 for the designer's
// reader and writer tests: fonts, colours, a stacking order unlike the
// creation order, a linked pair of detail grids, a picture; and a full
// description of each object to compare layouts field by field.
#pragma once

#include "designer/files/surface_page.h"
#include "designer/surface/design_surface.h"
#include "designer/window/main_window.h"
#include "layoutobjects/grids/hiroi_grid.h"
#include "layoutobjects/grids/line_grid_ex.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/image_ex.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/shape_ex.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QMap>

#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace nm::test {

// Builds a 3 x 2 picture, green except one red pixel at (1,1), and returns it encoded as BMP
// bytes. The single odd pixel means the picture is not uniform, so where each pixel lands matters
// when the picture's bits are hashed in DescribeObjects.
inline QByteArray SamplePicture() {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    image.setPixel(1, 1, qRgb(255, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Creates a T, names it and hands it to the window's surface on the given band, then returns it so
// the caller can set its fields. The name carries the kind prefix, the layout digit and a serial,
// which the rest of these tests rely on.
template <typename T>
T* AddObject(designer::TForm1& window, const QString& name, int band) {
    auto* object = new T;
    object->setObjectName(name);
    window.Surface()->AddObject(object, window.Surface()->Band(band));
    return object;
}

inline void AddEveryKind(designer::TForm1& window) {
    using namespace designer;
    // The page fields are set before SetPageLayout so the page layout is computed from five rows
    // and from this row 2.
    window.Page.KouGrd1[0][kKouRows] = "5";
    window.Page.KouGrd1[2] = KouRow{"別紙", "30", "10", "8", "10", "4", ""};
    SetPageLayout(window.Page);
    // sample(n) is the sample text of print item n under this page's settings and report kind;
    // captions and column strings below are filled from it.
    const auto sample = [&](int n) { return printitems::PrintItemSampleText(n, SampleSettingsOf(window.Page, window.RepKind)); };
    for (int layout = 1; layout <= 3; ++layout) {
        const QString d = QString::number(layout);
        // Names end in the layout digit and then the serial. For layout 2 this gives "SPrt22" and
        // "LPrt22", and detail grids "MPrt23" and "MPrt24" (2 * s - 1 = 3, 2 * s = 4).
        const int s = layout;  // serial numbers follow creation order
        auto* shape = AddObject<TNMShapeEx>(window, "SPrt" + d + QString::number(s), 1);
        // Left is 10, 20 or 30, so the three shapes differ and a shape read into the wrong layout
        // fails the comparison.
        shape->Size.SetLeft(10 * layout), shape->Size.SetTop(20), shape->Size.SetWidth(300), shape->Size.SetHeight(40);
        shape->SetShape(nmsCircle);
        shape->SetBrush(QBrush(QColor(1, 2, 3), Qt::CrossPattern));
        shape->SetPen(QPen(QColor(200, 100, 50), 3, Qt::DashLine));
        auto* label = AddObject<TNMLabelEx>(window, "LPrt" + d + QString::number(s), 3);
        label->Size.SetLeft(5), label->Size.SetTop(6), label->Size.SetWidth(700), label->Size.SetHeight(80);
        label->SetCaption("御見積書" + d);
        // Font size is 15, 16 or 17 by layout, so a font taken from another layout is caught.
        label->SetFont({"ＭＳ ゴシック", 14 + layout, fsBold | fsUnderline, QColor(0, 0, 255)});
        label->SetAlignment(taRightJustify);
        // Unlike the others, this name ends in 27, the print item whose sample text it shows, not
        // in a serial.
        auto* item = AddObject<TNMLabelEx>(window, "KPrt" + d + "27", 1);
        item->Size.SetLeft(100), item->Size.SetTop(200), item->Size.SetWidth(500), item->Size.SetHeight(60);
        item->SetCaption(sample(27));
        item->SetRectColor(Qt::red);
        item->SetShowYen(true), item->SetShowKanma(true), item->SetFontSpace(2), item->SetWordWrap(true);
        item->HsyCD = 7;
        item->SetFont({"ＭＳ 明朝", 9, fsItalic, QColor(0, 128, 0)});
        auto* image = AddObject<TNMImageEx>(window, "IPrt" + d + QString::number(s), 4);
        image->Size.SetLeft(50), image->Size.SetTop(10), image->Size.SetWidth(100), image->Size.SetHeight(90);
        image->LoadPicture(SamplePicture());
        // AutoSize is on only in layout 2 and the translucent background only in layout 3, so each
        // flag is set on exactly one layout and mixing layouts shows.
        image->AutoSize = layout == 2;
        image->setAttribute(Qt::WA_TranslucentBackground, layout == 3);
        auto* lines = AddObject<TNMLineGridEx>(window, "GPrt" + d + QString::number(s), 3);
        lines->Size.SetLeft(0), lines->Size.SetTop(100), lines->Size.SetWidth(600), lines->Size.SetHeight(100);
        // Three columns have two inner lines, ColLines(0) and ColLines(1). DescribeObjects records
        // exactly these, for c + 1 < ColCount.
        lines->SetColCount(3);
        lines->SetRowCount(2);
        lines->SetColLines(0, 40), lines->SetColLines(1, 90);
        lines->SetTopPen(QPen(Qt::black, 2, Qt::DotLine));  // one pen colour per grid
        auto* grid = AddObject<TNMMeisaiGridEx>(window, "MPrt" + d + QString::number(2 * s - 1), 2);
        grid->SetColCount(4);
        // -1 marks a column with no print item. That column gets the fixed text "摘要" instead of
        // sample text.
        const int items[] = {1, -1, 29, 30};
        for (int c = 0; c < 4; ++c) {
            // Widths are 10, 15, 20 and 25 for columns 0 to 3.
            grid->SetColWidth(c, 10 + 5 * c);
            grid->SetPrintNo(c, int16_t(items[c]));
            grid->SetColStrings(c, items[c] < 0 ? QStringLiteral("摘要") : sample(items[c]));
        }
        grid->SetColAlign(2, taCenter), grid->SetColLayout(2, tlBottom), grid->SetColKanma(2, true);
        grid->SetColWrap(3, true);
        // The four sides differ, so a swapped side shows in the description.
        grid->OffRect = {4, 3, 2, 1};
        // On the detail band: the layout's rows of its detail height.
        const int rows = layout == 3 ? 4 : 5, rowHeight = layout == 3 ? 80 : 100;
        // Layout 3 gets 4 rows of 80, a height of 320. The others get 5 rows of 100, a height of
        // 500.
        grid->SetRowCount(rows);
        grid->Size.SetWidth(900), grid->Size.SetHeight(int16_t(rows * rowHeight));
        // The header grid sits on band 4 with the even serial. It is linked to the detail grid by
        // an equal LinkNo (the layout number) and by each naming the other in LinkObject.
        auto* head = AddObject<TNMMeisaiGridEx>(window, "MPrt" + d + QString::number(2 * s), 4);
        head->SetColCount(2);
        head->SetColStrings(0, "品名"), head->SetColStrings(1, "数量");
        head->SetRowCount(1);
        head->Size.SetTop(0), head->Size.SetWidth(400), head->Size.SetHeight(100);
        grid->LinkNo = head->LinkNo = uint16_t(layout);
        grid->LinkObject = head->objectName();
        head->LinkObject = grid->objectName();
        auto* hiroi = AddObject<TNMHiroiGrid>(window, "HPrt" + d + QString::number(s), 1);
        hiroi->SetColCount(4);
        // The fractional 12.5 checks that non-integer widths survive. Only columns 0 and 1 are
        // set, matching the two columns ColumnsText reads for this grid.
        hiroi->SetColWidth(0, 12.5L), hiroi->SetColWidth(1, 20);
        hiroi->SetPrintNo(0, 300), hiroi->SetPrintNo(1, 301);
        hiroi->SetColStrings(0, sample(300)), hiroi->SetColStrings(1, sample(301));
        hiroi->SetRowCount(3);
        // The fractional left of 1.5 is also compared in DescribeObjects.
        hiroi->Size.SetLeft(1.5L), hiroi->Size.SetTop(30), hiroi->Size.SetWidth(65), hiroi->Size.SetHeight(24);
        // Stacking unlike creation order: the shape to the front.
        shape->raise();
    }
}

// Writes colour name, width and style number. For example, the shape's 3-wide dashed pen in
// QColor(200, 100, 50) gives "#c86432/3/2".
inline QString PenText(const QPen& p) {
    return QStringLiteral("%1/%2/%3").arg(p.color().name()).arg(p.width()).arg(int(p.style()));
}
// Writes name, size, style and colour name, with the style flags printed as one number.
inline QString FontText(const LayoutFont& f) {
    return QStringLiteral("%1/%2/%3/%4").arg(f.Name).arg(f.Size).arg(f.Style).arg(f.Color.name());
}

template <typename Grid>
QString GridText(const Grid& g) {
    // Column and row counts, brush colour and style, then the six pens: left, top, right, bottom,
    // horizontal and vertical.
    QStringList t{QString::number(g.ColCount()), QString::number(g.RowCount()), g.Brush().color().name(),
                  QString::number(int(g.Brush().style())), PenText(g.LeftPen()), PenText(g.TopPen()),
                  PenText(g.RightPen()), PenText(g.BottomPen()), PenText(g.HorPen()), PenText(g.VerPen())};
    return t.join(',');
}

template <typename Grid>
QString ColumnsText(const Grid& g, int count) {
    QStringList t;
    // One bracketed entry of ten fields per column, for the first count columns. ColFont's result
    // is dereferenced, so it must be non-null for each of them.
    for (int c = 0; c < count; ++c)
        t << QStringLiteral("[%1|%2|%3|%4|%5|%6|%7|%8|%9|%10]")
                 .arg(double(g.ColWidth(c)))
                 .arg(g.ColString(c))
                 .arg(g.ColPrintNo(c))
                 .arg(int(g.ColAlign(c)))
                 .arg(int(g.ColLayout(c)))
                 .arg(FontText(*g.ColFont(c)))
                 .arg(g.ColKanma(c))
                 .arg(g.ColYen(c))
                 .arg(g.ColFontSpace(c))
                 .arg(g.ColCode1(c));
    return t.join(',');
}

// Every field of every layout object, by name.
inline QMap<QString, QString> DescribeObjects(designer::TForm1& window) {
    using namespace designer;
    // Keyed by object name, so the map is sorted by name. Two objects with one name would leave
    // only the later one.
    QMap<QString, QString> out;
    DesignSurface& surface = *window.Surface();
    for (QWidget* w : surface.Objects().Objects()) {
        // Each description starts with the band, then the stacking index, then the fields of the
        // object's kind.
        QStringList t{QString::number(BandOf(surface, w))};
        const auto size = [&](const auto& s) {
            t << QStringLiteral("%1,%2,%3,%4").arg(double(s.Left())).arg(double(s.Top())).arg(double(s.Width())).arg(double(s.Height()));
        };
        // The stacking order: the index among the band's layout objects.
        int z = 0;
        // z counts earlier sibling widgets whose names pass IsLayoutObjectName, so other children
        // of the band do not shift it.
        for (QObject* c : w->parentWidget()->children()) {
            if (c == w) break;
            if (c->isWidgetType() && IsLayoutObjectName(c->objectName())) ++z;
        }
        t << QString::number(z);
        // The first cast that matches decides the fields. An object of none of these kinds is
        // described by band and stacking index alone.
        if (auto* s = dynamic_cast<TNMShapeEx*>(w)) {
            size(s->Size);
            t << QString::number(s->Shape()) << PenText(s->Pen()) << s->Brush().color().name()
              << QString::number(int(s->Brush().style()));
        } else if (auto* l = dynamic_cast<TNMLabelEx*>(w)) {
            size(l->Size);
            t << l->Caption() << FontText(l->Font()) << QString::number(l->Alignment()) << QString::number(l->AutoSize())
              << QString::number(l->ShowYen()) << QString::number(l->ShowKanma()) << QString::number(l->FontSpace())
              << QString::number(l->HsyCD) << QString::number(l->WordWrap()) << l->RectColor().name();
        } else if (auto* i = dynamic_cast<TNMImageEx*>(w)) {
            size(i->Size);
            // The picture is compared by a hash of its pixel bits rather than by its encoded
            // bytes.
            t << QString::number(i->AutoSize) << QString::number(i->Stretch)
              << QString::number(i->testAttribute(Qt::WA_TranslucentBackground))
              << QString::number(qHashBits(i->Picture().constBits(), i->Picture().sizeInBytes()));
        } else if (auto* g = dynamic_cast<TNMLineGridEx*>(w)) {
            size(g->Size);
            t << GridText(*g);
            // Inner column lines: ColCount - 1 values.
            for (int c = 0; c + 1 < g->ColCount(); ++c) t << QString::number(g->ColLines(c));
        } else if (auto* m = dynamic_cast<TNMMeisaiGridEx*>(w)) {
            size(m->Size);
            t << GridText(*m) << ColumnsText(*m, m->ColCount()) << QString::number(m->LinkNo) << m->LinkObject
              << QStringLiteral("%1,%2,%3,%4").arg(m->OffRect.Left).arg(m->OffRect.Top).arg(m->OffRect.Right).arg(m->OffRect.Bottom);
            for (int c = 0; c < m->ColCount(); ++c) t << QString::number(m->ColWrap(c));
        } else if (auto* h = dynamic_cast<TNMHiroiGrid*>(w)) {
            size(h->Size);
            // Only the first two columns of the take-off grid are compared, the ones AddEveryKind
            // fills.
            t << GridText(*h) << ColumnsText(*h, 2) << QString::number(h->LinkNo);
        }
        out.insert(w->objectName(), t.join(';'));
    }
    return out;
}

// The two descriptions compared object by object.
inline void ExpectSameObjects(const QMap<QString, QString>& actual, const QMap<QString, QString>& expected) {
    // The key lists are compared first, so a missing or extra object is reported. Each expected
    // object is then checked by name; an actual without that key yields an empty string from
    // value() and fails with the name shown.
    EXPECT_EQ(actual.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) EXPECT_EQ(actual.value(it.key()), it.value()) << it.key().toStdString();
}

}  // namespace nm::test
