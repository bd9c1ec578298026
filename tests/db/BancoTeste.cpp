/*
 * Helpers for the database tests. They create a Firebird database by running a script through isql
 * and fill a connection's parameters. They also prepare folders and files that the server process
 * can reach, reserve a loopback port that either never answers or refuses connections, and keep a
 * database held open by a running isql. The folder, the socket and the isql process are released
 * when their objects are destroyed.
 */
#include "tests/db/BancoTeste.h"

#include "tools/ExecutorIsql.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

void CriaBanco(const QString& caminho, const QString& esquema)
{
    // A single isql run creates the database, runs `esquema` in it and commits.
    ExecutaIsql("CREATE DATABASE " + LiteralSql(caminho) +
                " USER 'SYSDBA' PASSWORD 'masterkey' DEFAULT CHARACTER SET WIN1252;\n" + esquema +
                "\nCOMMIT;");
}

void ConfiguraConexao(TSQLConnection& conexao, const QString& database)
{
    conexao.ConnectionName = "FBConnection";
    conexao.DriverName = "Firebird";
    conexao.Params.DefineValor("DriverName", "Firebird");
    conexao.Params.DefineValor("Database", database);
    conexao.Params.DefineValor("RoleName", PapelBanco);
    conexao.Params.DefineValor("User_Name", UsuarioBanco);
    conexao.Params.DefineValor("Password", SenhaBanco);
    // WIN1252 matches the default character set that CriaBanco gives the databases.
    conexao.Params.DefineValor("ServerCharSet", "WIN1252");
    conexao.Params.DefineValor("SQLDialect", "3");
    conexao.Params.DefineValor("BlobSize", "-1");
    conexao.Params.DefineValor("IsolationLevel", "ReadCommitted");
    conexao.Params.DefineValor("CommitRetain", "False");
    conexao.Params.DefineValor("WaitOnLocks", "True");
    conexao.Params.DefineValor("Trim Char", "False");
}

namespace {
// Read, write and search for everyone, so that the server process, running as another user, can
// enter the folder and create files in it.
constexpr QFile::Permissions pastaAberta =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
    QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
} // namespace

PastaServidor::PastaServidor()
{
    // The folder is opened up right after its creation. If that fails, the constructor throws,
    // because the tests could not use the folder.
    if (!dir_.isValid() || !QFile::setPermissions(dir_.path(), pastaAberta))
        throw std::runtime_error("cannot prepare a folder for the server");
}

QString PastaServidor::Subpasta(const QString& nome) const
{
    const QString pasta = Caminho() + nome;
    // mkdir fails when the folder already exists, so each name can be used only once per
    // PastaServidor.
    if (!QDir().mkdir(pasta) || !QFile::setPermissions(pasta, pastaAberta))
        throw std::runtime_error("cannot prepare a folder for the server");
    return pasta + "/";
}

void PastaServidor::LiberaParaServidor(const QString& arquivo)
{
    // Read and write for all, without execute, since the file holds data.
    if (!QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                            QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther))
        throw std::runtime_error("cannot open a database file to the server");
}

QString ServidorTeste() { return qEnvironmentVariable("PEL_SERVIDOR_TESTE"); }

// sin_port stays zero from the value-initialization, so bind picks a free port and getsockname
// reads it back. Recusa skips listen, so connections are refused. A failed step leaves porta_ at
// 0, which Reservada reports.
PortaLocal::PortaLocal(Comportamento comportamento) : socket_(socket(AF_INET, SOCK_STREAM, 0))
{
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    if (bind(socket_, reinterpret_cast<sockaddr*>(&endereco), tamanho) == 0 &&
        (comportamento == Recusa || listen(socket_, 8) == 0) &&
        getsockname(socket_, reinterpret_cast<sockaddr*>(&endereco), &tamanho) == 0)
        porta_ = ntohs(endereco.sin_port);
}

PortaLocal::~PortaLocal() { close(socket_); }

QString PortaLocal::Host() const { return QStringLiteral("127.0.0.1/%1").arg(porta_); }

IsqlSegurando::IsqlSegurando(const QString& banco)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Without FIREBIRD and FIREBIRD_LOCK, isql falls back to the system's Firebird configuration.
    ambiente.remove("FIREBIRD");
    ambiente.remove("FIREBIRD_LOCK");
    isql_.setProcessEnvironment(ambiente);
    // With merged channels, one read collects both the answer and any error message.
    isql_.setProcessChannelMode(QProcess::MergedChannels);
    isql_.start("isql-fb", {"-q", "-user", "SYSDBA", banco});
    // If isql never starts, segura_ stays false and the destructor has nothing to stop.
    if (!isql_.waitForStarted(10000))
        return;
    // Its answer, unlike an echo of the statement, holds the word whole.
    isql_.write("SELECT 'SEGU' || 'RANDO' FROM RDB$DATABASE;\n");
    QByteArray saida;
    QElapsedTimer relogio;
    relogio.start();
    // Reads until the answer appears, isql exits or a minute passes. Waiting one second at a time
    // lets the loop recheck the process state.
    while (!saida.contains("SEGURANDO") && relogio.elapsed() < 60000 && isql_.state() == QProcess::Running)
        if (isql_.waitForReadyRead(1000))
            saida += isql_.readAll();
    segura_ = saida.contains("SEGURANDO");
}

IsqlSegurando::~IsqlSegurando()
{
    // Nothing to stop if isql never started or has already exited.
    if (isql_.state() == QProcess::NotRunning)
        return;
    // QUIT and the closed input ask isql to end on its own. It is killed only if it is still
    // running after 30 seconds.
    isql_.write("QUIT;\n");
    isql_.closeWriteChannel();
    if (!isql_.waitForFinished(30000)) {
        isql_.kill();
        isql_.waitForFinished(5000);
    }
}
