/*
 * Turns the driver's name/value parameter list into OpcoesConexao. A parameter left empty keeps
 * its default, and a value outside the accepted set raises ErroBancoDados naming that parameter.
 * Accepted values compare without regard to case and are trimmed first. The database, user and
 * password are the exception: they are taken exactly as given.
 */
#include "db/driver/OpcoesConexao.h"

#include "platform/Erro.h"

namespace {

[[noreturn]] void valorInvalido(const QString& nome, const QString& valor)
{
    throw ErroBancoDados("Valor inválido para o parâmetro de conexão " + nome + ": \"" + valor +
                         "\".");
}

bool igual(const QString& a, const char* b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

OpcoesConexao OpcoesConexao::De(const ListaParametros& parametros)
{
    OpcoesConexao opcoes;
    opcoes.banco = parametros.Valor("Database");
    opcoes.usuario = parametros.Valor("User_Name");
    opcoes.senha = parametros.Valor("Password");
    opcoes.papel = parametros.Valor("RoleName").trimmed();

    // Any whole number from 1 to 3 passes, so " 2 " gives 2. A value such as "x" or "4" raises,
    // and an empty value keeps 3.
    if (const QString dialeto = parametros.Valor("SQLDialect").trimmed(); !dialeto.isEmpty()) {
        bool ok = false;
        opcoes.dialeto = dialeto.toInt(&ok);
        if (!ok || opcoes.dialeto < 1 || opcoes.dialeto > 3)
            valorInvalido("SQLDialect", dialeto);
    }

    // Only an empty value or WIN1252 in any case (such as "win1252") passes, and nothing is
    // stored.
    if (const QString conjunto = parametros.Valor("ServerCharSet").trimmed();
        !conjunto.isEmpty() && !igual(conjunto, "WIN1252"))
        throw ErroBancoDados("O driver trabalha somente com o conjunto de caracteres WIN1252; "
                             "ServerCharSet \"" + conjunto + "\" não é suportado.");

    // DirtyRead maps to read committed, the same as the empty default. RepeatableRead maps to
    // Instantaneo.
    if (const QString isolamento = parametros.Valor("IsolationLevel").trimmed();
        isolamento.isEmpty() || igual(isolamento, "ReadCommitted") || igual(isolamento, "DirtyRead"))
        opcoes.isolamento = Isolamento::LeituraConfirmada;
    else if (igual(isolamento, "RepeatableRead"))
        opcoes.isolamento = Isolamento::Instantaneo;
    else
        valorInvalido("IsolationLevel", isolamento);

    // An empty value waits on locks. Only "True" or "False" in any case are accepted otherwise.
    if (const QString espera = parametros.Valor("WaitOnLocks").trimmed();
        espera.isEmpty() || igual(espera, "True"))
        opcoes.esperaBloqueios = true;
    else if (igual(espera, "False"))
        opcoes.esperaBloqueios = false;
    else
        valorInvalido("WaitOnLocks", espera);

    return opcoes;
}
