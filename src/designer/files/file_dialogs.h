// The open and save dialogs of the layout files.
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

}  // namespace nm::designer
