// The item delegate of the lists, trees and grids whose rows hold texts from
// outside (the server, a file): a cell is measured and drawn with its text
// cut to the display bound (DisplayText::Bounded), and its tooltip too,
// while the model keeps the whole text for what reads it or writes it back.
// A row of megabytes would otherwise be laid out whole each time the view
// sized or painted it, or its tooltip showed.
#pragma once

#include <QStyledItemDelegate>

class CBoundedTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
