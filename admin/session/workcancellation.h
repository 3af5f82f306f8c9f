// The Cancel of a work done off the interface thread, as the work's own
// thread sees it. The session looks here when it sends a command or waits
// for a reply on such a thread: a cancelled work sends nothing more, and a
// wait it is in ends the moment Cancel is pressed, however long the server
// holds its answer. So a work does not have to remember to look between
// its steps for a Cancel to stop it whole.
#pragma once

#include <functional>
#include <mutex>

class CWorkCancellation {
public:
    CWorkCancellation() = default;
    CWorkCancellation(const CWorkCancellation &) = delete;
    CWorkCancellation &operator=(const CWorkCancellation &) = delete;

    // From any thread: the work is to end. Wakes the wait it is in.
    void Cancel();
    // Whether Cancel was pressed; asked by whoever shows the work.
    bool Requested() const;
    // The same, asked by the work: a true answer means the work gives up,
    // which makes its outcome a cancelled one.
    bool IsCancelled();
    // Whether the work gave up for a Cancel.
    bool Honoured() const;

    // The cancellation of the work the calling thread runs; null on every
    // other thread.
    static CWorkCancellation *OfThisThread();

    // While it lives, the calling thread runs the work of `cancellation`.
    class Scope {
    public:
        explicit Scope(CWorkCancellation &cancellation);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        CWorkCancellation *m_outer;
    };

    // While it lives, a Cancel calls `wake` (on the cancelling thread), at
    // once when the work is cancelled already: how a wait of the work ends
    // the moment Cancel is pressed. Nothing when `cancellation` is null.
    class Wake {
    public:
        Wake(CWorkCancellation *cancellation, std::function<void()> wake);
        ~Wake();
        Wake(const Wake &) = delete;
        Wake &operator=(const Wake &) = delete;

    private:
        CWorkCancellation *m_cancellation;
    };

private:
    mutable std::mutex m_mutex;
    bool m_requested = false;
    bool m_honoured = false;
    std::function<void()> m_wake; // of the one wait the work is in
};
