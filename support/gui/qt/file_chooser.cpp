// File chooser over QFileDialog.
#include <QFileDialog>
#include <QStringList>

#include "support/gui/file_dialog.h"
#include "support/gui/qt/qt_ui.h"
#include "support/os_path.h"

namespace zrn {

bool qt_choose_file(TZRNFileDialog& chooser, bool save) {
  QFileDialog dialog(nullptr);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving accepts a name that does not exist yet and ignores multi_select; opening insists on
  // existing files.
  dialog.setFileMode(save           ? QFileDialog::AnyFile
                     : chooser.multi_select ? QFileDialog::ExistingFiles
                                    : QFileDialog::ExistingFile);
  // Empty pieces are skipped, so an empty filter text splits into an empty list and the dialog
  // keeps its own default.
  const QStringList filters = QString::fromStdString(qt_name_filters_of(chooser.Filter))
                                  .split(QStringLiteral(";;"), Qt::SkipEmptyParts);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (!chooser.InitialDir.empty()) dialog.setDirectory(QString::fromStdString(OSPATH(chooser.InitialDir)));
  if (!chooser.FileName.empty()) dialog.selectFile(QString::fromStdString(chooser.FileName));
  // Cancelling leaves chooser untouched: FileName is written only after the dialog was accepted
  // and gave back a path that is not empty.
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.front().isEmpty()) return false;
  chooser.FileName = chosen.front().toStdString();
  return true;
}

}  // namespace zrn
