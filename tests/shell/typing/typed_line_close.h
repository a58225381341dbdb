// An estimate window of NM101 typed into and closed or saved: the program's
// main window with its commands, estimates opened from files or made anew,
// and what a close left in the files and work tables.
#pragma once

#include "editor/editor_fixture.h"
#include "editor/files/open_estimate.h"
#include "editor/files/save_commands.h"
#include "platform/shell_files.h"
#include "shell/window/command_register.h"
#include "shell/window/main_window.h"
#include "shell/wiring/editor_wiring.h"
#include "detail_grid_entry.h"
#include "typed_keys.h"

#include <QFile>
#include <QLineEdit>
#include <QPointer>

namespace nm {

class TypedLineClose : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        test::AppendRow(dbm->DbHin, "M9HIMST.DB", {{"fCD", 1}, {"fHinsyu", 0}});
        for (int code : {1001, 1002, 1003})
            test::AppendRow(dbm->DbHin, "M9HINMEI.DB",
                            {{"fCD", code}, {"fMei", QStringLiteral("品%1").arg(code)}, {"fTanka", 500}});
        QDir().mkpath(scratch.file("trash"));
        SetTrashDirForTesting(scratch.file("trash"));
        setSaveDialogForTesting([this](const QString&, const QString&) { return saveAs; });
    }
    void TearDown() override {
        closeAll();
        program.reset();
        setMainWindowPort(&main);
        setSaveDialogForTesting({});
        SetTrashDirForTesting({});
        EditorFixture::TearDown();
    }

    // NM101's main window with its commands and its Enter hook.
    void startProgram() {
        closeAll();
        program.reset();
        resetUntitledCounter();
        commands = std::make_unique<CommandRegister>();
        MainWindowServices services;
        services.commands = commands.get();
        addEditorServices(services);
        program = std::make_unique<TFrmMain>(services);
        program->show();
        QApplication::setActiveWindow(program.get());
        QCoreApplication::processEvents();
    }
    TFrmMis* newEstimate() {
        program->runCommand(QStringLiteral("New1"));
        EXPECT_EQ(estimateWindows().size(), 1u);
        if (estimateWindows().empty()) return nullptr;
        TFrmMis* w = estimateWindows().front();
        test::focusDetailGrid(*w, w->window());
        return w;
    }
    TFrmMis* openEstimate(const QString& file) {
        TFrmMis* w = OpenMisFile(file, kOpenNormal);
        EXPECT_TRUE(w);
        if (w) test::focusDetailGrid(*w, w->window());
        return w;
    }

    enum class Way { CloseWindow, Quit };
    // The user closes the estimate window, or quits with Ctrl+Q typed where
    // the focus is; true when the window went.
    bool close(TFrmMis* w, Way way) {
        QPointer<TFrmMis> window = w;
        if (way == Way::CloseWindow) {
            w->subWindow()->close();
        } else {
            test::typeKeys("{Ctrl+q}");
        }
        flush();
        return !window;
    }

    // The lines of the root item that the stored estimate holds, as
    // "number:code:name", read by opening the file in an estimate window.
    QStringList linesInFile(const QString& file) {
        if (program && !program->isVisible()) {
            program.reset();
            setMainWindowPort(&main);
        }
        TFrmMis* w = OpenMisFile(file, kOpenNormal);
        if (!w) return {QStringLiteral("not opened")};
        w->SetMeisai(0);
        QStringList out;
        for (int row = 0; row < w->DsrMei.RowCount(); ++row)
            out << QStringLiteral("%1:%2:%3").arg(w->DsrMei.DisplayText(row, "fGyoNo"),
                                                  w->DsrMei.DisplayText(row, "fHinCD"),
                                                  w->DsrMei.DisplayText(row, "fMei"));
        w->discard();
        flush();
        return out;
    }
    int storedLines(TFrmMis* w) {
        db::Table t(dbm->DbIni, "M9MEISAI.DB");
        t.Open();
        int n = 0;
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName("fMisNo").AsString() == w->Name()) ++n;
        return n;
    }
    static QString question(const QString& caption) {
        return QStringLiteral("\r\n'") + caption + QStringLiteral("' は変更されています。保存しますか？");
    }
    static QByteArray bytesOf(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<CommandRegister> commands;
    std::unique_ptr<TFrmMain> program;
    QString saveAs;
};

}  // namespace nm
