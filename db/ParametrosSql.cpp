/*
 * Splits an SQL text into the text sent to the server and its parameters: each ":name" marker
 * becomes "?" and points at one named parameter shared by every marker of that name, while each
 * bare "?" gets its own unnamed parameter. Quoted literals, quoted identifiers and comments are
 * copied untouched, so markers inside them are not seen. Values given before a re-parse carry over
 * to parameters of the same name. ValoresPorMarcador then yields one value per marker, in text
 * order.
 */
#include "db/ParametrosSql.h"

#include "platform/Erro.h"

namespace {

bool iniciaNome(QChar c) { return c.isLetter() || c == '_'; }
bool continuaNome(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '$'; }

// Position just after the literal, quoted identifier or comment starting at `i`, or `i`
// when none starts there.
qsizetype pulaTrechoSemMarcadores(const QString& sql, qsizetype i)
{
    const QChar c = sql[i];
    const QChar seguinte = i + 1 < sql.size() ? sql[i + 1] : QChar();
    if (c == '\'' || c == '"') {
        // A doubled quote inside is the quote itself; the pair just restarts the scan.
        const qsizetype fim = sql.indexOf(c, i + 1);
        return fim < 0 ? sql.size() : fim + 1;
    }
    if (c == '-' && seguinte == '-') {
        const qsizetype fim = sql.indexOf('\n', i);
        return fim < 0 ? sql.size() : fim + 1;
    }
    if (c == '/' && seguinte == '*') {
        const qsizetype fim = sql.indexOf("*/", i + 2);
        return fim < 0 ? sql.size() : fim + 2;
    }
    return i;
}

} // namespace

void TParams::DefineTexto(const QString& sql)
{
    // The old parameters are kept aside so a named parameter of the new text can take over its
    // earlier value and settings.
    std::vector<TParam> anteriores = std::move(parametros_);
    parametros_.clear();
    parametroDoMarcador_.clear();
    textoServidor_.clear();
    textoServidor_.reserve(sql.size());

    auto acrescentaNomeado = [&](const QString& nome) {
        for (int i = 0; i < Count(); ++i)
            if (parametros_[i].Name().compare(nome, Qt::CaseInsensitive) == 0)
                return i;
        TParam parametro(nome);
        for (const TParam& anterior : anteriores)
            if (anterior.Name().compare(nome, Qt::CaseInsensitive) == 0)
                parametro = anterior;
        parametros_.push_back(parametro);
        return Count() - 1;
    };

    qsizetype i = 0;
    while (i < sql.size()) {
        if (const qsizetype fim = pulaTrechoSemMarcadores(sql, i); fim != i) {
            textoServidor_ += sql.mid(i, fim - i);
            i = fim;
            continue;
        }
        const QChar c = sql[i];
        // A colon right after a name character or another colon is not a marker, so "a:b" and the
        // second colon of "::name" stay in the text.
        const bool depoisDeNome = i > 0 && (continuaNome(sql[i - 1]) || sql[i - 1] == ':');
        // A colon not followed by a letter or underscore, as in ":1", is copied as text.
        if (c == ':' && !depoisDeNome && i + 1 < sql.size() && iniciaNome(sql[i + 1])) {
            qsizetype fim = i + 1;
            while (fim < sql.size() && continuaNome(sql[fim]))
                ++fim;
            parametroDoMarcador_.push_back(acrescentaNomeado(sql.mid(i + 1, fim - i - 1)));
            textoServidor_ += '?';
            i = fim;
            continue;
        }
        // A bare "?" has no name, so FindParam never finds it; it is reached by index only.
        if (c == '?') {
            parametros_.emplace_back(QString());
            parametroDoMarcador_.push_back(Count() - 1);
        }
        textoServidor_ += c;
        ++i;
    }
}

TParam& TParams::Items(int indice)
{
    if (indice < 0 || indice >= Count())
        throw ErroBancoDados("Índice de parâmetro fora do intervalo: " + QString::number(indice) + ".");
    return parametros_[indice];
}

TParam* TParams::FindParam(const QString& nome)
{
    for (TParam& parametro : parametros_)
        if (!parametro.Name().isEmpty() && parametro.Name().compare(nome, Qt::CaseInsensitive) == 0)
            return &parametro;
    return nullptr;
}

TParam& TParams::ParamByName(const QString& nome)
{
    if (TParam* parametro = FindParam(nome))
        return *parametro;
    throw ErroBancoDados("Parâmetro não encontrado: " + nome + ".");
}

std::vector<Value> TParams::ValoresPorMarcador() const
{
    std::vector<Value> valores;
    valores.reserve(parametroDoMarcador_.size());
    for (int indice : parametroDoMarcador_) {
        const TParam& parametro = parametros_[indice];
        // The message names the parameter or, when it has no name, gives its 1-based position: the
        // parameter at index 1 is named "2".
        if (!parametro.Assigned())
            throw ErroBancoDados(
                "Nenhum valor foi atribuído ao parâmetro " +
                (parametro.Name().isEmpty() ? QString::number(indice + 1) : parametro.Name()) + ".");
        valores.push_back(parametro.AsValue());
    }
    return valores;
}
