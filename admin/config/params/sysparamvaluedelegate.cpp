// The value column's editors; see sysparamvaluedelegate.h.
#include "admin/config/params/sysparamvaluedelegate.h"

#include "platform/mfc/valuefield.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

CSysParamValueDelegate::CSysParamValueDelegate(QAbstractItemDelegate *gridDelegate,
                                               std::function<int(int row)> maxDigits, QObject *parent)
    : QStyledItemDelegate(parent), m_gridDelegate(gridDelegate), m_maxDigits(std::move(maxDigits))
{
}

QWidget *CSysParamValueDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                              const QModelIndex &index) const
{
    // The limits hold what is typed; the grid's delegate shows the value
    // the server holds whole, and one key does not cut it.
    constexpr int kLongestTypedText = 32767;
    QWidget *editor = nullptr;
    if (const int digits = m_maxDigits(index.row()); digits > 0) {
        auto *number = new QLineEdit(parent);
        static const QRegularExpression onlyDigits(QStringLiteral("[0-9]*"));
        number->setValidator(new QRegularExpressionValidator(onlyDigits, number));
        ValueField::LimitTyped(number, digits);
        editor = number;
    } else {
        editor = m_gridDelegate->createEditor(parent, option, index);
        if (auto *text = qobject_cast<QLineEdit *>(editor))
            ValueField::LimitTyped(text, kLongestTypedText);
    }
    if (editor) {
        emit EditingChanged(true);
        connect(editor, &QObject::destroyed, this, [this] { emit EditingChanged(false); });
    }
    return editor;
}

void CSysParamValueDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    m_gridDelegate->setEditorData(editor, index);
}

void CSysParamValueDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                          const QModelIndex &index) const
{
    // A number opened and closed untouched stays as it came, even when it
    // is longer than the editor takes.
    if (const auto *number = qobject_cast<QLineEdit *>(editor); number && !number->isModified())
        return;
    m_gridDelegate->setModelData(editor, model, index);
}

void CSysParamValueDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    m_gridDelegate->paint(painter, option, index);
}

// The grid's measure, as its painting: a long value is measured as shown.
QSize CSysParamValueDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return m_gridDelegate->sizeHint(option, index);
}

// The grid's placing too: placing the editor by the value's own text would
// lay out all of a long value on the interface thread.
void CSysParamValueDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                  const QModelIndex &index) const
{
    m_gridDelegate->updateEditorGeometry(editor, option, index);
}
