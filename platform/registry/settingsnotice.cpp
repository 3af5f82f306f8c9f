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

// Says `text` unless it was said before.
void sayOnce(const QString &text)
{
    Notices &state = notices();
    {
        std::lock_guard lock(state.mutex);
        if (state.named.contains(text))
            return;
        state.named.insert(text);
        handOver(state, text);
    }
    qWarning("%s", qPrintable(text));
}

} // namespace

void CSettingsNotice::Unusable(const QString &fileName, const QString &key)
{
    sayOnce(QStringLiteral("%1: the value of %2 can not be used; its default is used instead.").arg(fileName, key));
}

void CSettingsNotice::Refused(const QString &path, const QString &reason)
{
    sayOnce(QStringLiteral("The settings file %1 is not read: %2. Its settings take their defaults.")
                .arg(path, reason));
}

void CSettingsNotice::NotWritten(const QString &text)
{
    sayOnce(text);
}

QStringList CSettingsNotice::Unshown()
{
    Notices &state = notices();
    std::lock_guard lock(state.mutex);
    return state.unshown;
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
