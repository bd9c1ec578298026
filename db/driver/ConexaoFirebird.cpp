#include "db/driver/ConexaoFirebird.h"

#include "db/driver/ErroFirebird.h"
#include "db/driver/MensagemEntrada.h"
#include "db/driver/MensagemSaida.h"
#include "platform/AmbienteFirebird.h"
#include "platform/Erro.h"

#include <QElapsedTimer>
#include <chrono>
#include <thread>

using namespace Firebird;

namespace {

// Ends what a failed statement leaves open, without masking the error being reported.
class Pendencias {
public:
    explicit Pendencias(IMaster* mestre) : mestre_(mestre) {}
    ~Pendencias()
    {
        if (cursor)
            cursor->release();
        if (comando)
            comando->release();
        if (transacao) {
            CheckStatusWrapper status(mestre_->getStatus());
            transacao->rollback(&status);
            if (status.getState() & IStatus::STATE_ERRORS)
                transacao->release();
            status.dispose();
        }
    }
    IResultSet* cursor = nullptr;
    IStatement* comando = nullptr;
    ITransaction* transacao = nullptr;

private:
    IMaster* mestre_;
};

bool ehConsulta(unsigned tipoComando)
{
    return tipoComando == isc_info_sql_stmt_select || tipoComando == isc_info_sql_stmt_select_for_upd;
}

// How long the client library waits for a server to accept the attachment: a server that
// takes the connection and never answers otherwise holds the program for the library's own
// limit (three minutes by default).
constexpr int segundosLimiteConexao = 10;

// How long an attachment waits for another process to open the shared lock files it made.
constexpr qint64 milissegundosEsperaBloqueios = 5000;

// Whether the attachment string names a file of this machine, which the embedded engine opens
// through the lock folder: an absolute path, or a name with no colon. A server's is host:path,
// host/port:path or a URL.
bool abertoPeloMotorEmbutido(const QString& banco)
{
    return banco.startsWith('/') || !banco.contains(':');
}

} // namespace

ConexaoFirebird::ConexaoFirebird(IMaster* mestre, const OpcoesConexao& opcoes)
    : mestre_(mestre), util_(mestre->getUtilInterface()), dialeto_(static_cast<unsigned>(opcoes.dialeto))
{
    conecta(opcoes);
    try {
        montaParametrosTransacao(opcoes);
    } catch (...) {
        desconecta();
        throw;
    }
}

ConexaoFirebird::~ConexaoFirebird() { desconecta(); }

void ConexaoFirebird::conecta(const OpcoesConexao& opcoes)
{
    if (abertoPeloMotorEmbutido(opcoes.banco)) {
        try {
            PreparaPastaBloqueios();
        } catch (const Erro& e) {
            throw ErroConexao(e.Mensagem(), MotivoRecusa::SemPermissao, e.Mensagem());
        }
    }
    // Another process of the shared mode may have just made a lock file this attachment needs,
    // which its engine hands to the firebird group a moment later.
    QElapsedTimer espera;
    espera.start();
    while (!tentaConectar(opcoes, espera.elapsed() < milissegundosEsperaBloqueios))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

bool ConexaoFirebird::tentaConectar(const OpcoesConexao& opcoes, bool podeEsperar)
{
    StatusFirebird estado(mestre_);
    ThrowStatusWrapper* status = &estado;
    IXpbBuilder* dpb = nullptr;
    IProvider* provedor = nullptr;
    try {
        dpb = util_->getXpbBuilder(status, IXpbBuilder::DPB, nullptr, 0);
        // Every string of this block, the database name among them, is UTF-8.
        dpb->insertTag(status, isc_dpb_utf8_filename);
        dpb->insertString(status, isc_dpb_user_name, opcoes.usuario.toUtf8().constData());
        dpb->insertString(status, isc_dpb_password, opcoes.senha.toUtf8().constData());
        if (!opcoes.papel.isEmpty())
            dpb->insertString(status, isc_dpb_sql_role_name, opcoes.papel.toUtf8().constData());
        dpb->insertInt(status, isc_dpb_sql_dialect, opcoes.dialeto);
        dpb->insertString(status, isc_dpb_lc_ctype, "WIN1252");
        dpb->insertInt(status, isc_dpb_connect_timeout, segundosLimiteConexao);
        provedor = mestre_->getDispatcher();
        conexao_ = provedor->attachDatabase(status, opcoes.banco.toUtf8().constData(),
                                            dpb->getBufferLength(status), dpb->getBuffer(status));
        provedor->release();
        dpb->dispose();
        return true;
    } catch (const FbException& e) {
        if (provedor)
            provedor->release();
        if (dpb)
            dpb->dispose();
        if (podeEsperar && BloqueioAindaFechado(e.getStatus()))
            return false;
        throw ErroDeConexao(util_, e.getStatus(), opcoes.banco);
    }
}

void ConexaoFirebird::montaParametrosTransacao(const OpcoesConexao& opcoes)
{
    StatusFirebird estado(mestre_);
    ThrowStatusWrapper* status = &estado;
    IXpbBuilder* tpb = nullptr;
    try {
        tpb = util_->getXpbBuilder(status, IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(status, isc_tpb_write);
        if (opcoes.isolamento == OpcoesConexao::Isolamento::LeituraConfirmada) {
            tpb->insertTag(status, isc_tpb_read_committed);
            tpb->insertTag(status, isc_tpb_rec_version);
        } else {
            tpb->insertTag(status, isc_tpb_concurrency);
        }
        tpb->insertTag(status, opcoes.esperaBloqueios ? isc_tpb_wait : isc_tpb_nowait);
        const unsigned char* bytes = tpb->getBuffer(status);
        parametrosTransacao_.assign(bytes, bytes + tpb->getBufferLength(status));
        tpb->dispose();
    } catch (const FbException& e) {
        const QString mensagem = TextoErroFirebird(util_, e.getStatus());
        if (tpb)
            tpb->dispose();
        throw ErroBancoDados(mensagem);
    }
}

void ConexaoFirebird::desconecta()
{
    if (!conexao_)
        return;
    CheckStatusWrapper status(mestre_->getStatus());
    conexao_->detach(&status);
    if (status.getState() & IStatus::STATE_ERRORS)
        conexao_->release();
    status.dispose();
    conexao_ = nullptr;
}

void ConexaoFirebird::Interrompe()
{
    // The attachment's own cancel request, made for use from another thread; with nothing
    // running it only reports that, which is of no interest here.
    CheckStatusWrapper status(mestre_->getStatus());
    conexao_->cancelOperation(&status, fb_cancel_raise);
    status.dispose();
}

void ConexaoFirebird::Abandona()
{
    // Over the network the client library shuts the attachment's socket down, which ends the
    // call waiting on it there and then; the embedded engine marks the attachment as killed.
    CheckStatusWrapper status(mestre_->getStatus());
    conexao_->cancelOperation(&status, fb_cancel_abort);
    status.dispose();
}

CacheDoMotor ConexaoFirebird::Cache()
{
    // The database's class: "server access" where one engine serves every attachment from one
    // page cache, "classic access" where each attachment keeps its own. The same answer comes
    // from the embedded engine and, through the network, from a server's.
    const unsigned char pedido[] = {isc_info_db_class, isc_info_end};
    unsigned char resposta[16] = {};
    CheckStatusWrapper status(mestre_->getStatus());
    conexao_->getInfo(&status, sizeof pedido, pedido, sizeof resposta, resposta);
    const bool falhou = status.getState() & IStatus::STATE_ERRORS;
    status.dispose();
    // The item, a two-byte length and a little-endian integer of that length.
    const unsigned tamanho = resposta[1] | resposta[2] << 8;
    if (falhou || resposta[0] != isc_info_db_class || tamanho == 0 || tamanho > 4)
        return CacheDoMotor::Desconhecido;
    unsigned classe = 0;
    for (unsigned i = 0; i < tamanho; ++i)
        classe |= static_cast<unsigned>(resposta[3 + i]) << (8 * i);
    switch (classe) {
    case isc_info_db_class_server_access:
        return CacheDoMotor::Compartilhado;
    case isc_info_db_class_classic_access:
        return CacheDoMotor::PorAnexo;
    default:
        return CacheDoMotor::Desconhecido;
    }
}

ResultadoSql ConexaoFirebird::Executa(const QString& sql, const std::vector<Value>& parametros)
{
    const QByteArray texto = CodificaParaEnvio(sql, "O comando SQL");
    StatusFirebird estado(mestre_);
    ThrowStatusWrapper* status = &estado;
    Pendencias p(mestre_);
    try {
        p.transacao = conexao_->startTransaction(
            status, static_cast<unsigned>(parametrosTransacao_.size()), parametrosTransacao_.data());
        p.comando = conexao_->prepare(status, p.transacao, static_cast<unsigned>(texto.size()),
                                      texto.constData(), dialeto_,
                                      IStatement::PREPARE_PREFETCH_METADATA);
        MensagemEntrada entrada(status, conexao_, p.transacao,
                                RefFirebird<IMessageMetadata>(p.comando->getInputMetadata(status)),
                                parametros);
        MensagemSaida saida(status, RefFirebird<IMessageMetadata>(p.comando->getOutputMetadata(status)));

        ResultadoSql resultado;
        if (ehConsulta(p.comando->getType(status))) {
            p.cursor = p.comando->openCursor(status, p.transacao, entrada.Metadados(), entrada.Buffer(),
                                             saida.Metadados(), 0);
            while (p.cursor->fetchNext(status, saida.Buffer()) == IStatus::RESULT_OK)
                resultado.linhas.push_back(saida.LeLinha(status, conexao_, p.transacao));
            p.cursor->close(status);
            p.cursor = nullptr;
        } else {
            p.comando->execute(status, p.transacao, entrada.Metadados(), entrada.Buffer(),
                               saida.Metadados(), saida.Buffer());
            if (saida.TemColunas())   // EXECUTE PROCEDURE, ... RETURNING: one row
                resultado.linhas.push_back(saida.LeLinha(status, conexao_, p.transacao));
            resultado.linhasAfetadas = static_cast<std::int64_t>(p.comando->getAffectedRecords(status));
        }
        resultado.campos = saida.Campos();
        p.comando->free(status);
        p.comando = nullptr;
        p.transacao->commit(status);
        p.transacao = nullptr;
        return resultado;
    } catch (const FbException& e) {
        throw ErroBancoDados(TextoErroFirebird(util_, e.getStatus()));
    }
}
