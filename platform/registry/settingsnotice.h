// Telling the user about a setting the program cannot use or keep. A
// settings file may have been edited by hand, cut short or written by
// something else, or be no file at all (a named pipe, a device); the program
// then goes on with the defaults, and says once which file and which key it
// passed over. A change the file could not take is said the same way. Each
// goes on standard error as Qt's warnings go, for a start from a terminal
// or a tool without a window, and to the window that shows such notices
// where the user looks (its status bar), those said before it was there too.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

class CSettingsNotice {
public:
    // Notes that `key` of the settings file `fileName` could not be used and
    // its default was taken; each file and key is named once per run.
    static void Unusable(const QString &fileName, const QString &key);
    // Notes that the settings file `path` is not read, and why (CRegularFile's
    // reason); its settings take their defaults. Once per file and reason.
    static void Refused(const QString &path, const QString &reason);
    // Notes that a change was not written: `text` names the file and says why
    // (CWholeFileWriter::ErrorText). Once per text.
    static void NotWritten(const QString &text);
    // The notices said so far that no window was given yet (ShowIn), for a
    // window that comes before the one that takes them (the login dialog,
    // before the frame); they stay to be handed over.
    static QStringList Unshown();
    // From now on each notice, and each one no window was given before, is
    // handed to `show` on `receiver`'s thread while `receiver` lives; it
    // takes the place of the one set before. Null stops the handing.
    static void ShowIn(QObject *receiver, std::function<void(const QString &)> show);
};
