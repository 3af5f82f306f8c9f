// Feeds arbitrary reply text to the reply-list splitter: every road through
// it must end without a fault, and the three containers must agree.
#include "admin/tcl/tcllist.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const CTclList splitter;
    const CTclRead<CTclElements> elements = splitter.Split(bytes);
    if (elements)
        for (qsizetype i = 0; i < elements->size(); ++i)
            (void)elements->at(i).size();

    // A text is a list to every reader or to none, and the readers agree
    // on its elements.
    const QString text = QString::fromUtf8(bytes);
    const CTclRead<QStringList> list = splitter.SplitList(text);
    const CTclRead<QHash<QString, QString>> pairs = splitter.SplitPairs(text);
    const CTclRead<QSet<QString>> keys = splitter.SplitListToKeys(text);
    if (list.IsReadable() != keys.IsReadable())
        std::abort();
    if (!list) {
        if (pairs)
            std::abort();
        return 0;
    }
    if (pairs.IsReadable() != (list->size() % 2 == 0) || (pairs && pairs->size() > list->size() / 2) ||
        keys->size() > list->size())
        std::abort();
    return 0;
}
