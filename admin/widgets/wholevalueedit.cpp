// Fields that hold the server's value whole; see wholevalueedit.h.
#include "admin/widgets/wholevalueedit.h"

#include "platform/msgbox/msgbox.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

#include <limits>
#include <utility>

namespace {

// Watches a limited field's keys and says why one past its limit is not
// taken.
class TypedPastLimitTeller : public QObject {
public:
    explicit TypedPastLimitTeller(QLineEdit *edit) : QObject(edit), m_edit(edit) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_edit)
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::FocusIn)
            m_told = false;
        if (event->type() != QEvent::KeyPress || m_edit->isReadOnly() ||
            !wouldOverflow(*static_cast<QKeyEvent *>(event)))
            return QObject::eventFilter(watched, event);
        // Refused whole, with the word the field would otherwise not say:
        // once while the field has the focus, a beep for the keys after.
        if (std::exchange(m_told, true))
            MessageBeep(MB_ICONEXCLAMATION);
        else
            AfxMessageBox(TypedLengthLimitText(m_edit->maxLength()), MB_OK | MB_ICONEXCLAMATION);
        return true;
    }

private:
    bool wouldOverflow(const QKeyEvent &key) const
    {
        QString added;
        if (key.matches(QKeySequence::Paste))
            added = QApplication::clipboard()->text();
        else if (!key.text().isEmpty() && key.text().front().isPrint())
            added = key.text();
        if (added.isEmpty())
            return false;
        const qsizetype kept = m_edit->text().size() - m_edit->selectedText().size();
        return kept + added.size() > m_edit->maxLength();
    }

    QLineEdit *m_edit;
    bool m_told = false;
};

} // namespace

void HoldWholeValues(QLineEdit *edit)
{
    edit->setMaxLength(std::numeric_limits<int>::max());
}

void LimitTypedLength(QLineEdit *edit, int maxLength, const QString &shown)
{
    edit->setMaxLength(std::max(maxLength, int(shown.size())));
    edit->setText(shown);
    // Once a field, however often its limit is set.
    constexpr char kTold[] = "typedPastLimitTold";
    if (!edit->property(kTold).toBool()) {
        edit->setProperty(kTold, true);
        edit->installEventFilter(new TypedPastLimitTeller(edit));
    }
}

QString TypedLengthLimitText(int maxLength)
{
    return QStringLiteral("This field holds at most %1 characters: what you typed past them was not taken.")
        .arg(maxLength);
}
