/*
 * Runs backup and restore through the Firebird service manager. ServiceSession attaches on
 * construction and detaches when destroyed, so each operation lives within one scope. The caller
 * builds a start block with StartBuilder, hands it to Start, then reads the verbose output with
 * ReadOutput, which splits it into lines for the caller's sink. Errors from any step are raised as
 * EFirebird with the server's text.
 */
#include "db/FbServices.h"

#include "db/FbClient.h"
#include "db/FbEndpoint.h"
#include "db/FbError.h"
#include "db/FbStatus.h"

#include <firebird/Interface.h>

using namespace Firebird;

namespace {
// Output is fetched in blocks: one round trip per line costs far more over TCP.
constexpr unsigned OutputBlock = 16 * 1024;
// Seconds a query may wait for output before it returns what it has.
constexpr unsigned char QueryTimeout = 1;

class ServiceSession
{
public:
    // The endpoint comes from the same provider choice as database attachments, so a local
    // definition reaches the local server or the in-process engine.
    ServiceSession(const TFbConnectionParams &params)
        : FClient(TFbClient::Load(params.VendorLib())), FStatus(FClient.Master())
    {
        const TFbEndpoint endpoint = TFbEndpoint::ForServices(params, FClient);
        IXpbBuilder *spb = Util()->getXpbBuilder(&FStatus, IXpbBuilder::SPB_ATTACH, nullptr, 0);
        Check();
        spb->insertString(&FStatus, isc_spb_user_name, params.UserName().toUtf8().constData());
        spb->insertString(&FStatus, isc_spb_password, params.Password().toUtf8().constData());
        spb->insertString(&FStatus, isc_spb_config, endpoint.ConfigText().constData());
        spb->insertTag(&FStatus, isc_spb_utf8_filename);
        // Build errors are checked once, after all inserts, and the builder is disposed before
        // raising.
        if (Failed()) {
            spb->dispose();
            Check();
        }
        IProvider *dispatcher = FClient.Dispatcher();
        FService = dispatcher->attachServiceManager(&FStatus, endpoint.AttachName.toUtf8().constData(),
                                                    spb->getBufferLength(&FStatus), spb->getBuffer(&FStatus));
        dispatcher->release();
        spb->dispose();
        // A failed attach leaves FService null so the destructor does not detach it.
        if (Failed())
            FService = nullptr;
        Check();
    }

    ~ServiceSession()
    {
        if (FService) {
            // Cleared first so an error left from an earlier call is not taken for a failed
            // detach.
            FStatus.init();
            FService->detach(&FStatus);
            // A successful detach releases the interface itself; only a failed one needs the
            // release.
            if (Failed())
                FService->release();
        }
    }

    ServiceSession(const ServiceSession &) = delete;
    ServiceSession &operator=(const ServiceSession &) = delete;

    CheckStatusWrapper *Status() { return &FStatus; }

    IXpbBuilder *StartBuilder(unsigned char action)
    {
        IXpbBuilder *spb = Util()->getXpbBuilder(&FStatus, IXpbBuilder::SPB_START, nullptr, 0);
        Check();
        // The action tag opens the block, and the caller's options follow it.
        spb->insertTag(&FStatus, action);
        return spb;
    }

    // Starts the service that the builder describes; a failure while building it raises here.
    void Start(IXpbBuilder *spb)
    {
        // Errors left by the caller's inserts skip the start; the builder is disposed either way
        // and the failure raised.
        if (!Failed())
            FService->start(&FStatus, spb->getBufferLength(&FStatus), spb->getBuffer(&FStatus));
        spb->dispose();
        Check();
    }

    // Reads the output to its end. The service's failure, if any, comes from the query after
    // the last output, so the whole output is always read before raising.
    void ReadOutput(const TFbServices::LineSink &sink)
    {
        // Each query asks for the output up to the end of what is ready and limits the server's
        // wait to QueryTimeout seconds.
        const unsigned char send[] = {isc_info_svc_timeout, 4, 0, QueryTimeout, 0, 0, 0, isc_info_end};
        const unsigned char receive[] = {isc_info_svc_to_eof};
        QByteArray buffer(OutputBlock, '\0');
        QByteArray pending;
        QString failure;
        for (;;) {
            auto *data = reinterpret_cast<unsigned char *>(buffer.data());
            FService->query(&FStatus, sizeof send, send, sizeof receive, receive, OutputBlock, data);
            if (Failed()) {
                failure = FClient.StatusText(&FStatus);
                break;
            }
            bool more = false;
            bool gotText = false;
            const unsigned char *p = data;
            const unsigned char *end = data + OutputBlock;
            // Walks the reply items; an unknown item or isc_info_end ends the walk for this block.
            while (p < end && *p != isc_info_end) {
                const unsigned char item = *p++;
                if (item == isc_info_svc_to_eof) {
                    if (end - p < 2)
                        break;
                    // The length is an unsigned 16-bit little-endian count.
                    const unsigned length = static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8);
                    p += 2;
                    const unsigned available = static_cast<unsigned>(end - p);
                    // Takes no more than remains in the block: a length of 300 with 100 bytes left
                    // appends 100.
                    const unsigned taken = length <= available ? length : available;
                    pending.append(reinterpret_cast<const char *>(p), static_cast<int>(taken));
                    p += taken;
                    gotText = gotText || taken > 0;
                } else if (item == isc_info_truncated || item == isc_info_svc_timeout ||
                           item == isc_info_data_not_ready) {
                    // These items mean the server has more to send or has not finished yet, so
                    // another query follows.
                    more = true;
                } else {
                    break;
                }
            }
            EmitLines(pending, sink, false);
            // Stops when a reply brings neither text nor a sign of more to come.
            if (!more && !gotText)
                break;
        }
        // Whatever remains without a closing newline is handed over as a final line before any
        // failure is raised.
        EmitLines(pending, sink, true);
        if (!failure.isEmpty())
            throw EFirebird(failure);
    }

private:
    IUtil *Util() { return FClient.Master()->getUtilInterface(); }
    bool Failed() const { return FStatus.Failed(); }
    void Check()
    {
        if (Failed())
            throw EFirebird(FClient.StatusText(&FStatus));
    }

    static void EmitLines(QByteArray &pending, const TFbServices::LineSink &sink, bool flush)
    {
        int start = 0;
        // Example: pending "a\r\nb" emits "a" and keeps "b" for the next block, or emits it at
        // once when flushing.
        for (int newline = pending.indexOf('\n'); newline >= 0; newline = pending.indexOf('\n', start)) {
            QByteArray line = pending.mid(start, newline - start);
            if (line.endsWith('\r'))
                line.chop(1);
            // A null sink still consumes the output, so the service runs to its end.
            if (sink)
                sink(QString::fromUtf8(line));
            start = newline + 1;
        }
        pending.remove(0, start);
        if (flush && !pending.isEmpty()) {
            if (sink)
                sink(QString::fromUtf8(pending));
            pending.clear();
        }
    }

    TFbClient &FClient;
    TFbStatus FStatus;
    IService *FService = nullptr;
};
} // namespace

void TFbServices::Backup(const TFbConnectionParams &params, const QString &database, const QString &backupFile,
                         const LineSink &sink)
{
    ServiceSession session(params);
    IXpbBuilder *spb = session.StartBuilder(isc_action_svc_backup);
    CheckStatusWrapper *status = session.Status();
    spb->insertString(status, isc_spb_dbname, database.toUtf8().constData());
    spb->insertString(status, isc_spb_bkp_file, backupFile.toUtf8().constData());
    spb->insertTag(status, isc_spb_verbose);
    // Transactions in limbo are ignored during the backup.
    spb->insertInt(status, isc_spb_options, isc_spb_bkp_ignore_limbo);
    session.Start(spb);
    session.ReadOutput(sink);
}

void TFbServices::Restore(const TFbConnectionParams &params, const QString &backupFile, const QString &database,
                          int pageSize, const LineSink &sink)
{
    ServiceSession session(params);
    IXpbBuilder *spb = session.StartBuilder(isc_action_svc_restore);
    CheckStatusWrapper *status = session.Status();
    spb->insertString(status, isc_spb_bkp_file, backupFile.toUtf8().constData());
    spb->insertString(status, isc_spb_dbname, database.toUtf8().constData());
    spb->insertTag(status, isc_spb_verbose);
    // Create only: an existing file is never replaced.
    spb->insertInt(status, isc_spb_options, isc_spb_res_create);
    // 0 leaves the page size stored in the backup.
    if (pageSize != 0)
        spb->insertInt(status, isc_spb_res_page_size, pageSize);
    session.Start(spb);
    session.ReadOutput(sink);
}
