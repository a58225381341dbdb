// What the estimate window needs of the main window.
//
// The main window lives on the floor above and owns the MDI area, the main
// menu bar, the tool buttons, the status bar, the guide windows and the
// settings globals; the estimate window reaches them through this interface,
// which the program registers when its main window is created
// (setMainWindowPort). Asking for the port before one is registered is an
// error, never a silent do-nothing main window; tests and benchmarks
// register a HeadlessMainWindow of their own.
#pragma once

#include <QString>
#include <QStringList>

class QMdiArea;
class QMenuBar;

namespace nm {

// The settings globals of the main window that the editor reads.
struct ProgramSettings {
    int gKinHa = 1;     // amount rounding of new estimates
    int gTaniPer = 0;   // per-cent unit switch (registry TaniPer)
    int gDEdit = 0;     // table-form input by default (registry DEdit)
    int gGSyori = 1;    // cost calculation mode
    int gTanSyo = 1;    // unit-price decimals
    QString gOffHin;    // protected columns of the item-master recall
};

class MainWindowPort {
public:
    virtual ~MainWindowPort() = default;

    // Where estimate windows live, and the menu bar their menus merge into.
    virtual QMdiArea* mdiArea() = 0;
    virtual QMenuBar* menuBar() = 0;
    // Runs a command of the main window by its component name ("New1").
    virtual void runCommand(const QString& component) = 0;
    // The main window's command is enabled (it has a handler and its rule
    // allows it); the estimate window's copy of the item follows it. A port
    // without commands of its own leaves the copies enabled.
    virtual bool commandEnabled(const QString& component) const {
        (void)component;
        return true;
    }

    // Tool buttons by name ("SpSave"), and the buttons of a toolbar (1-5).
    virtual void SpBtnInit() = 0;
    virtual void setButtonEnabled(const QString& button, bool enabled) = 0;
    virtual bool buttonEnabled(const QString& button) const = 0;
    virtual void setButtonDown(const QString& button, bool down) = 0;
    virtual bool buttonDown(const QString& button) const = 0;
    virtual QStringList toolBarButtons(int toolbar) const = 0;
    // Check marks of main menu items ("MnAutoG", "MnTree").
    virtual void setMenuChecked(const QString& item, bool checked) = 0;
    virtual bool menuChecked(const QString& item) const = 0;

    // Status bar of the main window: a hint number (panels 0 and 1), or
    // panels 0 and 1 cleared.
    virtual void SetStatusMsg(int hint) = 0;
    virtual void clearStatusPanels() = 0;
    // A hint text of a dialog of its own written into panel 0.
    virtual void setStatusHint(const QString& text) { (void)text; }

    // Guide windows: made sure to exist before an estimate is opened or
    // created; hidden.
    virtual void ensureGuides() = 0;
    virtual void hideCodeGuide() = 0;
    virtual void hideMaterialGuide() = 0;

    // gMem1Str, gMem2Str: the memo tab titles of the active estimate.
    virtual QString memoTitle(int tab) const = 0;
    virtual void setMemoTitle(int tab, const QString& title) = 0;

    virtual ProgramSettings settings() const = 0;
    // gUndoFlg: an undo snapshot of the active estimate is valid.
    virtual bool undoFlg() const = 0;
    virtual void setUndoFlg(bool valid) = 0;
    // gMeiCopyFlg: the line clipboard holds lines (it enables Paste). A
    // port without a global of its own keeps the flag here.
    virtual bool meiCopyFlg() const { return meiCopy_; }
    virtual void setMeiCopyFlg(bool held) { meiCopy_ = held; }

    // gKakeKu: a new default labour-rate column (0 ask, 1-5) chosen in the
    // labour-rate dialog; the main window keeps it and shows it in its
    // status bar. The registry value is written by the caller.
    virtual void setKakeKu(int column) { (void)column; }

    virtual int screenDpi() const = 0;

private:
    bool meiCopy_ = false;
};

// The main window of tests and benchmarks: no MDI area or menu bar, every
// button off, every command and status call ignored, the settings'
// defaults; it keeps only the memo titles and the undo flag. A test builds
// on it and answers only what it needs.
class HeadlessMainWindow : public MainWindowPort {
public:
    QMdiArea* mdiArea() override;
    QMenuBar* menuBar() override;
    void runCommand(const QString& component) override;
    void SpBtnInit() override;
    void setButtonEnabled(const QString& button, bool enabled) override;
    bool buttonEnabled(const QString& button) const override;
    void setButtonDown(const QString& button, bool down) override;
    bool buttonDown(const QString& button) const override;
    QStringList toolBarButtons(int toolbar) const override;
    void setMenuChecked(const QString& item, bool checked) override;
    bool menuChecked(const QString& item) const override;
    void SetStatusMsg(int hint) override;
    void clearStatusPanels() override;
    void ensureGuides() override;
    void hideCodeGuide() override;
    void hideMaterialGuide() override;
    QString memoTitle(int tab) const override;
    void setMemoTitle(int tab, const QString& title) override;
    ProgramSettings settings() const override;
    bool undoFlg() const override;
    void setUndoFlg(bool valid) override;
    // The primary screen's logical dots per inch (96 without a screen).
    int screenDpi() const override;

private:
    QString memo_[2];
    bool undo_ = false;
};

// The port in force; throws std::logic_error while none is registered.
MainWindowPort& mainWindowPort();
// Registers the port of the program's main window; nullptr withdraws it.
void setMainWindowPort(MainWindowPort* port);
bool hasMainWindowPort();

}  // namespace nm
