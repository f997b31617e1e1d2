// A list whose rows are cells under header strips: the grid dialogs' lists.
// The strips are windows of the core's header class ("QNWheader"); widths
// are in average character widths of the list's font.
#pragma once
#include <QListWidget>
#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

struct ListColumn {
  std::string caption;  // UTF-8; empty: no strip of its own
  int chars;            // width in average character widths
};

class ColumnList : public QWidget {
 public:
  // A title strip over every column when title is not empty, then one strip
  // per column (a column with an empty caption widens the strip before it),
  // then the list, 'rows' rows high.
  ColumnList(QWidget* parent, const std::string& title, std::vector<ListColumn> columns, int rows);
  QListWidget* List() { return list_; }
  // A row of cells, one per column.
  void AddRow(const QStringList& cells);

 private:
  std::vector<int> widths_;
  QListWidget* list_;
};
