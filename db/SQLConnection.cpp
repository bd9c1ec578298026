#include "db/SQLConnection.h"

#include "platform/Caminhos.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>

TSQLConnection::~TSQLConnection() { Close(); }

DriverSql* TSQLConnection::carregaDriver() const
{
    const QString modulo = LibraryName.contains('/') ? LibraryName : PastaPrograma() + LibraryName;
    // The loader would hand back a module loaded before under this name even after its file
    // has gone; a missing file is missing every time.
    if (!QFileInfo::exists(modulo))
        throw ErroBancoDados("O driver de banco de dados \"" + modulo + "\" não foi encontrado.");
    // A driver module stays loaded for the life of the process, as its objects may outlive
    // any one connection.
    void* biblioteca = dlopen(QFile::encodeName(modulo).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca)
        throw ErroBancoDados("Não foi possível carregar o driver de banco de dados \"" + modulo +
                             "\".\n" + QString::fromLocal8Bit(dlerror()));
    const auto obtemDriver =
        reinterpret_cast<FuncaoObtemDriver>(dlsym(biblioteca, GetDriverFunc.toUtf8().constData()));
    if (!obtemDriver)
        throw ErroBancoDados("O driver de banco de dados \"" + modulo + "\" não possui a função \"" +
                             GetDriverFunc + "\".");
    return obtemDriver();
}

void TSQLConnection::Open()
{
    if (Connected())
        return;
    if (BeforeConnect)
        BeforeConnect(*this);
    std::unique_ptr<ConexaoDriver> nova = carregaDriver()->Conecta(VendorLib, Params);
    {
        const std::lock_guard trava(trocaConexao_);
        conexao_ = std::move(nova);
    }
    if (AfterConnect)
        AfterConnect(*this);
}

void TSQLConnection::Close()
{
    const std::lock_guard trava(trocaConexao_);
    conexao_.reset();
}

void TSQLConnection::Interrompe()
{
    const std::unique_lock trava(trocaConexao_, std::try_to_lock);
    if (trava.owns_lock() && conexao_)
        conexao_->Interrompe();
}

ResultadoSql TSQLConnection::Executa(const QString& sql, const std::vector<Value>& parametros)
{
    Open();
    return conexao_->Executa(sql, parametros);
}
