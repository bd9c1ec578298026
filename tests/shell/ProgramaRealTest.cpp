// The real program file, started as a separate process: it starts, shows its message box and
// ends once the user has closed it. Its windows are served by Qt's VNC platform, through
// which the test presses Enter as the user would.
#include "config/BaseDados.h"
#include "platform/Erro.h"
#include "tests/statements/AmbientePrograma.h"
#include "tests/statements/TabelaDemorada.h"
#include "tools/ServidorFirebird.h"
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
#include <QRegularExpression>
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

// The signals that end the program are blocked in the process `pid`: its signal thread takes
// them, and start-up has not gone further than that.
bool SinaisBloqueados(qint64 pid)
{
    QFile estado(QStringLiteral("/proc/%1/status").arg(pid));
    if (!estado.open(QIODevice::ReadOnly))
        return false;
    const QRegularExpressionMatch bloqueados =
        QRegularExpression(QStringLiteral("SigBlk:\\s*([0-9a-f]+)")).match(QString::fromLatin1(estado.readAll()));
    const quint64 mascara = bloqueados.captured(1).toULongLong(nullptr, 16);
    return bloqueados.hasMatch() && (mascara & (quint64(1) << (SIGTERM - 1)));
}

// Starts the program of `ambiente` in `variaveis` and waits until `pronto` holds for its process;
// false when it never did (or the program ended first).
bool IniciaAte(QProcess& programa, const AmbientePrograma& ambiente, const QProcessEnvironment& variaveis,
               const std::function<bool(qint64 pid)>& pronto)
{
    programa.setProcessEnvironment(variaveis);
    programa.setProcessChannelMode(QProcess::ForwardedChannels);
    programa.start(ambiente.Pasta().Caminho() + QStringLiteral("Pelorin2013.exe"),
                   {QStringLiteral("xq"), QStringLiteral("-"), QStringLiteral("ana")});
    if (!programa.waitForStarted(5000))
        return false;
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 30000 && !programa.waitForFinished(20))
        if (pronto(programa.processId()))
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

// Starts the program of `ambiente` in `variaveis`; once `pronto` holds for its process, ends it
// from outside with `encerra` and waits for its end.
Termino EncerraDeFora(const AmbientePrograma& ambiente, const QProcessEnvironment& variaveis,
                      const std::function<bool(qint64 pid)>& pronto, const std::function<void(pid_t)>& encerra)
{
    QProcess programa;
    IniciaAte(programa, ambiente, variaveis, pronto);
    return Encerra(programa, encerra);
}

// The program has its year's database open (the embedded engine opens it in the program's own
// process).
std::function<bool(qint64)> ComABaseAberta(const AmbientePrograma& ambiente)
{
    return [&ambiente](qint64 pid) { return TemOArquivoAberto(pid, ambiente.Base().Caminho()); };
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
    TabelaDemorada(base, QStringLiteral("CADCLI"), QStringLiteral("CLNT1, ENDERE, CGC, MEXER"),
                   QStringLiteral("'Prefeitura', 'Rua', '1', '2013'"));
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

// Ended by itself within three seconds, and its database free for the next program: isql's
// `conexao` opens it (on a local year, isql in the system's mode, which takes the file for
// itself and so fails while any other process still holds it).
void EsperaFimRapidoComBaseLivre(const Termino& termino, const QString& conexao)
{
    EXPECT_TRUE(termino.terminou);
    EXPECT_LT(termino.ms, 3000);
    EXPECT_TRUE(termino.normal);
    EXPECT_NO_THROW(ExecutaIsql(conexao));
}

QString ConexaoLocal(const AmbientePrograma& ambiente)
{
    return "CONNECT " + LiteralSql(ambiente.Base().Caminho()) + " USER 'SYSDBA';\n";
}

// A service stop, Ctrl+C or the session's end ends the program within three seconds, with the
// code 128 + the signal's number, whenever it comes: early in start-up, before the main loop
// runs; once the database is open; in the middle of a statement. Its database is free for the
// next program.
TEST(ProgramaReal, SinalDeEncerramentoTerminaOProgramaELiberaABase)
{
    const struct {
        const char* caso;
        int sinal;
        bool emConsulta;
        bool noInicio;   // as soon as the signal thread takes the signals
    } casos[] = {
        {"SIGTERM no início", SIGTERM, false, true}, {"SIGINT no início", SIGINT, false, true},
        {"SIGTERM com a base aberta", SIGTERM, false, false}, {"SIGINT com a base aberta", SIGINT, false, false},
        {"SIGHUP com a base aberta", SIGHUP, false, false},   {"SIGTERM numa consulta", SIGTERM, true, false},
        {"SIGINT numa consulta", SIGINT, true, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        AmbientePrograma ambiente;
        PreparaPrograma(ambiente, caso.emConsulta);

        const Termino termino =
            EncerraDeFora(ambiente, SemTela(), caso.noInicio ? SinaisBloqueados : ComABaseAberta(ambiente),
                          [&](pid_t pid) { ::kill(pid, caso.sinal); });
        EsperaFimRapidoComBaseLivre(termino, ConexaoLocal(ambiente));
        EXPECT_EQ(termino.codigo, 128 + caso.sinal);
    }
}

// Whether a statement reading the body's record runs on the server for the program's user. This
// very query names the table and runs too: its own attachment is left out.
bool LeituraDoCadastroEmCurso(const QString& banco)
{
    try {
        const QString saida = ExecutaIsqlComSaida(
            "CONNECT " + LiteralSql(banco) + " USER 'KWDTAVO8' PASSWORD 'mulv';\nSET LIST ON;\n"
            "SELECT COUNT(*) AS EM_CURSO FROM MON$STATEMENTS WHERE MON$STATE = 1 "
            "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SQL_TEXT CONTAINING 'CADCLI';\n");
        return QRegularExpression(QStringLiteral("EM_CURSO\\s+([1-9])")).match(saida).hasMatch();
    } catch (const Erro&) {
        return false;
    }
}

// The server stops answering (SIGSTOP) while start-up's read runs on it: a SIGTERM still ends the
// program within three seconds, and once the server runs again the database opens.
TEST(ProgramaReal, SinalComOServidorParadoNumaConsultaTermina)
{
    ServidorFirebird servidor;
    if (!servidor.Ativo())
        GTEST_SKIP() << "no private Firebird server: " << servidor.Motivo().toStdString();
    AmbientePrograma ambiente;
    PreparaPrograma(ambiente, true);
    ambiente.ServidoPor(servidor.Host());
    const QString banco = servidor.Host() + ":" + ambiente.Base().Caminho();

    const Termino termino = EncerraDeFora(
        ambiente, SemTela(), [&](qint64) { return LeituraDoCadastroEmCurso(banco); },
        [&](pid_t pid) {
            servidor.Para();
            ::kill(pid, SIGTERM);
        });
    servidor.Continua();
    EsperaFimRapidoComBaseLivre(termino, "CONNECT " + LiteralSql(banco) + " USER 'KWDTAVO8' PASSWORD 'mulv';\n");
    EXPECT_EQ(termino.codigo, 128 + SIGTERM);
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

        const Termino termino = EncerraDeFora(ambiente, servidor.Ambiente(), ComABaseAberta(ambiente), [&](pid_t pid) {
            if (caso.comSinal)
                ::kill(pid, SIGTERM);
            servidor.Termina();
        });
        EsperaFimRapidoComBaseLivre(termino, ConexaoLocal(ambiente));
    }
}

// Two copies of the program on one year: both open it and reach their main windows' loop (a
// signal then ends each with 128 + its number), while this process reads the year too.
TEST(ProgramaReal, DuasCopiasAbremOMesmoExercicio)
{
    AmbientePrograma ambiente;
    PreparaPrograma(ambiente, false);
    QProcess primeira, segunda;
    ASSERT_TRUE(IniciaAte(primeira, ambiente, SemTela(), ComABaseAberta(ambiente)));
    ASSERT_TRUE(IniciaAte(segunda, ambiente, SemTela(), ComABaseAberta(ambiente)));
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
