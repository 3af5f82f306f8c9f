// Message boxes over QMessageBox, or over the installed script; see msgbox.h.
#include "msgbox.h"

#include "messageboxscript.h"
#include "messagetext.h"
#include "platform/messages/messagetarget.h"
#include "platform/strings/stringtable.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QWidget>

namespace {

// The buttons a box shows, with the first and second of them as MB_DEFBUTTON2 counts them; a box
// of OK alone has OK as both, so asking for the second default still lands on OK.
struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton first;
    QMessageBox::StandardButton second;
};

// Only the button bits of `type` count; a style other than these four asserts in a debug build and
// otherwise falls back to OK alone.
ButtonSet buttonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel};
    case MB_YESNOCANCEL:
        return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::No};
    case MB_YESNO:
        return {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::No};
    default:
        Q_ASSERT_X((type & MB_TYPEMASK) == MB_OK, "AfxMessageBox", "unsupported button style");
        return {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
    }
}

// Only the icon bits are looked at; an icon value not listed here shows no icon at all.
QMessageBox::Icon iconOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// Any button but OK, Yes or No answers IDCANCEL, the hidden Cancel that showNow adds to a Yes/No
// box among them.
int answerOf(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

// The box's parent is the widget behind a registered owner handle; with no owner, or one that does
// not lead to a widget, it is the active window, which Qt gives as null when none is active.
QWidget *widgetOf(HWND owner)
{
    if (CMessageTarget *target = CMessageTarget::FromHandle(owner)) {
        if (auto *widget = qobject_cast<QWidget *>(target->messageObject()))
            return widget;
    }
    return QApplication::activeWindow();
}

// The box wraps its text at blanks only: a long run without one (a server's
// word, a path) would widen it past the screen. A zero-width space every so
// often lets the line break there, and shows nothing.
QString breakableLongWords(const QString &text)
{
    // With 60, a run of 150 characters without a blank gets a zero-width space before its 61st and
    // its 121st, so no piece of it is wider than 60.
    constexpr qsizetype kLongestRun = 60;
    QString breakable;
    // Room for the zero-width spaces: at most one for each kLongestRun characters of the text.
    breakable.reserve(text.size() + text.size() / kLongestRun);
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        // No space goes before the second unit of a surrogate pair, so the pair stays whole; the
        // run keeps counting and the space goes after the pair instead.
        if (run > kLongestRun && !c.isLowSurrogate()) {
            breakable += QChar(0x200B);
            run = 1;
        }
        breakable += c;
    }
    return breakable;
}

int showNow(HWND owner, const QString &text, const QString &caption, UINT type)
{
    const ButtonSet set = buttonsOf(type);
    QMessageBox box(iconOf(type), caption.isEmpty() ? QApplication::applicationDisplayName() : caption,
                    breakableLongWords(text), set.buttons, widgetOf(owner));
    // MB_DEFBUTTON2 makes No the default of a Yes/No box and Cancel that of an OK/Cancel box.
    box.setDefaultButton(type & MB_DEFBUTTON2 ? set.second : set.first);
    // Escape answers Cancel where the box shows one, and OK on a box of OK alone, so leaving such
    // a box counts as having read it.
    if (set.buttons & QMessageBox::Cancel) {
        box.setEscapeButton(QMessageBox::Cancel);
    } else if (set.buttons == QMessageBox::Ok) {
        box.setEscapeButton(QMessageBox::Ok);
    } else {
        // Left to Qt, Escape and the close box would answer No. A question
        // left that way is answered neither way: they take a Cancel of
        // their own, never shown.
        QPushButton *leave = box.addButton(QMessageBox::Cancel);
        leave->hide();
        box.setEscapeButton(leave);
    }
    // Modal: this returns only once the box is closed, by a button, Escape or the close box.
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    // A box closed without any button clicked answers IDCANCEL.
    return clicked ? answerOf(box.standardButton(clicked)) : IDCANCEL;
}

int show(HWND owner, const QString &givenText, const QString &caption, UINT type, UINT helpId)
{
    // The text is bounded first, so a script is given exactly what a real box would show.
    const QString text = MessageText::Bounded(givenText);
    // An installed script answers in place of a box, and no window is made.
    if (MessageBoxScript *script = MessageBoxScript::installed())
        return script->take({text, caption, type, helpId});
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    // Without a QApplication there is no interface, so the text is only logged and the answer is
    // IDCANCEL.
    if (!application) {
        qWarning("No user interface to show the message box \"%s\"", qPrintable(text));
        return IDCANCEL;
    }
    if (QThread::currentThread() == application->thread())
        return showNow(owner, text, caption, type);
    // The owner belongs to the user-interface thread: it is looked up there.
    int answer = IDCANCEL;
    // The worker waits here until the box on the interface thread is answered; because of that
    // wait, the captured references to `answer`, `text` and `caption` stay valid while the lambda
    // runs.
    QMetaObject::invokeMethod(
        application, [&] { answer = showNow(owner, text, caption, type); }, Qt::BlockingQueuedConnection);
    return answer;
}

} // namespace

int AfxMessageBox(const QString &text, UINT type, UINT helpId)
{
    return show(nullptr, text, {}, type, helpId);
}

int AfxMessageBox(UINT stringId, UINT type, UINT helpId)
{
    // A help id of UINT(-1) makes the string's own id the help context.
    return show(nullptr, LoadStringResource(stringId), {}, type, helpId == UINT(-1) ? stringId : helpId);
}

int MessageBox(HWND owner, const QString &text, const QString &caption, UINT type)
{
    return show(owner, text, caption, type, 0);
}

void MessageBeep(UINT type)
{
    // With a script installed, the beep goes to it instead of to the speaker.
    if (MessageBoxScript *script = MessageBoxScript::installed()) {
        script->beep(type);
        return;
    }
    QApplication::beep();
}
