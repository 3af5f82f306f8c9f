// Telling the user about a setting the program cannot use. A settings file
// may have been edited by hand, cut short or written by something else; the
// program then goes on with the setting's default, and says once which file
// and which key it passed over: on standard error as Qt's warnings go, for
// a start from a terminal, and to the window that shows such notices where
// the user looks (its status bar), those said before it was there too.
#pragma once

#include <QString>

#include <functional>

class QObject;

class CSettingsNotice {
public:
    // Notes that `key` of the settings file `fileName` could not be used and
    // its default was taken; each file and key is named once per run.
    static void Unusable(const QString &fileName, const QString &key);
    // From now on each notice, and each one no window was given before, is
    // handed to `show` on `receiver`'s thread while `receiver` lives; it
    // takes the place of the one set before. Null stops the handing.
    static void ShowIn(QObject *receiver, std::function<void(const QString &)> show);
};
