// See tclfields.h.
#include "admin/tcl/tclfields.h"

#include <QByteArray>

#include <tcl.h>

namespace {

bool isTclSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

bool CTclFields::splitPlain(QByteArrayView element)
{
    m_views.clear();
    if (element.contains('\\') || element.contains('"') || element.contains('\0'))
        return false;
    qsizetype at = 0;
    const qsizetype size = element.size();
    while (true) {
        while (at < size && isTclSpace(element[at]))
            ++at;
        if (at == size)
            return true;
        if (element[at] == '{') {
            qsizetype end = at + 1;
            for (int depth = 1; depth > 0; ++end) {
                if (end == size)
                    return false;
                depth += element[end] == '{' ? 1 : element[end] == '}' ? -1 : 0;
            }
            // `end` is just past the closing brace, which must end the word.
            if (end < size && !isTclSpace(element[end]))
                return false;
            m_views.append(element.sliced(at + 1, end - at - 2));
            at = end;
            continue;
        }
        qsizetype end = at;
        while (end < size && !isTclSpace(element[end])) {
            if (element[end] == '{' || element[end] == '}')
                return false;
            ++end;
        }
        m_views.append(element.sliced(at, end - at));
        at = end;
    }
}

bool CTclFields::splitWithTcl(QByteArrayView list)
{
    m_views.clear();
    // The reader takes a C string: whatever stands after a NUL would be lost.
    if (list.contains('\0'))
        return false;
    int count = 0;
    const char **vector = nullptr;
    // A copy ends in the NUL the reader needs.
    if (Tcl_SplitList(nullptr, list.toByteArray().constData(), &count, &vector) != TCL_OK)
        return false;
    m_vector.reset(vector, [](const char **owned) { Tcl_Free(reinterpret_cast<char *>(owned)); });
    for (int i = 0; i < count; ++i)
        m_views.append(QByteArrayView(vector[i]));
    return true;
}
