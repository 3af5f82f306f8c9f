// The server variable that remembers the configuration wizard; see
// configwizardaccess.h.
#include "admin/app/configwizardaccess.h"

#include "admin/session/servercommandchannel.h"
#include "admin/session/unansweredreply.h"
#include "admin/tcl/tcllist.h"

namespace {

const QString kVariable = QStringLiteral("configuration_wizard_accessed");

} // namespace

bool GetConfigWizardAccessed(CServerCommandChannel &channel)
{
    // Reading the variable fails on a server without it; the catch then sets it to false, so the
    // second set answers with a value instead of an error.
    const QString command =
        QStringLiteral("if {[catch {set %1}] != 0} {set %1 false}\r\nset %1\r\n").arg(kVariable);
    const CServerReply reply = channel.Execute(command);
    // The wizard is not offered on a guess.
    if (UnansweredReply::TellReadFailure(
            QStringLiteral("Whether the configuration wizard was run could not be read"), reply,
            QStringLiteral("It is not offered now; the Configuration menu has it.")))
        return true;
    // Only the exact answer "true" counts as run; anything else offers the wizard.
    return reply.Answer() == QLatin1String("true");
}

bool SetConfigWizardAccessed(CServerCommandChannel &channel)
{
    const CServerReply reply =
        channel.Execute(QStringLiteral("ConfigSetString %1 true 1\r\n").arg(kVariable));
    UnansweredReply::TellUnknownOutcome(
        reply, QStringLiteral("the server noted that the configuration wizard was run"),
        QStringLiteral("If not, it is offered again at the next login."));
    // The result is only whether an answer came; when none did, the outcome was told to the
    // administrator.
    return reply.IsAnswered();
}
