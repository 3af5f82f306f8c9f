// Numbers in server texts: a decimal whole number, with a sign or not and
// blanks around it, as Tcl reads an integer. Anything else, or a number
// beyond the type's range, is a text that cannot be read, never a zero or
// a number wrapped into another one.
#pragma once

#include "admin/tcl/tclread.h"

#include <QByteArrayView>
#include <QStringView>

#include <cstdint>

CTclRead<qint64> ReadTclNumber(QStringView text);
CTclRead<qint64> ReadTclNumber(QByteArrayView utf8);
// The same within the range of a 32-bit number, signed or not.
CTclRead<qint32> ReadTclInt32(QStringView text);
CTclRead<qint32> ReadTclInt32(QByteArrayView utf8);
CTclRead<quint32> ReadTclUInt32(QStringView text);
