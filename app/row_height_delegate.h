// The workload list's rows: a fixed height, and content drawn in its normal
// colours over the style's selection and hover background.
#pragma once

#include <QStyledItemDelegate>

class RowHeightDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    RowHeightDelegate(int row_height, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    int rowHeight() const { return row_height; }

private:
    int row_height;
};
