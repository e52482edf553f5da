#pragma once

#include <QString>

namespace Firebird {
class IMaster;
class IStatus;
class IProvider;
} // namespace Firebird

// The Firebird client library, loaded by name at run time. One instance per library file,
// kept for the life of the process (the client library does not survive being unloaded).
class TFbClient
{
public:
    static constexpr const char *DefaultLibrary = "libfbclient.so.2";

    // Loads the library that a driver's VendorLib names. A name with "embed" in it asks for
    // the in-process engine; Firebird 3 has one library for both, so such a name falls back to
    // the default library unless it is itself loadable. Raises ENVRError when nothing loads.
    static TFbClient &Load(const QString &vendorLib);

    // Whether connections through this client must use the in-process engine alone.
    static bool WantsEmbedded(const QString &vendorLib);

    Firebird::IMaster *Master() const { return FMaster; }
    Firebird::IProvider *Dispatcher() const;
    QString LibraryName() const { return FLibraryName; }

    // The server's own text for a failed call (formatted status vector).
    QString StatusText(Firebird::IStatus *status) const;

    // Port of the local server as the client's configuration names it (3050 by default).
    int RemoteServicePort() const;

    // Ends every engine and connection of every loaded client: call once before exit.
    static void ShutdownAll();

private:
    TFbClient(void *handle, Firebird::IMaster *master, const QString &name);

    void *FHandle = nullptr;
    Firebird::IMaster *FMaster = nullptr;
    QString FLibraryName;
};
