/*
 * Turns each fixture struct into the text of one INSERT statement and appends it to instrucoes_ in
 * call order. Small helpers give each member its SQL literal: a null QString, an empty optional,
 * an invalid timestamp and an empty byte array become NULL. Texts are quoted by LiteralSql, and
 * amounts use Quantia::Sql as it is. The journal's classification columns and values are built by
 * two public functions, so other scripts get the same list in the same order.
 */
#include "tools/LoteInsercao.h"

#include "tools/ExecutorIsql.h"

namespace {

QString texto(const QString& valor)
{
    // The test is isNull, not isEmpty, so "" is still written as an empty literal.
    return valor.isNull() ? QStringLiteral("NULL") : LiteralSql(valor);
}

QString inteiro(std::optional<int> valor)
{
    return valor ? QString::number(*valor) : QStringLiteral("NULL");
}

QString instante(const DataHora& valor)
{
    if (!valor.Valor().isValid())
        return QStringLiteral("NULL");
    // Milliseconds are kept; DataHora(QDate(2013, 3, 10)) gives TIMESTAMP '2013-03-10
    // 00:00:00.000'.
    return "TIMESTAMP '" + valor.Valor().toString("yyyy-MM-dd HH:mm:ss.zzz") + '\'';
}

// Binary literals are cut in pieces that the engine accepts and joined as a blob, so an
// image of any size fits one statement.
QString blob(const QByteArray& bytes)
{
    // Each piece is 16000 bytes, or 32000 hex digits; a 40000-byte image gives pieces of 16000,
    // 16000 and 8000.
    constexpr qsizetype pedaco = 16000;
    if (bytes.isEmpty())
        return QStringLiteral("NULL");
    QStringList partes;
    for (qsizetype inicio = 0; inicio < bytes.size(); inicio += pedaco)
        partes << "x'" + QString::fromLatin1(bytes.mid(inicio, pedaco).toHex()) + '\'';
    // Only the first piece is cast, so the whole || chain is typed as a binary blob.
    partes.front() = "CAST(" + partes.front() + " AS BLOB SUB_TYPE 0)";
    return partes.join(" || ");
}

} // namespace

QString CodigoReceitaNumerico(const QString& codigoMascarado)
{
    // "1112.02.00.00" gives "1112" + "02" + "00" + "00" = "11120200"; a shorter text gives a
    // shorter result, because mid past the end returns an empty string.
    return codigoMascarado.mid(0, 4) + codigoMascarado.mid(5, 2) + codigoMascarado.mid(8, 2) +
           codigoMascarado.mid(11, 2);
}

void LoteInsercao::insere(const QString& tabela, const QString& colunas, const QStringList& valores)
{
    // The values must already be SQL literals, matching the columns in count and order; nothing is
    // quoted here.
    instrucoes_ << QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);").arg(tabela, colunas, valores.join(", "));
}

LoteInsercao& LoteInsercao::Adiciona(const Cliente& linha)
{
    insere("CADCLI", "CLNT1, ENDERE, CGC, MEXER",
           {texto(linha.CLNT1), texto(linha.ENDERE), texto(linha.CGC), texto(linha.MEXER)});
    return *this;
}

LoteInsercao& LoteInsercao::Adiciona(const Logotipo& linha)
{
    insere("LOGO", "LOGO, MOSTRA", {blob(linha.LOGO), texto(linha.MOSTRA)});
    return *this;
}

LoteInsercao& LoteInsercao::Adiciona(const Receita& linha)
{
    // An empty optional derives the code from CODRE; an optional holding a null QString writes
    // NULL.
    const QString numerico = linha.CODRENUMERO.value_or(CodigoReceitaNumerico(linha.CODRE));
    insere("RECTAB", "CODRE, NOMRE, CODRENUMERO",
           {texto(linha.CODRE), texto(linha.NOMRE), texto(numerico)});
    return *this;
}

LoteInsercao& LoteInsercao::Adiciona(const GrupoFonte& linha)
{
    insere("FONGRUPO", "FONGRUPO, FONGRUPODESC", {texto(linha.FONGRUPO), texto(linha.FONGRUPODESC)});
    return *this;
}

LoteInsercao& LoteInsercao::Adiciona(const CodigoAplicacao& linha)
{
    insere("VINCODIGO", "VINGRUPO, VINCODIGO, VINCODIGONOME",
           {texto(linha.VINGRUPO), texto(linha.VINCODIGO), texto(linha.VINCODIGONOME)});
    return *this;
}

LoteInsercao& LoteInsercao::Adiciona(const Dotacao& linha)
{
    // FICHA is a plain int, so it is always written as a number, never NULL.
    insere("DESDIS", "FICHA, FUNCAO, SUBFUNCAO, CATEC",
           {QString::number(linha.FICHA), texto(linha.FUNCAO), texto(linha.SUBFUNCAO), texto(linha.CATEC)});
    return *this;
}

LoteInsercao& LoteInsercao::Adiciona(const Empenho& linha)
{
    insere("DESPES", "PKEMP, CATEC, CATEC_ANT, CFPRO_ANT",
           {QString::number(linha.PKEMP), texto(linha.CATEC), texto(linha.CATEC_ANT), texto(linha.CFPRO_ANT)});
    return *this;
}

LoteInsercao& LoteInsercao::Adiciona(const CategoriaEconomica& linha)
{
    insere("TABCATEC", "CATEC, NOME", {texto(linha.CATEC), texto(linha.NOME)});
    return *this;
}

LoteInsercao& LoteInsercao::Adiciona(const Subfuncao& linha)
{
    insere("TABSUBFUNCAO", "SUBFUNCAO, NOME", {texto(linha.SUBFUNCAO), texto(linha.NOME)});
    return *this;
}

QString ColunasClassificacaoLancamento()
{
    return QStringLiteral("BALCO, CODRE, FONGRUPO, VINGRUPO, VINCODIGO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, "
                          "FICHA_DES, PKEMP");
}

// This must keep the order of ColunasClassificacaoLancamento; the two optional ints become NULL
// when unset.
QStringList ValoresClassificacaoLancamento(const LancamentoDiario& linha)
{
    return {texto(linha.BALCO),    texto(linha.CODRE),       texto(linha.FONGRUPO), texto(linha.VINGRUPO),
            texto(linha.VINCODIGO), texto(linha.CDFUNCAO),   texto(linha.CDSUBFUNCAO), texto(linha.CDCATEC),
            inteiro(linha.FICHA_DES), inteiro(linha.PKEMP)};
}

LoteInsercao& LoteInsercao::Adiciona(const LancamentoDiario& linha)
{
    // The date and the amounts come first, in both the column list and the value list, ahead of
    // the shared classification part.
    insere("CONDIA_TCE", "DATAE, DEBIT, CREDI, " + ColunasClassificacaoLancamento(),
           QStringList{instante(linha.DATAE), linha.DEBIT.Sql(), linha.CREDI.Sql()} +
               ValoresClassificacaoLancamento(linha));
    return *this;
}
