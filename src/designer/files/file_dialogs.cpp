// The layout file dialogs (see file_dialogs.h).
#include "designer/files/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace nm::designer {

// Nine description|mask pairs, each description with its masks in parentheses; QtNameFilters turns
// them into Qt's form.
const QString kLayoutOpenFilter = QStringLiteral(
    "ネモリア8 レポートファイル (*.rp8)|*.rp8|ネモリア7 レポートファイル (*.rp6)|*.rp6|ネモリア6 レポートファイル "
    "(*.rp5)|*.rp5|ネモリア5 レポートファイル (*.rp4)|*.rp4|ネモリア4 レポートファイル (*.rp2)|*.rp2|ネモリア1-3 "
    "レポートファイル (*.nrp)|*.nrp|ガルダン2 レポートファイル (*.rp3)|*.rp3|ガルダン1 レポートファイル "
    "(*.rp1)|*.rp1|全てのレポートファイル (*.nrp;*.rp1;*.rp2;*.rp3;*.rp4;*.rp6;*.rp8)|*.nrp;*.rp1;*.rp2;*.rp3;*."
    "rp4;*.rp5;*.rp6;*.rp8");
// The trailing "|" leaves an empty last part, which QtNameFilters drops, so this gives exactly one
// filter.
const QString kLayoutSaveFilter = QStringLiteral("ネモリア8 レポートファイル (*.rp8)|*.rp8|");

// Parts are taken two at a time: an odd last part, such as the empty one after a trailing "|", is
// ignored. For example, "A (*.a)|*.a;*.b" gives "A (*.a) (*.a *.b)": the mask's ";" becomes a
// space, as Qt separates patterns.
QStringList QtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + parts[i + 1].split(QLatin1Char(';')).join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    return filters;
}

namespace {

QFileDialog* LayoutDialog(QWidget* parent, const QString& folder, const QString& filter) {
    // The caller owns the dialog; Run deletes it.
    auto* dialog = new QFileDialog(parent, QString(), folder);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The description shows as the designer states it; its mask stays hidden.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setNameFilters(QtNameFilters(filter));
    return dialog;
}

QString Run(QFileDialog* dialog) {
    // Accepted with no selection also gives an empty string, the same as Cancel.
    const QString chosen = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()
                               ? dialog->selectedFiles().first()
                               : QString();
    delete dialog;
    return chosen;
}

}  // namespace

QString AskOpenLayoutFile(QWidget* parent, const QString& folder) {
    QFileDialog* dialog = LayoutDialog(parent, folder, kLayoutOpenFilter);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    return Run(dialog);
}

QString AskSaveLayoutFile(QWidget* parent, const QString& folder, const QString& name) {
    QFileDialog* dialog = LayoutDialog(parent, folder, kLayoutSaveFilter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // Added only when the typed name has no extension.
    dialog->setDefaultSuffix(QStringLiteral("rp8"));
    dialog->selectFile(name);
    return Run(dialog);
}

QString ProposedPdfFile(const QString& layoutName, const QString& documents, const QString& layoutFolder) {
    const QString folder = !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : layoutFolder;
    // completeBaseName drops only the last extension, so "report.v2.rp8" gives "report.v2.pdf".
    return QDir(folder).filePath(QFileInfo(layoutName).completeBaseName() + QStringLiteral(".pdf"));
}

}  // namespace nm::designer
