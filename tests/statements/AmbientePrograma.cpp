/*
 * Sets up and tears down the program's surroundings for a test. The constructor prepares the
 * folder, links the driver library, creates the database and writes the local configuration.
 * Conecta and Desconecta create and free the data and image modules. ServidoPor and Revoga change
 * how the database is reached and what its role may do.
 */
#include "tests/statements/AmbientePrograma.h"

#include "config/BaseDados.h"
#include "config/UImg.h"
#include "platform/IniFile.h"
#include "tools/ServidorFirebird.h"
#include "tools/ExecutorIsql.h"
#include "tools/IniLocal.h"

#include <QCoreApplication>
#include <QFile>
#include <stdexcept>

AmbientePrograma::AmbientePrograma(int ano, BaseExercicio::Cadastros cadastros)
{
    pasta_.ComoPastaPrograma();
    // Throws rather than carry on without the driver library in the program folder.
    if (!QFile::link(QCoreApplication::applicationDirPath() + "/dbxfb.dll",
                     pasta_.Caminho() + "dbxfb.dll"))
        throw std::runtime_error("cannot link dbxfb.dll into the program folder");
    const QString raiz = pasta_.Caminho() + "base/";
    base_.emplace(BaseExercicio::Cria(raiz, ano, cadastros));
    EscreveIniLocal(pasta_.Caminho(), raiz, ano);
}

AmbientePrograma::~AmbientePrograma() { Desconecta(); }

void AmbientePrograma::ServidoPor(const QString& host)
{
    ServidorFirebird::AbreParaOServidor(pasta_.Caminho(), base_->Caminho());
    // Replaces the database path with its server form: the host, a colon, then the folder's base
    // root.
    TIniFile(pasta_.Caminho() + "TAVO.INI")
        .WriteString("TAVO", "Caminho_Base_Dados", host + ":" + pasta_.Caminho() + "base/");
}

void AmbientePrograma::Conecta()
{
    modulo_ = Tdm::Cria();
    if (!modulo_)
        throw std::runtime_error("the data module did not connect");
    imagens_ = std::make_unique<TDMImg>();
    DMImg = imagens_.get();
}

void AmbientePrograma::Desconecta()
{
    // Clears the global only while it still points at this environment's module, so a module set
    // elsewhere is left alone.
    if (DMImg == imagens_.get())
        DMImg = nullptr;
    imagens_.reset();
    modulo_.reset();
}

void AmbientePrograma::Revoga(const QString& privilegio, const QString& tabela) const
{
    ExecutaIsql("CONNECT " + LiteralSql(base_->Caminho()) + " USER 'SYSDBA';\nREVOKE " + privilegio + " ON " +
                tabela + " FROM ROLE RoleName;\nCOMMIT;\n");
}

Cliente ClienteTeste(int ano)
{
    return Cliente{.CLNT1 = QStringLiteral("Prefeitura Municipal de Vale Verde"),
                   .ENDERE = QStringLiteral("Praça da Matriz, 100"),
                   .CGC = QStringLiteral("12.345.678/0001-90"),
                   .MEXER = QString::number(ano)};
}
