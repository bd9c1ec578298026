#pragma once
// One attachment to a Firebird database, opened with the connection's options. Each
// statement runs in a transaction of its own (read committed, record version, waiting on
// locks unless told otherwise) that is committed once the statement has ended.

#include "db/DriverSql.h"
#include "db/driver/OpcoesConexao.h"

#include <ctime>
#include <firebird/Interface.h>
#include <vector>

class ConexaoFirebird : public ConexaoDriver {
public:
    // Attaches with the role asked for; raises ErroConexao with Firebird's message and its
    // reason when the attachment fails. Whatever the server accepts is accepted: a user who was
    // not granted the role attaches without it, and a read the user has no right to then fails
    // with the server's message. A server that does not answer within a few seconds fails the
    // attachment. A file of this machine is opened only through a lock folder that passes
    // PreparaPastaBloqueios.
    ConexaoFirebird(Firebird::IMaster* mestre, const OpcoesConexao& opcoes);
    ~ConexaoFirebird() override;
    ConexaoFirebird(const ConexaoFirebird&) = delete;
    ConexaoFirebird& operator=(const ConexaoFirebird&) = delete;

    ResultadoSql Executa(const QString& sql, const std::vector<Value>& parametros) override;
    void Interrompe() override;
    void Abandona() override;
    CacheDoMotor Cache() override;

private:
    void conecta(const OpcoesConexao& opcoes);
    // One attempt; false when it met a lock file not yet handed to the firebird group and may
    // wait.
    bool tentaConectar(const OpcoesConexao& opcoes, bool podeEsperar);
    void montaParametrosTransacao(const OpcoesConexao& opcoes);
    void desconecta();

    Firebird::IMaster* mestre_;
    Firebird::IUtil* util_;
    Firebird::IAttachment* conexao_ = nullptr;
    std::vector<unsigned char> parametrosTransacao_;
    unsigned dialeto_;
};
