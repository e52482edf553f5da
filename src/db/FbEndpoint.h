#pragma once

#include <QString>

class TFbClient;
class TFbConnectionParams;

// Where an attachment goes and through which provider. Exactly one provider is named per
// attachment: letting the client fall through a list would, after some failures of the
// server, end up in the in-process engine, which opens files without checking passwords.
struct TFbEndpoint
{
    QString AttachName;  // "path", "host:path", "host/port:path", "service_mgr", ...
    QString Providers;   // "Remote", "Loopback" or "Engine12"

    bool Embedded() const { return Providers == QLatin1String("Engine12"); }
    // The configuration text handed to the attachment (isc_dpb_config / isc_spb_config).
    QByteArray ConfigText() const { return "Providers=" + Providers.toLatin1(); }

    static TFbEndpoint ForDatabase(const TFbConnectionParams &params, TFbClient &client);
    static TFbEndpoint ForServices(const TFbConnectionParams &params, TFbClient &client);

    // Whether a server answers on this machine's loopback address at the given port.
    static bool LocalServerAnswers(int port);
};
