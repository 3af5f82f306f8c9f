// See settingsnotice.h. Settings are read again at every use (a window's
// size at each opening), so the notice remembers what it has said. Settings
// are read on any thread: the window is reached through its event loop.
#include "settingsnotice.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <mutex>
#include <utility>

namespace {

struct Notices {
    std::mutex mutex;
    QSet<QString> named;
    // Said while no window took the notices.
    QStringList unshown;
    QPointer<QObject> receiver;
    std::function<void(const QString &)> show;
};

Notices &notices()
{
    static Notices instance;
    return instance;
}

// With the lock held.
void handOver(Notices &state, const QString &text)
{
    if (!state.receiver) {
        state.unshown.append(text);
        return;
    }
    QMetaObject::invokeMethod(
        state.receiver.data(), [show = state.show, text] { show(text); }, Qt::QueuedConnection);
}

} // namespace

void CSettingsNotice::Unusable(const QString &fileName, const QString &key)
{
    const QString text = QStringLiteral("%1: the value of %2 can not be used; its default is used instead.")
                             .arg(fileName, key);
    Notices &state = notices();
    {
        std::lock_guard lock(state.mutex);
        if (state.named.contains(fileName + QLatin1Char('\n') + key))
            return;
        state.named.insert(fileName + QLatin1Char('\n') + key);
        handOver(state, text);
    }
    qWarning("%s", qPrintable(text));
}

void CSettingsNotice::ShowIn(QObject *receiver, std::function<void(const QString &)> show)
{
    Notices &state = notices();
    std::lock_guard lock(state.mutex);
    state.receiver = receiver;
    state.show = receiver ? std::move(show) : nullptr;
    for (const QString &text : std::exchange(state.unshown, {}))
        handOver(state, text);
}
