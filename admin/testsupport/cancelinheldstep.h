// Cancel clicked in the progress of a long step (a work off the interface
// thread, COffInterfaceWork, shown by its progress) while the step surely
// runs: the step is held (CTestHold, by its label) until its progress shows
// and its Cancel is clicked, however loaded the machine. Header-only.
#pragma once

#include "admin/session/testhold.h"

#include <QApplication>
#include <QDir>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

// A click on the progress's Cancel as the window system delivers it: to the
// dialog's native window first, where the input blocker sees it before the
// button does.
inline void ClickCancelAsTheWindowSystemDoes(QProgressDialog *progress)
{
    auto *cancel = progress->findChild<QPushButton *>();
    if (!cancel || !QTest::qWaitForWindowExposed(progress))
        return;
    QTest::mouseClick(progress->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      cancel->mapTo(progress, cancel->rect().center()));
}

// Escape pressed in the progress as the window system delivers it: to the
// dialog's native window, whose focus takes it.
inline void PressEscapeAsTheWindowSystemDoes(QProgressDialog *progress)
{
    if (QTest::qWaitForWindowExposed(progress))
        QTest::keyClick(progress->windowHandle(), Qt::Key_Escape);
}

// The two ways out of a progress that cancel it.
enum class CancelWay { Button, Escape };

// Clicks Cancel in the progress labelled `label` once it shows, as its user
// would, once (or presses Escape there). With a `screenshot` name, the
// progress is saved as that picture in the build folder's screenshots first.
class ProgressCanceller {
public:
    explicit ProgressCanceller(const QString &label, const QString &screenshot = QString(),
                               std::function<void()> clicked = {}, CancelWay way = CancelWay::Button)
        : m_label(label), m_screenshot(screenshot), m_clicked(std::move(clicked)), m_way(way)
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { cancelOnceShown(); });
        m_poll.start();
    }
    int Clicks() const { return m_clicks; }

private:
    void cancelOnceShown()
    {
        if (m_clicks > 0)
            return;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *progress = qobject_cast<QProgressDialog *>(window);
            if (!progress || !progress->isVisible() || progress->labelText() != m_label)
                continue;
            if (!m_screenshot.isEmpty())
                saveScreenshot(*progress);
            if (m_way == CancelWay::Escape)
                PressEscapeAsTheWindowSystemDoes(progress);
            else
                ClickCancelAsTheWindowSystemDoes(progress);
            ++m_clicks;
            if (m_clicked)
                m_clicked();
            return;
        }
    }

    void saveScreenshot(QWidget &progress) const
    {
        const QString folder = qEnvironmentVariable("VERBANTA_BINARY_DIR", ".") + "/screenshots";
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(progress.grab().save(folder + "/" + m_screenshot + ".png"));
    }

    const QString m_label;
    const QString m_screenshot;
    const std::function<void()> m_clicked;
    const CancelWay m_way;
    QTimer m_poll;
    int m_clicks = 0;
};

// Holds the step labelled `label` and, once its progress shows, clicks its
// Cancel as its user would, then lets the step go on: the step surely sees
// the click however loaded the machine.
class CancelInHeldStep {
public:
    explicit CancelInHeldStep(const QString &label, const QString &screenshot = QString(),
                              CancelWay way = CancelWay::Button)
        : m_hold(std::in_place, label), m_canceller(label, screenshot, [this] { m_hold.reset(); }, way)
    {
    }
    int Clicks() const { return m_canceller.Clicks(); }

private:
    std::optional<CTestHold> m_hold;
    ProgressCanceller m_canceller;
};
