// The session's exception; see zltexception.h.
#include "admin/session/zltexception.h"

#include "platform/msgbox/msgbox.h"
#include "platform/strings/stringtable.h"

#include <cstring>

// Keeps a UTF-8 copy next to the text so that what() can return a pointer that stays valid for as
// long as the exception lives.
CZltException::CZltException(const QString &text) : m_text(text), m_utf8(text.toUtf8()) {}

CZltException::CZltException(unsigned stringId) : CZltException(textOf(stringId)) {}

QString CZltException::textOf(unsigned stringId)
{
    const std::optional<QString> text = FindStringResource(stringId);
    // A missing entry still gives a message. For example, id 123 with no entry reads "Unknown
    // error 123."
    return text ? *text : QStringLiteral("Unknown error %1.").arg(stringId);
}

bool CZltException::GetErrorMessage(char *buffer, std::size_t size) const
{
    if (buffer == nullptr || size == 0)
        return false;
    // One byte is held back for the terminator. For example, size 4 with an 8-byte text copies 3
    // bytes and then writes the NUL.
    const std::size_t n = std::min<std::size_t>(size - 1, static_cast<std::size_t>(m_utf8.size()));
    std::memcpy(buffer, m_utf8.constData(), n);
    buffer[n] = '\0';
    return true;
}

int CZltException::ReportError(unsigned type, unsigned emptyTextId) const
{
    // The string-table fallback is used only when an id is given. With id 0, an empty text is
    // shown as an empty box.
    if (m_text.isEmpty() && emptyTextId != 0)
        return AfxMessageBox(emptyTextId, type);
    return AfxMessageBox(m_text, type);
}
