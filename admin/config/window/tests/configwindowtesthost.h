// The main frame as the configuration window sees it, for the window's
// tests: an MDI area, the open flag, the window's frame, the pages it
// reported shown and the server-exit notices it passed on.
#pragma once

#include "admin/config/window/configpropframe.h"
#include "admin/config/window/configwindowhost.h"
#include "admin/session/serverexitnotice.h"
#include "platform/messages/messagetarget.h"

#include <QList>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>

class ConfigWindowTestHost : public QMainWindow, public CMessageTarget, public CConfigWindowHost {
public:
    ConfigWindowTestHost() : CMessageTarget(this), m_area(new QMdiArea(this))
    {
        setCentralWidget(m_area);
        resize(1000, 700);
        show();
    }
    ~ConfigWindowTestHost() override { unregisterWindow(); }

    bool IsConfigWindowOpen() const override { return m_open; }
    void OnConfigWindowOpened(CConfigPropFrame *frame) override
    {
        m_open = true;
        m_frame = frame;
    }
    QMdiArea *ConfigMdiArea() const override { return m_area; }
    HWND ConfigMainWindow() const override { return GetSafeHwnd(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CONFIG_PAGE_SHOWN) {
            m_shown.append(int(wParam));
            if (wParam == 0)
                m_open = false;
            return 0;
        }
        if (message == WM_SERVER_EXIT) {
            ++m_serverExits;
            return 0;
        }
        return CMessageTarget::WindowProc(message, wParam, lParam);
    }

    QMdiArea *m_area;
    bool m_open = false;
    QPointer<CConfigPropFrame> m_frame;
    QList<int> m_shown;
    int m_serverExits = 0;
};
