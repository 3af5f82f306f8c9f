// See boundedtextdelegate.h.
#include "admin/widgets/boundedtextdelegate.h"

#include "platform/strings/displaytext.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

// Shows the item's tooltip cut by DisplayText::Bounded, so an overlong value is never laid out
// whole; other help events go to the base delegate.
bool CBoundedTextDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    if (!event || event->type() != QEvent::ToolTip || !view)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString tip = index.data(Qt::ToolTipRole).toString();
    // An empty tip hides any tooltip still showing and reports the event as not handled.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return false;
    }
    QToolTip::showText(event->globalPos(), DisplayText::Bounded(tip), view->viewport(), option.rect);
    return true;
}

void CBoundedTextDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The text is bounded only after the base has filled it from the model, so painting never lays
    // out an overlong value.
    option->text = DisplayText::Bounded(option->text);
}
