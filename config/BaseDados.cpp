#include "config/BaseDados.h"

#include "config/Configuracao.h"
#include "config/Localizacao.h"
#include "platform/Caminhos.h"
#include "platform/Encerramento.h"
#include "platform/IniFile.h"
#include "platform/Mensagens.h"

#include <mutex>

QString OpcaoQuadro2;
QString VersaoPlanilha;
Tdm* dm = nullptr;

namespace {

// The module from its construction to its destruction (`dm` is set only once the start-up
// read has succeeded, and a signal may come during that read), and the lock held while it
// changes and while another thread works on it.
Tdm* moduloVivo = nullptr;
std::mutex trocaModulo;

const QString tituloErroBase = QStringLiteral("Erro na Base de Dados");

struct ParametroConexao {
    const char* nome;
    const char* valor;
    bool definidoPeloTeste;   // also set, in this order, on TestaConexao's temporary connection
};

// The parameters of every connection of the module, in their order. The database is set by
// the before-connect handler ("DataBase" last on the test connection).
constexpr ParametroConexao parametrosConexao[] = {
    {"DriverName", "Firebird", false},    {"Database", "", false},
    {"RoleName", "RoleName", true},       {"User_Name", "KWDTAVO8", true},
    {"Password", "mulv", true},           {"ServerCharSet", "WIN1252", true},
    {"SQLDialect", "3", true},            {"BlobSize", "-1", true},
    {"ErrorResourceFile", "", false},     {"LocaleCode", "0000", true},
    {"IsolationLevel", "ReadCommitted", true}, {"CommitRetain", "False", true},
    {"WaitOnLocks", "True", true},        {"UseUnicode", "False", true},
    {"CharLength", "1", true},            {"EnableBCD", "True", true},
    {"OptimizedNumerics", "True", true},  {"LongStrings", "True", true},
    {"UseQuoteChar", "False", true},      {"FetchAll", "False", true},
    {"Trim Char", "False", true},
};

void configuraConexao(TSQLConnection& conexao)
{
    conexao.ConnectionName = "FBConnection";
    conexao.DriverName = "Firebird";
    conexao.GetDriverFunc = "getSQLDriverINTERBASE";
    conexao.LibraryName = "dbxfb.dll";
    conexao.VendorLib = "fbclient.dll";
    conexao.LoginPrompt = false;
    for (const ParametroConexao& parametro : parametrosConexao)
        conexao.Params.DefineValor(parametro.nome, parametro.valor);
}

void ligaDataset(TSQLConnection& conexao, TSQLDataSet& sql, TDataSetProvider& provedor,
                 TClientDataSet& cliente, const QString& comando)
{
    sql.SetSQLConnection(&conexao);
    sql.SetCommandText(comando);
    provedor.SetDataSet(&sql);
    cliente.SetProvider(&provedor);
}

TIniFile arquivoConfiguracao() { return TIniFile(ArquivoConfiguracao()); }

// The database location as the driver takes it: the resolver's text mapped to this system.
QString localBanco(const QString& tipoCaminho, const QString& nomeBanco)
{
    return LocalBancoDados(RetornaDiretorio(tipoCaminho) + nomeBanco);
}

// Step common to both handlers: a database the test cannot open ends start-up.
void exigeBanco(const QString& nomeBanco, const QString& tipoCaminho)
{
    QString motivo;
    if (TestaConexao(nomeBanco, tipoCaminho, &motivo))
        return;
    // The message keeps its text; why the year could not be opened follows on a line of its own.
    MostraMensagem(QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.") + '\n' +
                       motivo,
                   tituloErroBase, IconeMensagem::Nenhum);
    throw ConexaoCancelada();
}

// Why the test connection failed, in one line: the driver's reading of the database's error,
// or the first line of any other error's message.
QString explicacao(const std::exception& erro)
{
    if (const auto* conexao = dynamic_cast<const ErroConexao*>(&erro))
        return conexao->Explicacao();
    if (const auto* proprio = dynamic_cast<const Erro*>(&erro))
        return proprio->Mensagem().section('\n', 0, 0);
    return QString::fromLocal8Bit(erro.what()).section('\n', 0, 0);
}

int anoInteiro(const QString& texto)
{
    bool ok = false;
    const int ano = texto.toInt(&ok);
    if (!ok)
        throw ErroConversao(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return ano;
}

} // namespace

bool TestaConexao(const QString& NomeBanco, const QString& TipoCaminho, QString* motivo)
{
    QString dll = arquivoConfiguracao().ReadString("TAVO", "DLL", "");
    QString tipo = TipoCaminho;
    if (const qsizetype d = tipo.indexOf('D'); d >= 0)
        tipo[d] = 'B';
    const QString local = localBanco(tipo, NomeBanco);
    if (dll.isEmpty())
        dll = "fbclient.dll";

    TSQLConnection teste;
    try {
        teste.ConnectionName = "FBConnection";
        teste.GetDriverFunc = "getSQLDriverINTERBASE";
        teste.DriverName = "Firebird";
        for (const ParametroConexao& parametro : parametrosConexao)
            if (parametro.definidoPeloTeste)
                teste.Params.DefineValor(parametro.nome, parametro.valor);
        teste.LibraryName = PastaPrograma() + "dbxfb.dll";
        teste.VendorLib = dll;
        teste.Params.DefineValor("DataBase", local);
        teste.LoginPrompt = false;
        teste.Open();
        teste.Close();
        return true;
    } catch (const ConexaoCancelada&) {
        // Abandoned, not refused: whoever abandoned it says what happened.
        teste.Close();
        throw;
    } catch (const std::exception& e) {
        teste.Close();
        if (motivo)
            *motivo = explicacao(e);
        return false;
    }
}

Tdm::Tdm()
{
    configuraConexao(Conexao);
    configuraConexao(ConexaoAnt);
    Conexao.BeforeConnect = [this](TSQLConnection& conexao) { ConexaoBeforeConnect(conexao); };
    ConexaoAnt.BeforeConnect = [this](TSQLConnection& conexao) { ConexaoAntBeforeConnect(conexao); };
    // The client library is loaded now: its exit handlers are registered, and the process's
    // exit must close the connections before they run.
    Conexao.AfterConnect = ConexaoAnt.AfterConnect = [](TSQLConnection&) { FechaConexoesAoSair(); };
    ligaDataset(Conexao, sqlCliente, dspCliente, cdsCliente, "select * from CADCLI");
    ligaDataset(Conexao, sqlLogo, dspLogo, cdsLogo, "select * from LOGO");
    ligaDataset(Conexao, sqlClasse, dspClasee, cdsClasse, "");
    qrAtualiza.SetSQLConnection(&Conexao);
    const std::lock_guard trava(trocaModulo);
    moduloVivo = this;
}

Tdm::~Tdm()
{
    {
        const std::lock_guard trava(trocaModulo);
        if (moduloVivo == this)
            moduloVivo = nullptr;
    }
    FechaConexoes();
    if (dm == this)
        dm = nullptr;
    OpcaoQuadro2.clear();
    VersaoPlanilha.clear();
}

std::unique_ptr<Tdm> Tdm::Cria()
{
    std::unique_ptr<Tdm> modulo(new Tdm());
    try {
        // The body's record is active from creation: opening it connects Conexao.
        modulo->cdsCliente.Open();
        modulo->Conexao.Open();
    } catch (const ConexaoCancelada&) {
        return nullptr;
    } catch (const Erro& e) {
        MostraMensagem(e.Mensagem(), tituloErroBase, IconeMensagem::Erro);
        return nullptr;
    }
    dm = modulo.get();
    return modulo;
}

TClientDataSet& Tdm::AbreLogo()
{
    cdsLogo.Open();
    return cdsLogo;
}

void Tdm::FechaConexoes()
{
    Conexao.Close();
    ConexaoAnt.Close();
}

void Tdm::InterrompeOperacoes()
{
    Conexao.Interrompe();
    ConexaoAnt.Interrompe();
}

void Tdm::AbandonaOperacoes()
{
    Conexao.Abandona();
    ConexaoAnt.Abandona();
}

void InterrompeOperacoesDoBanco()
{
    // The signal's thread must never wait on a module that is being closed.
    const std::unique_lock trava(trocaModulo, std::try_to_lock);
    if (trava.owns_lock() && moduloVivo)
        moduloVivo->InterrompeOperacoes();
}

void AbandonaOperacoesDoBanco()
{
    const std::unique_lock trava(trocaModulo, std::try_to_lock);
    if (trava.owns_lock() && moduloVivo)
        moduloVivo->AbandonaOperacoes();
}

void FechaConexoesDoBanco()
{
    const std::lock_guard trava(trocaModulo);
    if (moduloVivo)
        moduloVivo->FechaConexoes();
}

void Tdm::ConexaoBeforeConnect(TSQLConnection& conexao)
{
    const TIniFile ini = arquivoConfiguracao();
    const QString ano = ini.ReadString("TAVO", "ano", "2005");
    QString dll = ini.ReadString("TAVO", "DLL", "");
    const QString nomeBanco = "TAVO" + ano + ".FDB";
    exigeBanco(nomeBanco, "D");
    if (dll.isEmpty())
        dll = "fbclient.dll";
    conexao.LibraryName = PastaPrograma() + "dbxfb.dll";
    conexao.VendorLib = dll;
    conexao.Params.DefineValor("Database", localBanco("B", nomeBanco));
}

void Tdm::ConexaoAntBeforeConnect(TSQLConnection& conexao)
{
    const TIniFile ini = arquivoConfiguracao();
    const int ano = anoInteiro(ini.ReadString("TAVO", "ano", "2009")) - 1;
    QString dll = ini.ReadString("TAVO", "DLL", "gds32.DLL");
    const QString nomeBanco = "TAVO" + QString::number(ano) + ".FDB";
    exigeBanco(nomeBanco, "DA");
    if (dll.isEmpty())
        dll = "gds32.DLL";
    conexao.LibraryName = PastaPrograma() + "dbexpida.dll";
    conexao.VendorLib = dll;
    conexao.Params.DefineValor("Database", localBanco("BA", nomeBanco));
}
