// The installation test's driver; see logindriver.h. It looks at the
// program's windows a few times a second and acts through real key presses
// and clicks, as a person at the program would.
#include "packaging/tests/logindriver.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <cstdio>

namespace {

void say(const QString &line)
{
    // Flushing each line lets the test reading standard output see it at once, even if the program
    // ends without flushing.
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// The first edit in password mode marks a login dialog; nullptr means the modal widget is some
// other dialog.
QLineEdit *passwordField(QWidget *dialog)
{
    for (QLineEdit *edit : dialog->findChildren<QLineEdit *>())
        if (edit->echoMode() == QLineEdit::Password)
            return edit;
    return nullptr;
}

// Replaces what the field holds by typing.
void type(QWidget *field, const QString &text)
{
    // Ctrl+A then Delete clear any prefilled value, so the typed text replaces it rather than
    // being appended.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

} // namespace

LoginDriver::LoginDriver()
{
    connect(&m_timer, &QTimer::timeout, this, &LoginDriver::step);
    // The driver polls every 100 ms instead of reacting to window events.
    m_timer.start(100);
}

void LoginDriver::step()
{
    // A modal widget is handled first and ends the step, so the main window is looked at only when
    // nothing modal is open.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            say(QStringLiteral("message: ") + box->text());
            QTest::keyClick(box, Qt::Key_Escape);
        } else if (passwordField(modal)) {
            // Post-increment makes only the first login dialog get filled in; any later one is
            // cancelled.
            if (m_logins++ == 0) {
                logIn(modal);
                say(QStringLiteral("login"));
            } else {
                say(QStringLiteral("login again"));
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        } else {
            say(QStringLiteral("dialog: ") + modal->windowTitle());
            QTest::keyClick(modal, Qt::Key_Escape);
        }
        return;
    }
    // The main window is closed only after a login, and m_closing keeps close() from being called
    // again while the program ends.
    if (m_logins == 0 || m_closing)
        return;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow *>(window) && window->isVisible()) {
            say(QStringLiteral("main window"));
            m_closing = true;
            window->close();
            return;
        }
    }
}

void LoginDriver::logIn(QWidget *dialog)
{
    QLineEdit *password = passwordField(dialog);
    auto *computer = dialog->findChild<QComboBox *>();
    QLineEdit *user = nullptr;
    // The user field is the last line edit that is neither the password field nor the computer
    // box's own editor.
    for (QLineEdit *edit : dialog->findChildren<QLineEdit *>())
        if (edit != password && (!computer || edit != computer->lineEdit()))
            user = edit;
    if (computer && computer->lineEdit())
        type(computer->lineEdit(), qEnvironmentVariable("VERBANTA_DRIVER_COMPUTER"));
    if (user)
        type(user, qEnvironmentVariable("VERBANTA_DRIVER_USER"));
    type(password, qEnvironmentVariable("VERBANTA_DRIVER_PASSWORD"));
    // Only a button whose text is exactly "OK" is clicked.
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("OK")) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    say(QStringLiteral("no OK button"));
}
