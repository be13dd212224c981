#include "app/row_height_delegate.h"

#include <QApplication>
#include <QStyle>

namespace {

// Room between the list's left edge and the first column's check box.
constexpr int firstColumnIndent = 3;

} // namespace

RowHeightDelegate::RowHeightDelegate(int row_height, QObject* parent)
    : QStyledItemDelegate(parent), row_height(row_height)
{
}

void RowHeightDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, option.widget);

    QStyleOptionViewItem content = opt;
    if (index.column() == 0)
        content.rect.setLeft(content.rect.left() + firstColumnIndent);
    // The focus stays: the style marks the current item while the list has the
    // keyboard, as nothing else would show where Space acts.
    content.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver);
    style->drawControl(QStyle::CE_ItemViewItem, &content, painter, option.widget);
}

QSize RowHeightDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(row_height);
    if (index.column() == 0)
        size.setWidth(size.width() + firstColumnIndent);
    return size;
}
