// See messagesofonekind.h.
#include "platform/msgbox/messagesofonekind.h"

// One box stands for all of `messages`: the first of them, then a count of the rest, with "was"
// for one and "were" for more.
void AfxMessageBoxFirstOf(const QStringList &messages, UINT type)
{
    if (messages.isEmpty())
        return;
    const qsizetype more = messages.size() - 1;
    QString text = messages.first();
    if (more == 1)
        text += QStringLiteral("\n\n1 more like it was found.");
    else if (more > 1)
        text += QStringLiteral("\n\n%1 more like it were found.").arg(more);
    AfxMessageBox(text, type);
}
