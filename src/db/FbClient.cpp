/*
 * Loads the Firebird client library with dlopen and keeps one TFbClient per requested name in a
 * process-wide table guarded by a mutex, so every later Load of the same trimmed name returns the
 * same instance. Each instance holds the library handle and its master interface, from which the
 * dispatcher, status formatting and configuration lookups are reached. ShutdownAll walks the same
 * table under the same lock to shut down the dispatcher of each loaded client.
 */
#include "db/FbClient.h"

#include "db/FbStatus.h"
#include "util/NVRError.h"

#include <firebird/Interface.h>

#include <QHash>
#include <QMutex>

#include <dlfcn.h>
#include <memory>

using namespace Firebird;

namespace {
using MasterFunction = IMaster *(*)();

QMutex &ClientsLock()
{
    static QMutex lock;
    return lock;
}

QHash<QString, TFbClient *> &Clients()
{
    static QHash<QString, TFbClient *> clients;
    return clients;
}
} // namespace

TFbClient::TFbClient(void *handle, IMaster *master, const QString &name)
    : FHandle(handle), FMaster(master), FLibraryName(name)
{
}

bool TFbClient::WantsEmbedded(const QString &vendorLib)
{
    return vendorLib.contains(QLatin1String("embed"), Qt::CaseInsensitive);
}

TFbClient &TFbClient::Load(const QString &vendorLib)
{
    QString name = vendorLib.trimmed();
    if (name.isEmpty())
        name = QString::fromLatin1(DefaultLibrary);

    // The lock is held through the whole load, so two threads asking for one name load it only
    // once.
    QMutexLocker locker(&ClientsLock());
    if (TFbClient *known = Clients().value(name))
        return *known;

    void *handle = dlopen(name.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    QString loadError;
    if (!handle) {
        loadError = QString::fromLocal8Bit(dlerror());
        // The error kept is the one for the requested name, even when the fallback also fails.
        if (WantsEmbedded(name))
            handle = dlopen(DefaultLibrary, RTLD_NOW | RTLD_LOCAL);
    }
    if (!handle)
        throw ENVRError(QStringLiteral("Não foi possível carregar a biblioteca cliente do Firebird %1: %2")
                            .arg(name, loadError));

    auto getMaster = reinterpret_cast<MasterFunction>(dlsym(handle, "fb_get_master_interface"));
    if (!getMaster)
        throw ENVRError(QStringLiteral("A biblioteca %1 não é uma biblioteca cliente do Firebird.").arg(name));

    auto *client = new TFbClient(handle, getMaster(), name);
    // Keyed by the requested name, so later loads of that name skip dlopen, even when the handle
    // came from the fallback.
    Clients().insert(name, client);
    return *client;
}

IProvider *TFbClient::Dispatcher() const
{
    return FMaster->getDispatcher();
}

QString TFbClient::StatusText(IStatus *status) const
{
    char buffer[2048];
    FMaster->getUtilInterface()->formatStatus(buffer, sizeof buffer, status);
    return QString::fromUtf8(buffer).trimmed();
}

int TFbClient::RemoteServicePort() const
{
    int port = 3050;
    IFirebirdConf *conf = FMaster->getConfigManager()->getFirebirdConf();
    if (!conf)
        return port;
    const unsigned key = conf->getKey("RemoteServicePort");
    // getKey answers ~0u for a key the configuration does not know, and values outside 1 to 65535
    // also keep 3050.
    if (key != ~0u) {
        const ISC_INT64 value = conf->asInteger(key);
        if (value > 0 && value < 65536)
            port = static_cast<int>(value);
    }
    conf->release();
    return port;
}

void TFbClient::ShutdownAll()
{
    QMutexLocker locker(&ClientsLock());
    for (TFbClient *client : std::as_const(Clients())) {
        IProvider *dispatcher = client->Dispatcher();
        TFbStatus status(client->FMaster);
        dispatcher->shutdown(&status, 10000, fb_shutrsn_app_stopped);
        dispatcher->release();
    }
}
