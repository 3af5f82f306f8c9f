// The delegate of a port list whose rows differ in width. The list lays its
// columns out again after every change of a row, asking each row's size;
// measured afresh, that is a text layout a row on every turn of a flood of
// pushed lines. Every row carries its state's image, so a row's size depends
// only on its text while the font, the image size and the style stay: sizes
// are remembered by text and forgotten when any of those changes.
#pragma once

#include <QFont>
#include <QHash>
#include <QSize>
#include <QStyledItemDelegate>

class QStyle;

class CPortRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    bool measuredAs(const QStyleOptionViewItem &option) const;
    void measureAs(const QStyleOptionViewItem &option) const;

    // Rows are a few states times the ports; a server naming ever new states
    // must not grow this without end.
    static constexpr qsizetype MaxRemembered = 20000;

    mutable QHash<QString, QSize> m_sizes;
    mutable QFont m_font;
    mutable QSize m_decorationSize;
    mutable const QStyle *m_style = nullptr;
};
