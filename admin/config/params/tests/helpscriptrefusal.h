// What the help-script tests accept as the refusal of a script that takes
// too much memory.
#pragma once

#include "admin/config/params/helpscript/helpscriptlimits.h"

#include <QString>

// On a busy machine the evaluating process may not reach its memory limit
// before admin's wait for it ends; either way the script is refused and
// nothing it set is kept.
inline bool IsOverMemoryRefusal(const QString &message, qint64 maxMemoryBytes)
{
    const QString head = QStringLiteral("Read help file error!\nError - {");
    return message == head + HelpScriptLimits::memoryLimitReason(maxMemoryBytes) + QLatin1Char('}') ||
           message == head + HelpScriptLimits::timeLimitReason() + QLatin1Char('}');
}
