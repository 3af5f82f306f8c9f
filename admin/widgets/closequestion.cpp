// The question before closing a window with edits; see closequestion.h.
#include "admin/widgets/closequestion.h"

#include "admin/res/adminstrings.h"

CloseQuestion::CloseQuestion(const QString &text, UINT style, int saveAnswer, int discardAnswer, UINT helpId)
    : m_text(text), m_style(style), m_saveAnswer(saveAnswer), m_discardAnswer(discardAnswer), m_helpId(helpId)
{
    // Escape and the box's close box answer IDCANCEL: it never discards.
    Q_ASSERT(discardAnswer != IDCANCEL && saveAnswer != IDCANCEL && saveAnswer != discardAnswer);
}

CloseQuestion CloseQuestion::SaveOrDiscard(const QString &text, UINT style, int saveAnswer, int discardAnswer,
                                           UINT helpId)
{
    // Zero marks a question with no save answer, so a question that offers saving needs a nonzero
    // one.
    Q_ASSERT(saveAnswer != 0);
    return CloseQuestion(text, style, saveAnswer, discardAnswer, helpId);
}

CloseQuestion CloseQuestion::DiscardOnly(const QString &text, UINT style, int discardAnswer, UINT helpId)
{
    // A save answer of 0 means no button saves, so Ask never calls `save` for this question.
    return CloseQuestion(text, style, 0, discardAnswer, helpId);
}

CloseQuestion CloseQuestion::DiscardChanges()
{
    // The string's id is also its help id.
    return DiscardOnly(AdminString(IDS_DISCARD_CHANGES), MB_OKCANCEL | MB_ICONQUESTION, IDOK, IDS_DISCARD_CHANGES);
}

bool CloseQuestion::Ask(const std::function<bool()> &save) const
{
    Q_ASSERT(m_saveAnswer == 0 || save);
    // The answer is the pressed button's id; one matching neither answer, IDCANCEL among them,
    // falls through to false.
    const int answer = AfxMessageBox(m_text, m_style, m_helpId);
    if (answer == m_discardAnswer)
        return true;
    // The zero test keeps a discard-only question from calling its empty `save`.
    if (m_saveAnswer != 0 && answer == m_saveAnswer)
        return save();
    return false;
}
