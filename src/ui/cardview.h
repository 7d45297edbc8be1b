// Records shown as cards (the further addresses of a contact): one card per row of a grid view,
// each listing the view's visible columns as "caption: value" lines, laid out left to right and
// wrapping. A double click, F2 or Enter opens the focused card for editing with an editor per
// column (the column's editor kind); leaving the card writes it. New cards may be appended.
//
//   auto *vAlamat = new ui::GridView(QStringLiteral("GALAMATView"), dsalamat, this);
//   vAlamat->addColumn(QStringLiteral("ID"), QString(), ui::Hidden);
//   vAlamat->addColumn(QStringLiteral("tipealamat"),
//   QStringLiteral("Tipe"))->setProperties(ExTipeAlamat);
//   vAlamat->addColumn(QStringLiteral("ALAMAT"), QStringLiteral("Alamat"));
//   auto *GALAMAT = new ui::CardView(QStringLiteral("GALAMAT"), vAlamat, this);
#pragma once
#include <QPointer>
#include <QWidget>

class QListView;
class QToolButton;

namespace db {
class Dataset;
}

namespace ui {

class GridView;

class CardView : public QWidget {
  Q_OBJECT
public:
  CardView(const QString &name, GridView *view, QWidget *parent = nullptr);
  ~CardView() override;
  GridView *view() const { return m_view; }
  QListView *list() const { return m_list; }
  int cardWidth() const { return m_cardWidth; }
  void setCardWidth(int width);

  // Opens the focused card's editor; false when the view cannot be edited.
  bool editCard();
  // A new card at the end, opened for editing.
  bool appendCard();
  void deleteCard();
  // Writes an open card.
  void commitCard();

  QToolButton *appendButton() const { return m_append; }
  QToolButton *deleteButton() const { return m_delete; }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void syncFromDataset();
  void updateButtons();
  QPointer<GridView> m_view;
  QListView *m_list;
  QToolButton *m_append, *m_delete, *m_post, *m_cancel;
  int m_cardWidth = 260;
  bool m_syncing = false;
  QPointer<db::Dataset> m_dataset;
  int m_updateRecordId = 0;
  int m_modelChanging = 0;
};

} // namespace ui
