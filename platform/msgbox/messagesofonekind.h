// Many messages of one kind, one for each item of a list a server or a file
// gave (an unreadable entry, a port named twice): a site of thousands of
// such items must not get thousands of boxes, which hold the user as long
// as a hang. They are told in one box: the first message, then how many
// more there are.
#pragma once

#include "platform/msgbox/msgbox.h"

#include <QStringList>

// No box when there is no message.
void AfxMessageBoxFirstOf(const QStringList &messages, UINT type = MB_OK);
