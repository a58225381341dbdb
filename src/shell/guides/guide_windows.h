// The main window's two guide windows: the code guide FrmGid and the
// material guide FrmGid2.
//
// GuideWindows creates each guide once with the bounds, colours and fonts
// saved in the registry (ShowGide1, ShowGide2), shows and hides them from
// the View menu, lets them follow the estimate window's focus when automatic
// display is switched on, recreates them at their default places for
// "標準に戻す(&I)", and saves their bounds (those of the window manager's
// frame) and the material guide's panel columns when the program ends. The
// guides are tool windows of the main window, which the window manager
// keeps in front of it; one shown while the main window is still coming on
// the screen is shown again once it is there. It is the estimate window's
// GuidePort while it exists.
#pragma once

#include "editor/guides/guide_port.h"
#include "shell/guides/code_guide.h"
#include "shell/guides/guide_entry_services.h"
#include "shell/guides/guide_host.h"
#include "shell/guides/material_guide.h"
#include "platform/settings/registry_settings.h"
#include "shell/window/main_window.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace nm {

class GuideWindows : public QObject, public GuidePort {
public:
    // `host` is completed with the main window's parts that it leaves empty.
    GuideWindows(TFrmMain& main, GuideHost host = {});
    ~GuideWindows() override;

    TFrmGid* FrmGid() const { return gid_; }
    TFrmGid2* FrmGid2() const { return gid2_; }

    // Create a guide when it does not exist yet (true), else nothing (false);
    // they do not show it.
    bool ShowGide1();
    bool ShowGide2();
    // Before an estimate is opened or created: a guide made now is shown
    // unless automatic display is on.
    void ensureGuides();
    void MIGide1Click();
    void MIGide2Click();
    // The View menu's check marks of the guide items.
    void updateMenuChecks();
    // "標準に戻す(&I)": the guides that exist come back at their default
    // places (their saved bounds deleted).
    void resetToStandard();
    // The exit: bounds and the panel columns saved, the guides freed.
    void saveAndClose();

    // GuidePort.
    int TblIndex() const override;
    void setTblIndex(int kind) override;
    void GuideChange() override;
    bool codeGuideVisible() const override;
    void showCodeGuide(bool activate) override;
    void hideCodeGuide() override;
    void focusCodeGuide() override;
    void locateCode(int kind, const QVariant& code) override;
    void DisplayMod(int tCode) override;
    bool materialGuideVisible() const override;
    void showMaterialGuide(bool activate) override;
    void hideMaterialGuide() override;
    void focusMaterialGuide() override;

private:
    void place(QWidget& guide, const std::optional<RegSettings::WindowRect>& saved, int defaultLeft);
    bool autoDisplay() const;
    void showGuide(QWidget* guide, bool activate);

    TFrmMain& main_;
    GuideHost host_;
    QPointer<TFrmGid> gid_;
    QPointer<TFrmGid2> gid2_;
    std::unique_ptr<GuideEntryServices> entry_;
    // Shows the guides again once the main window is on the screen, while
    // they were shown before it.
    QPointer<QObject> showAgain_;
    // Set while the guides are freed with the main window, whose menu items
    // may already be gone: their hiding then ticks no menu item.
    bool freeing_ = false;
};

// The guide windows of a main window, made on first use.
GuideWindows& guideWindowsOf(TFrmMain& main);

// Registers the View menu's guide commands and hooks with the program's
// commands, and the exit's saving of the guides.
void addGuideServices(MainWindowServices& services);

}  // namespace nm
