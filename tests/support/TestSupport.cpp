#include "TestSupport.h"

#include <QTcpSocket>

QString TestSupport::ServerPassword()
{
    return qEnvironmentVariable("NEVARO_TEST_FB_PASSWORD");
}

bool TestSupport::ServerRunning()
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), 3050);
    return socket.waitForConnected(2000);
}
