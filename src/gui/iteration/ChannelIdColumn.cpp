// The ID column of the channel pages: what the model offers as drop-down entries, and the grey,
// fixed column while a drive file gives the drive channels.
#include <QComboBox>
#include <QStyledItemDelegate>

#include "gui/iteration/ViDialog.h"
#include "gui/iteration/ViPages.h"

namespace {

// Spline and request ids are texts of the model; the cell keeps what is typed when the model
// offers nothing that fits.
class IdChoiceDelegate final : public QStyledItemDelegate {
 public:
  IdChoiceDelegate(const QStringList& choices, QObject* parent)
      : QStyledItemDelegate(parent), m_choices(choices) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->addItems(m_choices);
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    static_cast<QComboBox*>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
  }

 private:
  const QStringList& m_choices;
};

bool modelIdSolver(int solverIndex) { return solverIndex == 0 || solverIndex == 1 || solverIndex == 6; }

}  // namespace

void CVI_input::ConfigureIdColumn(int solverIndex) {
  const bool listCells = modelIdSolver(solverIndex);
  const bool fixedByFile = m_drive && useDriveFile && useDriveFile->isChecked();
  const bool wasShowing = m_showing;
  m_showing = true;  // the looks of the cells are no edit of the user's
  for (int r = 0; r < grid->rowCount(); ++r) {
    QTableWidgetItem* id = grid->item(r, 1);
    if (!id) continue;
    if (fixedByFile) {
      id->setFlags(id->flags() & ~Qt::ItemIsEditable);
      id->setBackground(QColor(225, 225, 225));
    } else if (m_drive) {
      id->setFlags(id->flags() | Qt::ItemIsEditable);
      id->setBackground(QBrush());
    }
  }
  m_showing = wasShowing;
  QAbstractItemDelegate* old = grid->itemDelegateForColumn(1);
  grid->setItemDelegateForColumn(1, listCells && !fixedByFile ? new IdChoiceDelegate(idChoices, grid) : nullptr);
  delete old;
  grid->viewport()->update();
}

void CVI_in_out::FillModelChannelLists() {
  const auto afterSlash = [](const std::string& s) {
    const auto at = s.find('/');
    return QString::fromStdString(at == std::string::npos ? s : s.substr(at + 1));
  };
  input->idChoices.clear();
  for (const std::string& spline : modelLists.driveIds) input->idChoices << afterSlash(spline);
  output->idChoices.clear();
  for (const std::string& request : modelLists.responseIds)
    for (int k = 1; k <= 6; ++k) output->idChoices << afterSlash(request) + QStringLiteral("/%1").arg(k);
  const int solver = m_dialog.Config().solverIndex;
  input->ConfigureIdColumn(solver);
  output->ConfigureIdColumn(solver);
}
