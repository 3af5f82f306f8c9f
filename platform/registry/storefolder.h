// Where the per-user store files live: $XDG_CONFIG_HOME/verbanta, else (the
// variable unset, empty or relative) $HOME/.config/verbanta. The variable is read at each call, so a test or
// the demo can point the whole suite at a folder of its own.
#pragma once

#include <QString>

namespace StoreFolder {

// The most a store file may hold. The longest setting is 16 KiB
// (CProfile::LongestText); a store of every setting and registration the
// suite keeps fits many times over, and anything longer is no store of it.
constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

QString path();
// The full name of `fileName` (no "/") in the folder as it is now.
QString filePath(const QString &fileName);
// The folder of the registrations installed with the programs: beside the
// installed libConduit.so, found from the running program's own place (the
// suite installs its programs and that folder under one prefix), so an
// installation works wherever it was put; "" when the program's place can't
// be told. Read only; see registry.h.
QString installedPath();
// Makes sure `filePath`'s folder exists (mode 0700) and the file exists with
// mode 0600, so a store never appears readable by others. False when either
// can't be made, or the file is refused as isReadable refuses it, its mode
// left as it was (said to the user, CSettingsNotice).
bool prepare(const QString &filePath);
// Whether QSettings may read `filePath`: it is missing, or a regular file of
// at most MaxFileSize bytes. Anything else (a named pipe would hold the
// program in open(), /dev/zero would never end) is named to the user once
// (CSettingsNotice) and read as an empty store.
bool isReadable(const QString &filePath);

} // namespace StoreFolder
