// The lost-server latch; see serverexitnotice.h.
#include "admin/session/serverexitnotice.h"

#include <atomic>
#include <mutex>

namespace {
std::mutex g_windowMutex;
HWND g_mainWindow = nullptr;
std::atomic<bool> g_exitPosted{false};
QString g_cause;
} // namespace

void CServerExitNotice::SetMainWindow(HWND window)
{
    std::lock_guard lock(g_windowMutex);
    g_mainWindow = window;
    g_exitPosted = false;
    g_cause.clear();
}

bool CServerExitNotice::ServerLost(bool loginCompleted, const QString &cause)
{
    // A refused login ends its link too, inside the Connect that says why
    // (Connect to Server, a window's own login): no server is lost.
    if (!loginCompleted)
        return false;
    std::lock_guard lock(g_windowMutex);
    if (g_exitPosted.exchange(true))
        return false;
    g_cause = cause;
    return g_mainWindow != nullptr && PostMessage(g_mainWindow, WM_SERVER_EXIT, 0, 0);
}

QString CServerExitNotice::Cause()
{
    std::lock_guard lock(g_windowMutex);
    return g_cause;
}

bool CServerExitNotice::IsServerLost()
{
    return g_exitPosted;
}
