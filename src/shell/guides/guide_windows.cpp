// The main window's guide windows; see guide_windows.h.
#include "shell/guides/guide_windows.h"

#include "app/data_module.h"
#include "editor/guides/guide_follow.h"
#include "editor/window/estimate_window.h"
#include "platform/utf8_text.h"
#include "shell/guides/estimate_guide_target.h"
#include "shell/window/command_register.h"

#include <QAction>
#include <QApplication>
#include <QStatusBar>
#include <QTableView>
#include <QWindow>

#include <functional>

namespace nm {

namespace {


constexpr char kObjectName[] = "nmGuideWindows";

// The name of the current item master for the material guide's caption:
// the folder registry row whose code is the settings' fHikCD.
QString itemMasterName() {
    if (!FrmDbm || !FrmDbm->TblDrv.Active() || FrmDbm->TblDrv.IsEmpty()) return {};
    db::Field* hikCD = FrmDbm->TblDrv.FindField(u("fHikCD"));
    if (!hikCD || hikCD->IsNull()) return {};
    db::Table& hik = FrmDbm->TblHik;
    const bool wasOpen = hik.Active();
    if (!wasOpen) hik.Open();
    QString name;
    if (hik.Locate(u("fCD"), {hikCD->AsInteger()})) name = hik.FieldByName("fMei").AsString();
    if (!wasOpen) hik.Close();
    return name;
}

// What the window manager's frame adds to a window's size.
QSize frameOf(const QWidget& w) { return w.frameGeometry().size() - w.size(); }

// Gives the guide `bounds` with its frame: its own size is the bounds less
// the frame as far as it is known now.
void setFrameBounds(QWidget& guide, const QRect& bounds) {
    const QSize frame = frameOf(guide);
    guide.resize(std::max(1, bounds.width() - frame.width()), std::max(1, bounds.height() - frame.height()));
    guide.move(bounds.topLeft());
}

// Places a guide once more when the window manager has framed it. The
// window manager frames the guide only once it is shown, so the frame is not
// yet known when the guide is placed; the platform learns it by the time the
// framed window is first painted, without a move. When the frame has
// appeared (or changed size), `place` runs once with the frame known, so
// that the frame stands where it was meant to (saved bounds, the status
// bar's top) rather than the guide itself; later moves are the user's.
class PlaceWhenFramed : public QObject {
public:
    PlaceWhenFramed(QWidget& guide, std::function<void()> place)
        : QObject(&guide), guide_(guide), place_(std::move(place)), framed_(frameOf(guide)) {
        guide.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == &guide_ && guide_.isVisible() &&
            (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Paint) && frameOf(guide_) != framed_) {
            guide_.removeEventFilter(this);
            place_();
            deleteLater();
        }
        return false;
    }

private:
    QWidget& guide_;
    std::function<void()> place_;
    QSize framed_;
};

// Shows the guides once more when the main window has come on the screen.
// The window manager keeps a tool window in front of the window it belongs
// to only when it knew that window when the tool window came; guides shown
// while the main window is still being shown (an estimate named on the
// command line opens at its first show) came before it and would stay
// behind it. Shown again once the main window is exposed (and so managed),
// they belong to it.
class ShowAgainWithMain : public QObject {
public:
    ShowAgainWithMain(QWindow& main, std::function<QList<QWidget*>()> guides)
        : QObject(&main), main_(main), guides_(std::move(guides)) {
        main.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &main_ && event->type() == QEvent::Expose && main_.isExposed()) {
            main_.removeEventFilter(this);
            for (QWidget* guide : guides_()) {
                if (!guide || !guide->isVisible()) continue;
                guide->hide();
                guide->show();
            }
            deleteLater();
        }
        return false;
    }

private:
    QWindow& main_;
    std::function<QList<QWidget*>()> guides_;
};

}  // namespace

GuideWindows::GuideWindows(TFrmMain& main, GuideHost host) : QObject(&main), main_(main), host_(std::move(host)) {
    setObjectName(QLatin1String(kObjectName));
    if (!host_.masters) host_.masters = []() -> db::Database* { return FrmDbm ? &FrmDbm->DbTbl : nullptr; };
    if (!host_.items) host_.items = []() -> db::Database* { return FrmDbm ? &FrmDbm->DbHin : nullptr; };
    if (!host_.autoDisplay)
        host_.autoDisplay = [this] {
            QAction* a = main_.action(u("MnAutoG"));
            return a && a->isChecked();
        };
    if (!host_.focusMain)
        host_.focusMain = [this] {
            main_.activateWindow();
            main_.raise();
        };
    if (!host_.target) host_.target = [] { return activeGuideTarget(); };
    if (!host_.detailPageActive) host_.detailPageActive = [] { return FrmMis && FrmMis->activePage() == kPageDetail; };
    if (!host_.runCommand) host_.runCommand = [this](const QString& command) { main_.runCommand(command); };
    setGuidePort(this);
    // Item code entry positions and searches the material guide.
    entry_ = std::make_unique<GuideEntryServices>(
        [this]() -> TFrmGid2* {
            if (!gid2_) ShowGide2();
            return gid2_;
        },
        &entryServices());
    setEntryServices(entry_.get());
}

GuideWindows::~GuideWindows() {
    freeing_ = true;
    if (guidePort() == this) setGuidePort(nullptr);
    if (&entryServices() == entry_.get()) setEntryServices(entry_->next());
    delete gid_.data();
    delete gid2_.data();
}

bool GuideWindows::autoDisplay() const { return host_.autoDisplay && host_.autoDisplay(); }

void GuideWindows::place(QWidget& guide, const std::optional<RegSettings::WindowRect>& saved, int defaultLeft) {
    guide.winId();  // a frame the platform knows before the guide is shown counts from here
    if (saved && saved->Right - saved->Left != 0) {
        // The saved bounds are those of the frame (saveAndClose).
        const QRect bounds(QPoint(saved->Left, saved->Top), QPoint(saved->Right - 1, saved->Bottom - 1));
        setFrameBounds(guide, bounds);
        new PlaceWhenFramed(guide, [&guide, bounds] { setFrameBounds(guide, bounds); });
        return;
    }
    // Above the status bar, at the given distance from the screen's left edge.
    auto barTop = [this] {
        const QStatusBar* bar = main_.stBar1();
        return main_.mapToGlobal(QPoint(0, bar ? bar->y() : main_.height())).y();
    };
    guide.move(defaultLeft, barTop() - guide.frameGeometry().height());
    new PlaceWhenFramed(guide, [&guide, barTop, defaultLeft] {
        guide.move(defaultLeft, barTop() - guide.frameGeometry().height());
    });
}

bool GuideWindows::ShowGide1() {
    if (gid_) return false;
    GuideHost host = host_;
    host.visibleChanged = [this](bool) { updateMenuChecks(); };
    gid_ = new TFrmGid(host, &main_);
    gid_->setWindowFlag(Qt::Tool, true);
    gid_->TblIndex = 0;
    gid_->GuideChange();
    place(*gid_, RegSettings::Gide1Rect(), 0);
    gid_->DBCtrGrd1->myFontColor = RegSettings::CodeFColor();
    gid_->DBCtrGrd1->setBackColor(RegSettings::CodeBColor());
    gid_->DBCtrGrd1->mySelectColor = RegSettings::CodeFSColor();
    QFont font = gid_->DBCtrGrd1->font();
    if (const QString name = RegSettings::CodeFont(); !name.isEmpty()) font.setFamily(name);
    if (const std::optional<int> size = RegSettings::CodeFSize(); size && *size > 0) font.setPointSize(*size);
    gid_->DBCtrGrd1->setFont(font);
    // The group list takes the panels' font size.
    QFont gridFont = gid_->DBGrid1->font();
    if (font.pointSize() > 0)
        gridFont.setPointSize(font.pointSize());
    else if (font.pixelSize() > 0)
        gridFont.setPixelSize(font.pixelSize());
    gid_->DBGrid1->setFont(gridFont);
    gid_->SetCodeGrdTextWidth();
    gid_->FormResize();
    return true;
}

bool GuideWindows::ShowGide2() {
    if (gid2_) return false;
    GuideHost host = host_;
    host.visibleChanged = [this](bool) { updateMenuChecks(); };
    const QString settings = GetAliasPath(u("NMRAINI8"));
    gid2_ = new TFrmGid2(host, settings, &main_);
    gid2_->setWindowFlag(Qt::Tool, true);
    place(*gid2_, RegSettings::Gide2Rect(), 450 * main_.screenDpi() / 96);
    gid2_->DBCtrGrd2->myFontColor = RegSettings::ZaiFColor();
    gid2_->DBCtrGrd2->setBackColor(RegSettings::ZaiBColor());
    gid2_->DBCtrGrd2->mySelectColor = RegSettings::ZaiFSColor();
    QFont font = gid2_->Panel2->font();
    if (const QString name = RegSettings::ZaiFont(); !name.isEmpty()) font.setFamily(name);
    if (const std::optional<int> size = RegSettings::ZaiFSize(); size && *size > 0) font.setPointSize(*size);
    gid2_->Panel2->setFont(font);
    gid2_->DBCtrGrd2->setFont(font);
    gid2_->SetDBGridFont();
    if (const int cols = RegSettings::Gide2Col(); cols > 0) gid2_->DBCtrGrd2->setColCount(cols);
    gid2_->SetDBCtrGrdTextWidth();
    gid2_->FormResize();
    if (const QString name = itemMasterName(); !name.isEmpty())
        gid2_->setWindowTitle(u("材料 ガイド [") + name + u("]"));
    return true;
}

void GuideWindows::ensureGuides() {
    if (ShowGide1() && !autoDisplay()) showGuide(gid_, false);
    if (ShowGide2() && !autoDisplay()) showGuide(gid2_, false);
}

void GuideWindows::showGuide(QWidget* guide, bool activate) {
    if (!guide) return;
    guide->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    guide->show();
    QWindow* mainWindow = main_.windowHandle();
    if (mainWindow && !mainWindow->isVisible() && !showAgain_)
        showAgain_ = new ShowAgainWithMain(*mainWindow, [this] { return QList<QWidget*>{gid_.data(), gid2_.data()}; });
    if (activate) {
        guide->raise();
        guide->activateWindow();
    }
}

void GuideWindows::MIGide1Click() {
    if (gid_ && gid_->isVisible()) {
        gid_->close();
        return;
    }
    ShowGide1();
    showGuide(gid_, true);
}

void GuideWindows::MIGide2Click() {
    if (gid2_ && gid2_->isVisible()) {
        gid2_->close();
        return;
    }
    ShowGide2();
    showGuide(gid2_, true);
}

void GuideWindows::updateMenuChecks() {
    if (freeing_) return;
    if (QAction* a = main_.action(u("MIGide1"))) a->setChecked(gid_ && gid_->isVisible());
    if (QAction* a = main_.action(u("MIGide2"))) a->setChecked(gid2_ && gid2_->isVisible());
}

void GuideWindows::resetToStandard() {
    const bool material = gid2_;
    delete gid2_.data();
    RegSettings::DeleteGide2Rect();
    if (material) {
        ShowGide2();
        showGuide(gid2_, false);
    }
    const bool code = gid_;
    delete gid_.data();
    RegSettings::DeleteGide1Rect();
    if (code) {
        ShowGide1();
        showGuide(gid_, false);
    }
    updateMenuChecks();
}

void GuideWindows::saveAndClose() {
    auto rectOf = [](const QWidget& w) {
        const QRect r = w.frameGeometry();
        return RegSettings::WindowRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    };
    if (gid_) RegSettings::SetGide1Rect(rectOf(*gid_));
    if (gid2_) {
        RegSettings::SetGide2Rect(rectOf(*gid2_));
        RegSettings::SetGide2Col(gid2_->DBCtrGrd2->ColCount());
    }
    delete gid_.data();
    delete gid2_.data();  // saves its layout files
}

// ---------------------------------------------------------------------------
// GuidePort

int GuideWindows::TblIndex() const { return gid_ ? gid_->TblIndex : 0; }

void GuideWindows::setTblIndex(int kind) {
    if (gid_) gid_->TblIndex = short(kind);
}

void GuideWindows::GuideChange() {
    if (gid_) gid_->GuideChange();
}

bool GuideWindows::codeGuideVisible() const { return gid_ && gid_->isVisible(); }

void GuideWindows::showCodeGuide(bool activate) {
    if (!gid_) ShowGide1();
    showGuide(gid_, activate);
}

void GuideWindows::hideCodeGuide() {
    if (gid_) gid_->hide();
}

void GuideWindows::focusCodeGuide() {
    if (!gid_) return;
    showGuide(gid_, true);
    gid_->DBCtrGrd1->setFocus();
}

void GuideWindows::locateCode(int kind, const QVariant& code) {
    if (gid_ && gid_->isVisible()) gid_->locateCode(kind, code);
}

void GuideWindows::DisplayMod(int tCode) {
    if (!gid2_) ShowGide2();
    gid2_->DisplayMod(tCode);
}

bool GuideWindows::materialGuideVisible() const { return gid2_ && gid2_->isVisible(); }

void GuideWindows::showMaterialGuide(bool activate) {
    if (!gid2_) ShowGide2();
    showGuide(gid2_, activate);
}

void GuideWindows::hideMaterialGuide() {
    if (gid2_) gid2_->hide();
}

void GuideWindows::focusMaterialGuide() {
    if (!gid2_) return;
    showGuide(gid2_, true);
    gid2_->focusList();
}

// ---------------------------------------------------------------------------
// Registration

GuideWindows& guideWindowsOf(TFrmMain& main) {
    if (auto* found = dynamic_cast<GuideWindows*>(
            main.findChild<QObject*>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly)))
        return *found;
    return *new GuideWindows(main);
}

void addGuideServices(MainWindowServices& services) {
    CommandRegister& commands = services.commands ? *services.commands : programCommands();
    commands.add(u("MIGide1Click"), [](const CommandContext& ctx) { guideWindowsOf(*ctx.main).MIGide1Click(); });
    commands.add(u("MIGide2Click"), [](const CommandContext& ctx) { guideWindowsOf(*ctx.main).MIGide2Click(); });
    commands.add(QLatin1String(kGuideVisibilityHook),
                 [](const CommandContext& ctx) { guideWindowsOf(*ctx.main).updateMenuChecks(); });
    commands.add(QLatin1String(kGuidesToStandardHook),
                 [](const CommandContext& ctx) { guideWindowsOf(*ctx.main).resetToStandard(); });
    commands.add(QLatin1String(kGuidesFollowFocusHook), [](const CommandContext& ctx) {
        guideWindowsOf(*ctx.main);
        if (FrmMis) guidesFollowFocus(*FrmMis);
    });
    services.closeGuides = [](TFrmMain& main) { guideWindowsOf(main).saveAndClose(); };
}

}  // namespace nm
