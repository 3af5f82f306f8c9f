// A caller that waits for its reply (Execute, BeginCommand/WaitReply). The
// first delivery wins; the caller reads it after it arrived.
//
// The caller sleeps at once. Looking for the reply first gained nothing
// measurable on a quiet machine; on a loaded one, giving the processor up
// between looks cost a time slice (milliseconds) at each look, and keeping
// it kept the thread that delivers the reply off that processor.
#pragma once

#include "admin/session/replytarget.h"

#include <condition_variable>
#include <mutex>
#include <optional>

class CReplyWaiter : public CReplyTarget {
public:
    CReplyWaiter(const QByteArray &commandWord, int timeToLiveMs);

    void Deliver(const CServerReply &reply) override;
    // Storing the text and waking the caller never blocks.
    bool DeliversWithoutWaiting() const override { return true; }
    // The reply, or nothing when it did not come within `ms` or the wait
    // was interrupted.
    std::optional<CServerReply> Wait(uint32_t ms);
    // Ends the caller's wait now and every later one, reply or not (the
    // work that waits was cancelled); a reply already in stays readable.
    void Interrupt();

private:
    std::mutex m_mutex;
    std::condition_variable m_arrivedCondition;
    std::optional<CServerReply> m_reply;
    bool m_interrupted = false;
};
