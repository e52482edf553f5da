/*
 * Starts the program: it reads the arguments, refuses to start without a display unless /AUTO is
 * given, switches to the offscreen platform in automatic mode, then initializes the application
 * and shuts down the database clients before returning 0.
 */
#include "app/Startup.h"
#include "db/FbClient.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QStringList arguments;
    // Arguments are decoded with the local 8-bit encoding.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    switch (Startup::DecideDisplay(arguments, QProcessEnvironment::systemEnvironment())) {
    case Startup::TDisplay::Refused:
        std::fputs("Nenhum display disponível: a janela precisa de um display; use /AUTO para execução automática.\n",
                   stderr);
        return Startup::NoDisplayExitStatus;
    case Startup::TDisplay::Offscreen:
        // Must be set before QApplication is constructed, since the platform is chosen when it
        // starts.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        break;
    case Startup::TDisplay::Screen:
        break;
    }

    QApplication application(argc, argv);
    Startup::Initialize(application);
    std::fputs("Nevaro - Manutenção de bancos de dados: a janela principal ainda não faz parte desta versão.\n", stderr);
    TFbClient::ShutdownAll();
    return 0;
}
