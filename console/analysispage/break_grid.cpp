/*
 * Shows a grid of text cells, with kColumns columns, as two table views stacked one above the
 * other: a scrolling body and a bold footer without a header. Two GridPartModel objects read the
 * same cells, each over its own run of rows. Row 0 supplies the body's column titles. The first
 * headerRows_ rows are left out of the body, and the last FixedFooterRows() rows form the footer.
 * SetCell tells both models about the change, and each model ignores rows outside its part.
 * SetRowCount and SetFixedRows reset both models and resize the footer. Signal connections keep
 * the footer's column widths and sideways scroll the same as the body's.
 */
#include "console/analysispage/break_grid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "lib/widgets/qt_convert.h"

namespace tw {
namespace {

constexpr int kColumnWidth = 110;

// The count columns read from the right, the label columns from the left.
Qt::Alignment columnAlignment(int column) {
    // Columns 0 and 1 are aligned left; columns 2 and up are aligned right.
    return (column >= 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QFont boldOf(QFont font) {
    font.setBold(true);
    return font;
}

}  // namespace

// The rows of one part of the grid (the scrolling body, whose column titles are
// the first header row, or the footer) as a table model over the grid's cells.
class GridPartModel : public QAbstractTableModel {
  public:
    enum class Part { Body, Footer };

    GridPartModel(const TBreakGrid& grid, Part part, QObject* parent)
        : QAbstractTableModel(parent), grid_(grid), part_(part) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        if (parent.isValid()) return 0;
        const int footer = grid_.FixedFooterRows();
        // With 12 rows, 1 header row and 1 footer row, the body has 12 − 1 − 1 = 10 rows (grid
        // rows 1 to 10) and the footer has 1 (grid row 11). The body never goes below 0 rows.
        return part_ == Part::Footer ? footer : std::max(0, grid_.RowCount() - grid_.headerRows_ - footer);
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : TBreakGrid::kColumns;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        switch (role) {
            case Qt::DisplayRole:
                // Each view row is shifted by firstRow() to give the row of the whole grid.
                return toQString(grid_.Cell(index.column(), firstRow() + index.row()));
            case Qt::TextAlignmentRole:
                return QVariant::fromValue(columnAlignment(index.column()));
            case Qt::FontRole:
                if (part_ == Part::Footer) return boldOf(grid_.font());
                return {};
            default:
                return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // The titles always come from grid row 0, whatever headerRows_ is, and only the body shows
        // them.
        if (orientation != Qt::Horizontal || part_ != Part::Body) return {};
        if (role == Qt::DisplayRole) return toQString(grid_.Cell(section, 0));
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(columnAlignment(section));
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // Cells can be selected but never edited.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // Nothing changes between the begin and end calls. The pair makes the views ask again for row
    // counts and cells after the grid was resized.
    void reset() {
        beginResetModel();
        endResetModel();
    }
    // Tells the views that the cell at Row (a row of the whole grid) changed.
    void cellChanged(int column, int row) {
        if (part_ == Part::Body && row == 0) {
            emit headerDataChanged(Qt::Horizontal, column, column);
            return;
        }
        const int local = row - firstRow();
        // Rows outside this part are ignored, so SetCell can tell both models about every cell.
        if (local < 0 || local >= rowCount()) return;
        const QModelIndex changed = index(local, column);
        emit dataChanged(changed, changed);
    }

  private:
    int firstRow() const {
        // The footer starts at RowCount() − FixedFooterRows(). With 12 rows and 1 footer row, that
        // is row 11.
        return part_ == Part::Body ? grid_.headerRows_ : grid_.RowCount() - grid_.FixedFooterRows();
    }

    const TBreakGrid& grid_;
    Part part_;
};

// The grid starts with one row, the title row.
TBreakGrid::TBreakGrid(QWidget* parent) : QWidget(parent), cells_(1) {
    setObjectName(QStringLiteral("strgdReport"));
    bodyModel_ = new GridPartModel(*this, GridPartModel::Part::Body, this);
    footerModel_ = new GridPartModel(*this, GridPartModel::Part::Footer, this);

    const auto makeView = [this](GridPartModel* model) {
        auto* view = new QTableView(this);
        view->setModel(model);
        view->verticalHeader()->hide();
        view->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
        view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        view->horizontalHeader()->setHighlightSections(false);
        // The footer's fixed height in reshape is based on this default row height.
        view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setWordWrap(false);
        return view;
    };
    body_ = makeView(bodyModel_);
    body_->setObjectName(QStringLiteral("strgdReportBody"));
    body_->horizontalHeader()->setFont(boldOf(font()));
    // The columns share the page's width (the footer follows them), so the five
    // fit without a sideways scroll at the console's own size.
    body_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    footerView_ = makeView(footerModel_);
    footerView_->setObjectName(QStringLiteral("strgdReportFooter"));
    // The footer has no header and no scroll bars of its own. It scrolls only through the
    // connection to the body's scroll bar.
    footerView_->horizontalHeader()->hide();
    footerView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    footerView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    footerView_->setFocusPolicy(Qt::NoFocus);

    // The footer keeps under the body's columns as they are widened or scrolled.
    connect(body_->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { footerView_->setColumnWidth(column, width); });
    // Sideways scrolling of the body is copied to the footer's hidden scroll bar, so its cells
    // stay under the body's columns.
    connect(body_->horizontalScrollBar(), &QScrollBar::valueChanged, footerView_->horizontalScrollBar(),
            &QScrollBar::setValue);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(body_, 1);
    layout->addWidget(footerView_);
    // reshape needs both views and both models, so it runs only after they are made.
    reshape();
}

TBreakGrid::~TBreakGrid() = default;

void TBreakGrid::SetRowCount(int rows) {
    // A negative count gives an empty grid. Rows that remain keep their text, and new rows start
    // empty.
    cells_.resize(static_cast<size_t>(std::max(rows, 0)));
    reshape();
}

void TBreakGrid::SetCell(int column, int row, const std::string& text) {
    // Cells outside the grid are ignored without notice.
    if (column < 0 || column >= kColumns || row < 0 || row >= RowCount()) return;
    cells_[static_cast<size_t>(row)][static_cast<size_t>(column)] = text;
    bodyModel_->cellChanged(column, row);
    footerModel_->cellChanged(column, row);
}

void TBreakGrid::SetFixedRows(int header, int footer) {
    // Negative counts are treated as 0.
    headerRows_ = std::max(header, 0);
    footerRows_ = std::max(footer, 0);
    reshape();
}

std::string TBreakGrid::Cell(int column, int row) const {
    if (column < 0 || column >= kColumns || row < 0 || row >= RowCount()) return {};
    return cells_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

int TBreakGrid::FixedFooterRows() const {
    // The footer never takes more than the rows after the header. With 3 rows, 1 header row and 5
    // footer rows asked for, it gets 2.
    return std::clamp(footerRows_, 0, std::max(RowCount() - headerRows_, 0));
}

void TBreakGrid::reshape() {
    bodyModel_->reset();
    footerModel_->reset();
    const int rows = FixedFooterRows();
    footerView_->setVisible(rows > 0);
    // With 2 footer rows, a row height of 20 and a frame of 1, the footer is fixed at 2 × 20 + 2 ×
    // 1 = 42 pixels high, just enough that it never scrolls.
    footerView_->setFixedHeight(rows * footerView_->verticalHeader()->defaultSectionSize() +
                                2 * footerView_->frameWidth());
    matchFooterColumns();
}

void TBreakGrid::matchFooterColumns() {
    // Copying the body's current widths lines the footer up after a reset, when no resize signal
    // may have come.
    for (int column = 0; column < kColumns; ++column)
        footerView_->setColumnWidth(column, body_->columnWidth(column));
}

}  // namespace tw
