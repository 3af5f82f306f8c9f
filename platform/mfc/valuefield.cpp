// Fields that hold a value whole or say why they cannot; see valuefield.h.
// What the rule keeps of a field (the whole value behind a bounded text, a
// typed limit) lives in a small object the field owns, made the first time
// the field needs one, which also watches the field's keys.
#include "platform/mfc/valuefield.h"

#include "platform/msgbox/msgbox.h"
#include "platform/strings/displaytext.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace {

constexpr int kNoLimit = std::numeric_limits<int>::max();

QString shownText(const QWidget *field)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(field))
        return line->text();
    return static_cast<const QPlainTextEdit *>(field)->toPlainText();
}

bool isReadOnly(const QWidget *field)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(field))
        return line->isReadOnly();
    return static_cast<const QPlainTextEdit *>(field)->isReadOnly();
}

void setReadOnly(QWidget *field, bool readOnly)
{
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->setReadOnly(readOnly);
    else
        static_cast<QPlainTextEdit *>(field)->setReadOnly(readOnly);
}

// The text a key would put into a field: what it types or pastes.
QString typedBy(const QKeyEvent &key)
{
    if (key.matches(QKeySequence::Paste))
        return QApplication::clipboard()->text();
    if (!key.text().isEmpty() && key.text().front().isPrint())
        return key.text();
    return {};
}

bool wouldEdit(const QKeyEvent &key)
{
    return !typedBy(key).isEmpty() || key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete ||
           key.matches(QKeySequence::Paste) || key.matches(QKeySequence::Cut) ||
           key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo);
}

} // namespace

// A field's part of the rule, owned by the field (a QLineEdit or a
// QPlainTextEdit).
class ValueFieldState : public QObject {
    Q_OBJECT
public:
    static ValueFieldState *Of(const QWidget *field)
    {
        return field->findChild<ValueFieldState *>(QString(), Qt::FindDirectChildrenOnly);
    }
    static ValueFieldState *Made(QWidget *field)
    {
        ValueFieldState *state = Of(field);
        return state ? state : new ValueFieldState(field);
    }

    const std::optional<QString> &Whole() const { return m_whole; }
    int TypedLimit() const { return m_typedLimit; }
    void SetTypedLimit(int limit) { m_typedLimit = limit; }
    void SetMask(const QRegularExpression &allowed, const QString &word)
    {
        m_mask = QRegularExpression(
            QRegularExpression::anchoredPattern(QStringLiteral("(?:%1)*").arg(allowed.pattern())),
            allowed.patternOptions());
        m_maskWord = word;
    }

    // The field is to show `shown` for the value `whole`, read-only.
    void Bound(const QString &whole, const QString &shown)
    {
        if (!m_whole)
            m_ownReadOnly = isReadOnly(m_field);
        m_whole = whole;
        m_shown = shown;
    }
    // The field edits its text again, read-only only where its window
    // made it so.
    void Unbound()
    {
        if (!std::exchange(m_whole, std::nullopt))
            return;
        m_shown.clear();
        setReadOnly(m_field, m_ownReadOnly);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_field)
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::FocusIn)
            m_told.clear();
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto &key = *static_cast<QKeyEvent *>(event);
        if (m_whole && wouldEdit(key))
            return refuse(ValueField::TooLongText(m_whole->size()));
        if (!m_whole && outsideMask(key))
            return refuse(m_maskWord);
        if (!m_whole && wouldOverflow(key))
            return refuse(ValueField::TypedLimitText(static_cast<QLineEdit *>(m_field)->maxLength()));
        return QObject::eventFilter(watched, event);
    }

private:
    explicit ValueFieldState(QWidget *field) : QObject(field), m_field(field)
    {
        field->installEventFilter(this);
        // A text put in the field by anyone else is no bounded value.
        const auto textChanged = [this] {
            if (m_whole && shownText(m_field) != m_shown)
                Unbound();
        };
        if (auto *line = qobject_cast<QLineEdit *>(field))
            connect(line, &QLineEdit::textChanged, this, textChanged);
        else
            connect(static_cast<QPlainTextEdit *>(field), &QPlainTextEdit::textChanged, this, textChanged);
    }

    bool wouldOverflow(const QKeyEvent &key) const
    {
        const auto *line = qobject_cast<const QLineEdit *>(m_field);
        if (!line || m_typedLimit == kNoLimit || line->isReadOnly())
            return false;
        const QString added = typedBy(key);
        const qsizetype kept = line->text().size() - line->selectedText().size();
        return !added.isEmpty() && kept + added.size() > line->maxLength();
    }

    bool outsideMask(const QKeyEvent &key) const
    {
        const QString added = typedBy(key);
        return !m_mask.pattern().isEmpty() && !isReadOnly(m_field) && !added.isEmpty() &&
               !m_mask.match(added).hasMatch();
    }

    // Refused whole, with the word the field would otherwise not say: once
    // while the field has the focus, a beep for the keys after that it
    // refuses for the same reason.
    bool refuse(const QString &word)
    {
        if (std::exchange(m_told, word) == word)
            MessageBeep(MB_ICONEXCLAMATION);
        else
            AfxMessageBox(word, MB_OK | MB_ICONEXCLAMATION);
        return true;
    }

    QWidget *m_field;
    std::optional<QString> m_whole;
    QString m_shown;
    bool m_ownReadOnly = false;
    int m_typedLimit = kNoLimit;
    QRegularExpression m_mask;
    QString m_maskWord;
    // The word said last while the field has had the focus.
    QString m_told;
};

namespace ValueField {

namespace {

int typedLimitOf(const QWidget *field)
{
    const ValueFieldState *state = ValueFieldState::Of(field);
    return state ? state->TypedLimit() : kNoLimit;
}

// A field's length limit for showing `text`: its typed limit, or the text's
// length when longer.
int lengthLimitFor(const QWidget *field, const QString &text)
{
    return std::max(typedLimitOf(field), int(std::min<qsizetype>(text.size(), kNoLimit)));
}

// Shows `value` bounded when it is longer than `longest`; false when it is
// to be shown whole.
template <class Field, class SetText>
bool showBounded(Field *field, const QString &value, qsizetype longest, SetText setText)
{
    if (value.size() <= longest) {
        if (ValueFieldState *state = ValueFieldState::Of(field))
            state->Unbound();
        return false;
    }
    // Bound once the text is in: putting it in ends what was bound before.
    const QString shown = BoundedText(value);
    setText(shown);
    ValueFieldState::Made(field)->Bound(value, shown);
    field->setReadOnly(true);
    return true;
}

} // namespace

void Hold(QLineEdit *field)
{
    if (typedLimitOf(field) == kNoLimit)
        field->setMaxLength(kNoLimit);
}

void Show(QLineEdit *field, const QString &value)
{
    // The limit first: a line edit cuts a text it is given to it.
    const auto setText = [field](const QString &text) {
        field->setMaxLength(lengthLimitFor(field, text));
        field->setText(text);
    };
    if (!showBounded(field, value, kLongestEditedLine, setText))
        setText(value);
}

void Show(QPlainTextEdit *field, const QString &value)
{
    field->setWordWrapMode(QTextOption::WrapAnywhere);
    const auto setText = [field](const QString &text) { field->setPlainText(text); };
    if (!showBounded(field, value, kLongestEditedPane, setText))
        setText(value);
}

QString Value(const QLineEdit *field)
{
    const ValueFieldState *state = ValueFieldState::Of(field);
    return state && state->Whole() ? *state->Whole() : field->text();
}

QString Value(const QPlainTextEdit *field)
{
    const ValueFieldState *state = ValueFieldState::Of(field);
    return state && state->Whole() ? *state->Whole() : field->toPlainText();
}

bool IsBounded(const QWidget *field)
{
    const ValueFieldState *state = field ? ValueFieldState::Of(field) : nullptr;
    return state && state->Whole();
}

void LimitTyped(QLineEdit *field, int maxLength)
{
    Q_ASSERT(maxLength > 0);
    ValueFieldState::Made(field)->SetTypedLimit(maxLength);
    field->setMaxLength(lengthLimitFor(field, field->text()));
}

void MaskTyped(QLineEdit *field, const QRegularExpression &allowed, const QString &word)
{
    ValueFieldState::Made(field)->SetMask(allowed, word);
}

QString BoundedText(const QString &value)
{
    return DisplayText::Head(value, DisplayText::kLongest) +
           QStringLiteral("… (%1 characters, too long to edit here)").arg(value.size());
}

QString TypedLimitText(int maxLength)
{
    return QStringLiteral("This field holds at most %1 characters: what you typed past them was not taken.")
        .arg(maxLength);
}

QString TooLongText(qsizetype length)
{
    return QStringLiteral("This value has %1 characters, too long to edit here. It is kept as it is, and "
                          "nothing of it is changed.")
        .arg(length);
}

} // namespace ValueField

#include "valuefield.moc"
