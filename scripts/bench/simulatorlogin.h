// What a benchmark's session needs to log in to the simulator it started:
// the settings that reach its port, and the manufacturer's account, which
// every simulator holds; and a simulator of the demo data with a session
// logged in to it that way.
#pragma once

#include "admin/session/logincredentials.h"
#include "admin/session/sessionsettings.h"
#include "admin/session/zeltsession.h"
#include "testserver/harness/simulatorprocess.h"

inline CSessionSettings SettingsFor(const testserver::SimulatorProcess &simulator)
{
    CSessionSettings settings;
    settings.port = simulator.port();
    return settings;
}

inline CLoginCredentials ManufacturerLogin(const testserver::SimulatorProcess &simulator)
{
    return CLoginCredentials{simulator.host(), QStringLiteral("Cardomel"), QStringLiteral("Cardomel")};
}

// The demo data's simulator, and a session logged in to it as the
// manufacturer once made.
struct LoggedInSimulator {
    LoggedInSimulator() { session.Connect(login); }

    testserver::SimulatorProcess simulator;
    CZELTSession session{SettingsFor(simulator)};
    const CLoginCredentials login = ManufacturerLogin(simulator);
};
