#pragma once

#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "console/analysis/break_analysis_sinks.h"

class QTableView;

// The break analysis table: a grid of text cells, five columns wide, whose first
// row is a fixed header (the column titles) and whose last rows a fixed footer
// (the totals), both in bold; the rows between scroll under the one and above the
// other.
namespace tw {

class GridPartModel;

class TBreakGrid : public QWidget, public BreakGridSink {
    Q_OBJECT

  public:
    static constexpr int kColumns = 5;

    explicit TBreakGrid(QWidget* parent = nullptr);
    ~TBreakGrid() override;

    void SetRowCount(int rows) override;
    void SetCell(int column, int row, const std::string& text) override;
    void SetFixedRows(int header, int footer) override;

    int RowCount() const { return static_cast<int>(cells_.size()); }
    // Empty outside the grid.
    std::string Cell(int column, int row) const;
    // The footer rows there are room for below the header.
    int FixedFooterRows() const;

    QTableView* Body() const { return body_; }
    QTableView* Footer() const { return footerView_; }

  private:
    friend class GridPartModel;

    void reshape();
    void matchFooterColumns();

    std::vector<std::array<std::string, kColumns>> cells_;
    int headerRows_ = 1;
    int footerRows_ = 1;
    GridPartModel* bodyModel_ = nullptr;
    GridPartModel* footerModel_ = nullptr;
    QTableView* body_ = nullptr;
    QTableView* footerView_ = nullptr;
};

}  // namespace tw
