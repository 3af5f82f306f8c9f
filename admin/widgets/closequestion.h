// "Save before closing?": the question a window that holds edits not yet
// saved asks before it goes, however it is closed (its close box, its
// Cancel, Ctrl+F4, File > Close, File > Exit, File > Connect to Server),
// and what the answer does. Every such window asks through this class, in
// its own words and with its own buttons; which button saves and which
// discards is the question's own (the mailbox editor's Yes discards, the
// configuration window's Yes saves). Any other answer, Escape or the
// question's close box above all, keeps the window with its edits and
// writes nothing; so does a save that did not go through.
#pragma once

#include "platform/msgbox/msgbox.h"

#include <QString>

#include <functional>

class CloseQuestion {
public:
    // A question that offers to save first: `saveAnswer` saves,
    // `discardAnswer` closes without saving.
    static CloseQuestion SaveOrDiscard(const QString &text, UINT style, int saveAnswer, int discardAnswer,
                                       UINT helpId = 0);
    // A question that only offers to close without saving, by `discardAnswer`.
    static CloseQuestion DiscardOnly(const QString &text, UINT style, int discardAnswer, UINT helpId = 0);
    // "Discard changes?": OK discards, Cancel keeps. Every window that asks
    // it (before closing, or before showing another record over its edits)
    // asks through this one, so that its buttons are the same everywhere.
    static CloseQuestion DiscardChanges();

    // Asks and acts on the answer: true when the window may go (discarded,
    // or saved by `save`, which says whether the save went through); false
    // when it stays with its edits. A question that only discards takes no
    // `save`.
    bool Ask(const std::function<bool()> &save = {}) const;

private:
    CloseQuestion(const QString &text, UINT style, int saveAnswer, int discardAnswer, UINT helpId);

    QString m_text;
    UINT m_style;
    // 0 for a question that offers no save.
    int m_saveAnswer;
    int m_discardAnswer;
    UINT m_helpId;
};
