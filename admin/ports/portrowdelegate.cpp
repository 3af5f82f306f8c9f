// See portrowdelegate.h.
#include "admin/ports/portrowdelegate.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace {

const QStyle *StyleOf(const QStyleOptionViewItem &option)
{
    // Uses the widget's own style when the option names a widget, else the application's style.
    return option.widget ? option.widget->style() : QApplication::style();
}

} // namespace

QSize CPortRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A change of style, image size or font since the last call clears every remembered size
    // before the lookup.
    if (!measuredAs(option))
        measureAs(option);
    const QString text = index.data(Qt::DisplayRole).toString();
    const auto known = m_sizes.constFind(text);
    if (known != m_sizes.constEnd())
        return *known;
    // At the limit, the whole cache is dropped at once rather than single entries, and it refills
    // from later calls.
    if (m_sizes.size() >= MaxRemembered)
        m_sizes.clear();
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    m_sizes.insert(text, size);
    return size;
}

bool CPortRowDelegate::measuredAs(const QStyleOptionViewItem &option) const
{
    return StyleOf(option) == m_style && option.decorationSize == m_decorationSize && option.font == m_font;
}

void CPortRowDelegate::measureAs(const QStyleOptionViewItem &option) const
{
    m_sizes.clear();
    m_style = StyleOf(option);
    m_decorationSize = option.decorationSize;
    m_font = option.font;
}
