// The open and save dialogs of the layout files, and the name proposed for
// a print to a PDF file.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace nm::designer {

// The dialogs' filters as the designer states them: description|mask pairs.
extern const QString kLayoutOpenFilter;
extern const QString kLayoutSaveFilter;

// The filters as Qt's dialogs take them: each description as it reads,
// followed by its mask (which the dialog hides).
QStringList QtNameFilters(const QString& filter);

// The open dialog (the file must exist); empty on Cancel.
QString AskOpenLayoutFile(QWidget* parent, const QString& folder);
// The save dialog: default extension "rp8", overwrite prompt, `name` as the
// file name; empty on Cancel.
QString AskSaveLayoutFile(QWidget* parent, const QString& folder, const QString& name);

// The PDF file proposed for a print of the layout `layoutName` (its file
// name, or the caption's "無題"): the name with ".pdf" for its extension, in
// `documents` (the user's documents folder) when that folder exists, else
// in `layoutFolder`.
QString ProposedPdfFile(const QString& layoutName, const QString& documents, const QString& layoutFolder);

}  // namespace nm::designer
