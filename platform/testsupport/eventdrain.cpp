// The event loop drained; see eventdrain.h.
#include "platform/testsupport/eventdrain.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// A widget that animates, or a fill in slices, keeps posting; the drain
// stops after this many rounds all the same.
constexpr int kMostRounds = 20;

// Counts the events the thread handles: a round that handled nothing but
// its own marker found nothing left to do.
class EventCounter : public QObject {
public:
    EventCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~EventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *, QEvent *) override
    {
        ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

// Handles the events posted before it, and returns how many events that was
// (its own marker included).
int runOneRound()
{
    EventCounter counter;
    bool reached = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&reached] { reached = true; }, Qt::QueuedConnection);
    while (!reached)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return counter.count();
}

} // namespace

void DrainPostedEvents()
{
    for (int round = 0; round < kMostRounds; ++round)
        if (runOneRound() <= 1)
            return;
}
