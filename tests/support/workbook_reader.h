// Reading a written .xlsx back with a reader of its own (read_workbook.py,
// python3 with openpyxl) and converting it to PDF with LibreOffice.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cmath>

namespace nm::test {

// A python3 that has openpyxl (scripts/install-deps.sh installs the
// system's), or empty.
inline QString PythonWithOpenpyxl() {
    static const QString found = [] {
        QStringList candidates{"/usr/bin/python3"};
        const QString onPath = QStandardPaths::findExecutable("python3");
        if (!onPath.isEmpty()) candidates << onPath;
        for (const QString& python : candidates) {
            QProcess p;
            p.start(python, {"-c", "import openpyxl"});
            if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit &&
                p.exitCode() == 0)
                return python;
        }
        return QString();
    }();
    return found;
}

// The reader's dump of the file ({"sheets": [...]}), or an object with
// "error" telling why it could not be read.
inline QJsonObject ReadWorkbook(const QString& file) {
    const QString python = PythonWithOpenpyxl();
    if (python.isEmpty())
        return {{"error", "python3 with openpyxl is missing (scripts/install-deps.sh)"}};
    QProcess p;
    p.start(python, {QStringLiteral(NM_TEST_DATA "/../support/read_workbook.py"), file});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {{"error", QString::fromUtf8(p.readAllStandardError())}};
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// A column's width in digits of the cells' face (8 pixels each, 5 of
// padding) from the width a file stores, in digits of the workbook's own
// face (the library's, 7 pixels each, padding included).
inline double StoredWidthInCharacters(double stored) {
    return (std::round(stored * 7) - 5) / 8;
}

inline bool HaveLibreOffice() { return !QStandardPaths::findExecutable("soffice").isEmpty(); }

// Converts `file` to PDF in `outDir` with LibreOffice headless, in a profile
// of its own under `outDir`; the PDF's path, or empty.
inline QString ConvertToPdf(const QString& file, const QString& outDir) {
    QProcess p;
    const QString profile = QUrl::fromLocalFile(outDir + "/lo-profile").toString();
    p.start(QStandardPaths::findExecutable("soffice"),
            {"-env:UserInstallation=" + profile, "--headless", "--norestore", "--convert-to", "pdf",
             "--outdir", outDir, file});
    if (!p.waitForFinished(180000) || p.exitCode() != 0) return QString();
    const QString pdf = outDir + "/" + QFileInfo(file).completeBaseName() + ".pdf";
    return QFile::exists(pdf) ? pdf : QString();
}

// NM_KEEP_WORKBOOKS names a folder where the tests keep the workbooks they
// wrote through the program, under their own names (for their pictures).
inline void KeepWorkbook(const QString& file) {
    const QString folder = QString::fromLocal8Bit(qgetenv("NM_KEEP_WORKBOOKS"));
    if (folder.isEmpty()) return;
    const QString kept = QDir(folder).filePath(QFileInfo(file).fileName());
    QFile::remove(kept);
    QFile::copy(file, kept);
}

}  // namespace nm::test
