// A window that may hold edits not yet saved, as the main frame sees it.
// QueryClose asks the window's question before closing (closequestion.h)
// when there is something to lose, and acts on the answer, but leaves the
// window open: true when it may go (nothing to lose, saved, or discarded),
// false when the administrator keeps it. The window's own close runs it
// first, whichever way the window is closed; before a new login the frame
// runs it for every window, and only then ends them all, asking nothing
// again.
#pragma once

class AsksBeforeClosing {
public:
    virtual bool QueryClose() = 0;

protected:
    ~AsksBeforeClosing() = default;
};
