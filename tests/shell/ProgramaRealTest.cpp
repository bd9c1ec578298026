// The real program file, started as a separate process: it starts, shows its message box and
// ends once the user has closed it. Its windows are served by Qt's VNC platform, through
// which the test presses Enter as the user would.
#include "tests/statements/AmbientePrograma.h"
#include "tools/LoteInsercao.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The least of a VNC viewer: the handshake with no security, then key presses.
class ClienteVnc {
public:
    bool Conecta(quint16 porta, int esperaMs)
    {
        QElapsedTimer relogio;
        relogio.start();
        while (relogio.elapsed() < esperaMs) {
            socket_.connectToHost(QStringLiteral("127.0.0.1"), porta);
            if (socket_.waitForConnected(200))
                return Apresenta();
            socket_.abort();
            QThread::msleep(100);
        }
        return false;
    }

    void PressionaTecla(quint32 simbolo)
    {
        for (const quint8 pressionada : {quint8(1), quint8(0)}) {
            QByteArray evento;
            QDataStream saida(&evento, QIODevice::WriteOnly);
            saida << quint8(4) << pressionada << quint16(0) << simbolo;   // KeyEvent
            socket_.write(evento);
        }
        socket_.flush();
        socket_.waitForBytesWritten(200);
    }

private:
    QByteArray Le(int bytes)
    {
        QByteArray dados;
        while (dados.size() < bytes && (socket_.bytesAvailable() || socket_.waitForReadyRead(2000)))
            dados += socket_.read(bytes - dados.size());
        return dados;
    }

    bool Apresenta()
    {
        const QByteArray versao = Le(12);   // "RFB 003.00x\n"
        if (!versao.startsWith("RFB "))
            return false;
        socket_.write("RFB 003.003\n");
        const QByteArray seguranca = Le(4);   // 3.3: the server picks; 1 is none
        if (seguranca != QByteArray("\0\0\0\1", 4))
            return false;
        socket_.write(QByteArray(1, '\1'));   // ClientInit, shared
        const QByteArray inicio = Le(24);      // ServerInit up to the name's length
        if (inicio.size() != 24)
            return false;
        QDataStream entrada(inicio.mid(20));
        quint32 tamanhoNome = 0;
        entrada >> tamanhoNome;
        return Le(static_cast<int>(tamanhoNome)).size() == static_cast<int>(tamanhoNome);
    }

    QTcpSocket socket_;
};

quint16 PortaLivre()
{
    QTcpServer servidor;
    servidor.listen(QHostAddress::LocalHost, 0);
    return servidor.serverPort();
}

struct Execucao {
    bool esperouOUsuario = false;   // still running, its box up, before the key
    bool terminou = false;
    int codigo = -1;
};

// Runs the program of `pasta` with `argumentos`; once it waits for the user, presses Enter
// until it ends.
Execucao Executa(const QString& pasta, const QStringList& argumentos)
{
    const quint16 porta = PortaLivre();
    QProcess programa;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"),
                    QStringLiteral("vnc:size=800x600:port=%1").arg(porta));
    programa.setProcessEnvironment(ambiente);
    programa.setProcessChannelMode(QProcess::ForwardedChannels);
    programa.start(pasta + QStringLiteral("Pelorin2013.exe"), argumentos);
    Execucao execucao;
    if (!programa.waitForStarted(5000))
        return execucao;

    ClienteVnc cliente;
    if (cliente.Conecta(porta, 10000)) {
        // A program that does not wait for the user would have ended by now.
        execucao.esperouOUsuario = !programa.waitForFinished(1500);
        for (int tentativa = 0; tentativa < 50 && programa.state() != QProcess::NotRunning; ++tentativa) {
            cliente.PressionaTecla(0xff0d);   // Return
            programa.waitForFinished(200);
        }
    }
    if (programa.state() != QProcess::NotRunning) {
        programa.kill();
        programa.waitForFinished(2000);
        return execucao;
    }
    execucao.terminou = programa.exitStatus() == QProcess::NormalExit;
    execucao.codigo = programa.exitCode();
    return execucao;
}

// The program file copied into the folder: the program folder is where the file really is.
void CopiaPrograma(const QString& pasta)
{
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/Pelorin2013.exe",
                            pasta + "Pelorin2013.exe"));
}

TEST(ProgramaReal, SemOTokenMostraAMensagemETermina)
{
    AmbientePrograma ambiente;
    ambiente.Base().Grava(LoteInsercao().Adiciona(ClienteTeste()));
    CopiaPrograma(ambiente.Pasta().Caminho());
    const Execucao execucao = Executa(ambiente.Pasta().Caminho(), {QStringLiteral("XQ")});
    EXPECT_TRUE(execucao.esperouOUsuario);
    EXPECT_TRUE(execucao.terminou);
    EXPECT_NE(execucao.codigo, 0);
}

TEST(ProgramaReal, SemODriverMostraAMensagemETermina)
{
    PastaTemporaria pasta;
    CopiaPrograma(pasta.Caminho());
    const Execucao execucao =
        Executa(pasta.Caminho(), {QStringLiteral("xq"), QStringLiteral("-"), QStringLiteral("ana")});
    EXPECT_TRUE(execucao.esperouOUsuario);
    EXPECT_TRUE(execucao.terminou);
    EXPECT_NE(execucao.codigo, 0);
}

// A display number with no X server behind it: no socket and no lock file.
QString TelaSemServidor()
{
    for (int numero = 90;; ++numero)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(numero)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(numero)))
            return QStringLiteral(":%1").arg(numero);
}

TEST(ProgramaReal, SemTelaGraficaAvisaEmPortuguesETermina)
{
    const struct {
        const char* caso;
        QString tela;   // "" : DISPLAY unset
    } casos[] = {{"sem DISPLAY", QString()}, {"DISPLAY sem servidor", TelaSemServidor()}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        QProcess programa;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.remove(QStringLiteral("QT_QPA_PLATFORM"));
        ambiente.remove(QStringLiteral("WAYLAND_DISPLAY"));
        ambiente.remove(QStringLiteral("DISPLAY"));
        if (!caso.tela.isEmpty())
            ambiente.insert(QStringLiteral("DISPLAY"), caso.tela);
        programa.setProcessEnvironment(ambiente);
        programa.start(QCoreApplication::applicationDirPath() + "/Pelorin2013.exe",
                       {QStringLiteral("xq"), QStringLiteral("-"), QStringLiteral("ana")});
        ASSERT_TRUE(programa.waitForFinished(10000));
        EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
        EXPECT_NE(programa.exitCode(), 0);
        const QString erro = QString::fromUtf8(programa.readAllStandardError());
        EXPECT_TRUE(erro.contains(QString::fromUtf8("precisa de uma tela gráfica"))) << erro.toStdString();
    }
}

} // namespace
