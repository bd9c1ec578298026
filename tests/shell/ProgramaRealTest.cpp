// The real program file, started as a separate process: it starts, shows its message box and
// ends once the user has closed it. Its windows are served by Qt's VNC platform, through
// which the test presses Enter as the user would.
#include "config/BaseDados.h"
#include "tests/statements/AmbientePrograma.h"
#include "tests/support/ServidorX.h"
#include "tools/ExecutorIsql.h"
#include "tools/LoteInsercao.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <csignal>
#include <functional>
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

// Whether the process `pid` holds the file `arquivo` open (the embedded engine opens the
// database file in the program's own process).
bool TemOArquivoAberto(qint64 pid, const QString& arquivo)
{
    const QString alvo = QFileInfo(arquivo).canonicalFilePath();
    const QDir descritores(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& descritor : descritores.entryInfoList(QDir::Files | QDir::System))
        if (descritor.symLinkTarget() == alvo)
            return true;
    return false;
}

struct Termino {
    bool terminou = false;   // on its own, within the time allowed
    bool normal = false;     // by its own exit, not killed by the signal
    int codigo = -1;
    qint64 ms = -1;          // from the signal to the end
};

// Starts the program of `ambiente` in `variaveis` and waits until it has the database open
// (or has ended); false when it never got there.
bool IniciaComABaseAberta(QProcess& programa, const AmbientePrograma& ambiente, const QProcessEnvironment& variaveis)
{
    programa.setProcessEnvironment(variaveis);
    programa.setProcessChannelMode(QProcess::ForwardedChannels);
    programa.start(ambiente.Pasta().Caminho() + QStringLiteral("Pelorin2013.exe"),
                   {QStringLiteral("xq"), QStringLiteral("-"), QStringLiteral("ana")});
    if (!programa.waitForStarted(5000))
        return false;
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 20000 && !programa.waitForFinished(50))
        if (TemOArquivoAberto(programa.processId(), ambiente.Base().Caminho()))
            return true;
    return false;
}

// Ends `programa` from outside with `encerra` and waits for its end.
Termino Encerra(QProcess& programa, const std::function<void(pid_t)>& encerra)
{
    Termino termino;
    if (programa.state() == QProcess::NotRunning)
        return termino;
    QElapsedTimer relogio;
    encerra(static_cast<pid_t>(programa.processId()));
    relogio.start();
    termino.terminou = programa.waitForFinished(10000);
    termino.ms = relogio.elapsed();
    if (!termino.terminou) {
        programa.kill();
        programa.waitForFinished(5000);
        return termino;
    }
    termino.normal = programa.exitStatus() == QProcess::NormalExit;
    termino.codigo = programa.exitCode();
    return termino;
}

// Starts the program of `ambiente` in `variaveis`; once it has the database open and `esperaMs`
// more have passed, ends it from outside with `encerra` and waits for its end.
Termino EncerraDeFora(const AmbientePrograma& ambiente, const QProcessEnvironment& variaveis, int esperaMs,
                      const std::function<void(pid_t)>& encerra)
{
    QProcess programa;
    IniciaComABaseAberta(programa, ambiente, variaveis);
    QThread::msleep(static_cast<unsigned long>(esperaMs));
    return Encerra(programa, encerra);
}

QProcessEnvironment SemTela()
{
    QProcessEnvironment variaveis = QProcessEnvironment::systemEnvironment();
    variaveis.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return variaveis;
}

// The body's record becomes a view that takes minutes to compute: start-up's read of it is a
// long statement running on the user-interface thread.
void CadastroDemorado(const BaseExercicio& base)
{
    ExecutaIsql("CONNECT " + LiteralSql(base.Caminho()) + " USER 'SYSDBA';\n"
                "DROP TABLE CADCLI;\n"
                "CREATE VIEW CADCLI (CLNT1, ENDERE, CGC, MEXER) AS SELECT 'Prefeitura', 'Rua', '1', '2013' "
                "FROM RDB$DATABASE WHERE (SELECT COUNT(*) FROM RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C, "
                "RDB$FIELDS D) > 0;\n"
                "GRANT SELECT ON CADCLI TO RoleName;\nCOMMIT;\n");
}

// The program copied into the environment's folder over a year whose start-up read is quick,
// or, `emConsulta`, still running when the program is to end.
void PreparaPrograma(AmbientePrograma& ambiente, bool emConsulta)
{
    if (emConsulta)
        CadastroDemorado(ambiente.Base());
    else
        ambiente.Base().Grava(LoteInsercao().Adiciona(ClienteTeste()));
    CopiaPrograma(ambiente.Pasta().Caminho());
}

// Ended by itself within three seconds, and its database free: isql in the system's mode, which
// takes the file for itself, opens it.
void EsperaFimRapidoComBaseLivre(const Termino& termino, const AmbientePrograma& ambiente)
{
    EXPECT_TRUE(termino.terminou);
    EXPECT_LT(termino.ms, 3000);
    EXPECT_TRUE(termino.normal);
    EXPECT_NO_THROW(ExecutaIsql("CONNECT " + LiteralSql(ambiente.Base().Caminho()) + " USER 'SYSDBA';\n"));
}

// A service stop, Ctrl+C or the session's end ends the program within seconds, idle or in the
// middle of a statement, and its database is free for the next program.
TEST(ProgramaReal, SinalDeEncerramentoTerminaOProgramaELiberaABase)
{
    const struct {
        const char* caso;
        int sinal;
        bool emConsulta;
    } casos[] = {
        {"SIGTERM parado", SIGTERM, false},      {"SIGINT parado", SIGINT, false},
        {"SIGHUP parado", SIGHUP, false},        {"SIGTERM numa consulta", SIGTERM, true},
        {"SIGINT numa consulta", SIGINT, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        AmbientePrograma ambiente;
        PreparaPrograma(ambiente, caso.emConsulta);

        const Termino termino =
            EncerraDeFora(ambiente, SemTela(), 1500, [&](pid_t pid) { ::kill(pid, caso.sinal); });
        EsperaFimRapidoComBaseLivre(termino, ambiente);
        if (caso.emConsulta)
            EXPECT_NE(termino.codigo, 0);
        else
            EXPECT_EQ(termino.codigo, 128 + caso.sinal);
    }
}

// A logout takes the display away, after a SIGTERM or without one: the program ends within
// seconds, idle or in the middle of a statement, and its database is free.
TEST(ProgramaReal, TelaQueSomeTerminaOProgramaELiberaABase)
{
    const struct {
        const char* caso;
        bool comSinal;
        bool emConsulta;
    } casos[] = {
        {"a tela some", false, false},
        {"SIGTERM e a tela some", true, false},
        {"a tela some numa consulta", false, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        AmbientePrograma ambiente;
        PreparaPrograma(ambiente, caso.emConsulta);
        ServidorX servidor;
        ASSERT_TRUE(servidor.Ativo()) << "Xvfb não iniciou";

        const Termino termino = EncerraDeFora(ambiente, servidor.Ambiente(), 1500, [&](pid_t pid) {
            if (caso.comSinal)
                ::kill(pid, SIGTERM);
            servidor.Termina();
        });
        EsperaFimRapidoComBaseLivre(termino, ambiente);
    }
}

// Two copies of the program on one year: both open it and reach their main windows' loop (a
// signal then ends each with 128 + its number), while this process reads the year too.
TEST(ProgramaReal, DuasCopiasAbremOMesmoExercicio)
{
    AmbientePrograma ambiente;
    PreparaPrograma(ambiente, false);
    QProcess primeira, segunda;
    ASSERT_TRUE(IniciaComABaseAberta(primeira, ambiente, SemTela()));
    ASSERT_TRUE(IniciaComABaseAberta(segunda, ambiente, SemTela()));
    EXPECT_EQ(primeira.state(), QProcess::Running);
    EXPECT_TRUE(TestaConexao(QStringLiteral("TAVO2013.FDB"), QStringLiteral("D")));
    for (QProcess* programa : {&primeira, &segunda}) {
        const Termino termino = Encerra(*programa, [](pid_t pid) { ::kill(pid, SIGTERM); });
        EXPECT_TRUE(termino.terminou);
        EXPECT_TRUE(termino.normal);
        EXPECT_EQ(termino.codigo, 128 + SIGTERM);
    }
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
