/*
 * Turns a connection definition into an attach name and one provider. A definition with a server
 * always goes through the remote provider. A local one uses the loopback provider when a local
 * server answers on its port, and the in-process engine otherwise. Database and service manager
 * attachments share this choice.
 */
#include "db/FbEndpoint.h"

#include "db/FbClient.h"
#include "db/FbConnectionParams.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
QString RemotePrefix(const TFbConnectionParams &params)
{
    QString prefix = params.Server();
    const QString port = params.Value(QStringLiteral("Port")).trimmed();
    // Example: Server "db1" with Port "3051" gives "db1/3051:"; a server that already holds a
    // slash keeps its own port and Port is ignored.
    if (!port.isEmpty() && !prefix.contains(QLatin1Char('/')))
        prefix += QLatin1Char('/') + port;
    return prefix + QLatin1Char(':');
}

// A definition without a server works on this machine: the local server when one runs,
// the in-process engine only when none does or when the driver asks for it.
QString LocalProvider(const TFbConnectionParams &params, TFbClient &client)
{
    if (TFbClient::WantsEmbedded(params.VendorLib()))
        return QStringLiteral("Engine12");
    return TFbEndpoint::LocalServerAnswers(client.RemoteServicePort()) ? QStringLiteral("Loopback")
                                                                        : QStringLiteral("Engine12");
}
} // namespace

TFbEndpoint TFbEndpoint::ForDatabase(const TFbConnectionParams &params, TFbClient &client)
{
    if (!params.Server().isEmpty())
        return {RemotePrefix(params) + params.Database(), QStringLiteral("Remote")};
    return {params.Database(), LocalProvider(params, client)};
}

TFbEndpoint TFbEndpoint::ForServices(const TFbConnectionParams &params, TFbClient &client)
{
    if (!params.Server().isEmpty())
        return {RemotePrefix(params) + QStringLiteral("service_mgr"), QStringLiteral("Remote")};
    return {QStringLiteral("service_mgr"), LocalProvider(params, client)};
}

bool TFbEndpoint::LocalServerAnswers(int port)
{
    // Non-blocking, so the connect below can be bounded by poll instead of the system timeout.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool answered = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (!answered && errno == EINPROGRESS) {
        pollfd waiting{fd, POLLOUT, 0};
        // Waits up to two seconds for the socket to become writable; SO_ERROR then tells whether
        // the connection was accepted or refused.
        if (::poll(&waiting, 1, 2000) == 1) {
            int error = 0;
            socklen_t length = sizeof error;
            answered = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
    }
    ::close(fd);
    return answered;
}
