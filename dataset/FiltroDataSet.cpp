/*
 * Compiles a filter expression once, against a dataset's field definitions, into a tree of nodes,
 * then tests each row against that tree. Analisador splits the whole text into tokens in its
 * constructor. A recursive descent then builds the tree: Expressao handles OR, Termo handles AND,
 * Fator handles NOT and parentheses, and ComparacaoSimples handles a single comparison. Each
 * comparison resolves its field to an index and converts its constant while compiling, so Aceita
 * only indexes the row. Every error throws ErroDataSet quoting the expression. A blank expression
 * compiles to no root, and then every row is accepted.
 */
#include "dataset/FiltroDataSet.h"

#include "dataset/ValorCampo.h"
#include "platform/Erro.h"

#include <string>

// A tree node; Aceita receives a row's values in field-definition order.
class FiltroDataSet::No {
public:
    virtual ~No() = default;
    virtual bool Aceita(const std::vector<Value>& linha) const = 0;
};

namespace {

using No = FiltroDataSet::No;
using PtrNo = std::unique_ptr<No>;

enum class Operador { Igual, Diferente, Menor, Maior, MenorIgual, MaiorIgual };

// Short-circuits: b is not evaluated when a already accepts the row.
class Ou : public No {
public:
    Ou(PtrNo a, PtrNo b) : a_(std::move(a)), b_(std::move(b)) {}
    bool Aceita(const std::vector<Value>& linha) const override { return a_->Aceita(linha) || b_->Aceita(linha); }

private:
    PtrNo a_, b_;
};

class E : public No {
public:
    E(PtrNo a, PtrNo b) : a_(std::move(a)), b_(std::move(b)) {}
    bool Aceita(const std::vector<Value>& linha) const override { return a_->Aceita(linha) && b_->Aceita(linha); }

private:
    PtrNo a_, b_;
};

class Nao : public No {
public:
    explicit Nao(PtrNo a) : a_(std::move(a)) {}
    bool Aceita(const std::vector<Value>& linha) const override { return !a_->Aceita(linha); }

private:
    PtrNo a_;
};

// Field compared with a constant already converted to the field's type when the filter was
// compiled.
class Comparacao : public No {
public:
    Comparacao(int campo, Operador operador, Value constante)
        : campo_(campo), operador_(operador), constante_(std::move(constante)) {}

    bool Aceita(const std::vector<Value>& linha) const override
    {
        const Value& valor = linha[static_cast<std::size_t>(campo_)];
        // A null fails every operator, including <>: "X <> 1" rejects a null X, while "NOT X = 1"
        // accepts it, because Nao negates this false.
        if (valor.IsNull())
            return false;
        // Only the sign of c matters to the operators below.
        const int c = Compara(valor, constante_);
        switch (operador_) {
        case Operador::Igual: return c == 0;
        case Operador::Diferente: return c != 0;
        case Operador::Menor: return c < 0;
        case Operador::Maior: return c > 0;
        case Operador::MenorIgual: return c <= 0;
        case Operador::MaiorIgual: return c >= 0;
        }
        // Reached only for a value outside the six enumerators.
        return false;
    }

private:
    int campo_;
    Operador operador_;
    Value constante_;
};

// Text prefix test built for = or <> with a quoted constant ending in "*". It works on the value's
// text form whatever the field type, and case counts.
class Prefixo : public No {
public:
    Prefixo(int campo, QString prefixo, bool nega) : campo_(campo), prefixo_(std::move(prefixo)), nega_(nega) {}

    bool Aceita(const std::vector<Value>& linha) const override
    {
        const Value& valor = linha[static_cast<std::size_t>(campo_)];
        if (valor.IsNull())
            return false;
        // Comparing with nega_ flips the answer for <>; a null was already rejected for both
        // operators.
        return valor.AsString().startsWith(prefixo_, Qt::CaseSensitive) != nega_;
    }

private:
    int campo_;
    QString prefixo_;
    bool nega_;
};

struct Token {
    enum class Tipo { Nome, Numero, Texto, Comparador, AbreParentese, FechaParentese, And, Or, Not, Fim };
    Tipo tipo = Tipo::Fim;
    QString texto;       // the name, the number as written, the text's content, the operator
    int posicao = 0;     // 1-based, for messages
};

// Holds references to the expression and the field definitions, so it must not outlive either of
// them.
class Analisador {
public:
    Analisador(const QString& expressao, const std::vector<FieldDef>& campos)
        : expressao_(expressao), campos_(campos)
    {
        LeTokens();
    }

    // Null for a blank expression.
    PtrNo Compila()
    {
        if (Atual().tipo == Token::Tipo::Fim)
            return nullptr;
        PtrNo raiz = Expressao();
        if (Atual().tipo != Token::Tipo::Fim)
            Falha(QStringLiteral("\"%1\" inesperado na posição %2").arg(Atual().texto).arg(Atual().posicao));
        return raiz;
    }

private:
    [[noreturn]] void Falha(const QString& detalhe) const
    {
        throw ErroDataSet(QStringLiteral("Filtro inválido \"%1\": %2.").arg(expressao_, detalhe));
    }

    // One left-to-right pass; a Fim token at position n + 1 always closes the list, so Atual never
    // runs past the end.
    void LeTokens()
    {
        const int n = expressao_.size();
        int i = 0;
        while (i < n) {
            const QChar c = expressao_.at(i);
            const int posicao = i + 1;
            if (c.isSpace()) {
                ++i;
            } else if (c == u'\'') {
                QString conteudo;
                ++i;
                for (;;) {
                    if (i >= n)
                        Falha(QStringLiteral("falta o apóstrofo que fecha o texto aberto na posição %1").arg(posicao));
                    if (expressao_.at(i) == u'\'') {
                        if (i + 1 < n && expressao_.at(i + 1) == u'\'') {
                            conteudo += u'\'';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    conteudo += expressao_.at(i++);
                }
                tokens_.push_back({Token::Tipo::Texto, conteudo, posicao});
            } else if (c == u'[') {
                const int fecha = expressao_.indexOf(u']', i + 1);
                if (fecha < 0)
                    Falha(QStringLiteral("falta o \"]\" que fecha o nome de campo aberto na posição %1").arg(posicao));
                tokens_.push_back({Token::Tipo::Nome, expressao_.mid(i + 1, fecha - i - 1).trimmed(), posicao});
                i = fecha + 1;
            } else if (c.isDigit() || c == u'.' || ((c == u'-' || c == u'+') && EsperaOperando()
                                                      && i + 1 < n && (expressao_.at(i + 1).isDigit() || expressao_.at(i + 1) == u'.'))) {
                int fim = i + 1;
                while (fim < n && (expressao_.at(fim).isDigit() || expressao_.at(fim) == u'.'))
                    ++fim;
                tokens_.push_back({Token::Tipo::Numero, expressao_.mid(i, fim - i), posicao});
                i = fim;
            } else if (c.isLetter() || c == u'_') {
                int fim = i + 1;
                while (fim < n && (expressao_.at(fim).isLetterOrNumber() || expressao_.at(fim) == u'_'))
                    ++fim;
                const QString palavra = expressao_.mid(i, fim - i);
                const QString maiusculas = palavra.toUpper();
                Token::Tipo tipo = Token::Tipo::Nome;
                if (maiusculas == u"AND")
                    tipo = Token::Tipo::And;
                else if (maiusculas == u"OR")
                    tipo = Token::Tipo::Or;
                else if (maiusculas == u"NOT")
                    tipo = Token::Tipo::Not;
                tokens_.push_back({tipo, palavra, posicao});
                i = fim;
            } else if (c == u'(' || c == u')') {
                tokens_.push_back({c == u'(' ? Token::Tipo::AbreParentese : Token::Tipo::FechaParentese, QString(c), posicao});
                ++i;
            } else if (c == u'=' || c == u'<' || c == u'>') {
                QString operador(c);
                if (i + 1 < n && c != u'=' && (expressao_.at(i + 1) == u'=' || (c == u'<' && expressao_.at(i + 1) == u'>')))
                    operador += expressao_.at(i + 1);
                tokens_.push_back({Token::Tipo::Comparador, operador, posicao});
                i += operador.size();
            } else {
                Falha(QStringLiteral("caractere \"%1\" inesperado na posição %2").arg(c).arg(posicao));
            }
        }
        tokens_.push_back({Token::Tipo::Fim, QString(), n + 1});
    }

    // Whether a sign here starts a number: after an operator, a parenthesis, a keyword or at
    // the start; never right after an operand.
    bool EsperaOperando() const
    {
        if (tokens_.empty())
            return true;
        const Token::Tipo anterior = tokens_.back().tipo;
        return anterior != Token::Tipo::Nome && anterior != Token::Tipo::Numero && anterior != Token::Tipo::Texto
            && anterior != Token::Tipo::FechaParentese;
    }

    const Token& Atual() const { return tokens_[atual_]; }
    const Token& Avanca() { return tokens_[atual_++]; }

    // OR binds loosest and associates to the left: "A = 1 OR B = 2 OR C = 3" is ((A = 1 OR B = 2)
    // OR C = 3).
    PtrNo Expressao()
    {
        PtrNo esquerda = Termo();
        while (Atual().tipo == Token::Tipo::Or) {
            Avanca();
            esquerda = std::make_unique<Ou>(std::move(esquerda), Termo());
        }
        return esquerda;
    }

    PtrNo Termo()
    {
        PtrNo esquerda = Fator();
        while (Atual().tipo == Token::Tipo::And) {
            Avanca();
            esquerda = std::make_unique<E>(std::move(esquerda), Fator());
        }
        return esquerda;
    }

    // NOT applies to the next factor only: "NOT A = 1 AND B = 2" is (NOT A = 1) AND B = 2.
    PtrNo Fator()
    {
        if (Atual().tipo == Token::Tipo::Not) {
            Avanca();
            return std::make_unique<Nao>(Fator());
        }
        if (Atual().tipo == Token::Tipo::AbreParentese) {
            const Token abre = Avanca();
            PtrNo dentro = Expressao();
            if (Atual().tipo != Token::Tipo::FechaParentese)
                Falha(QStringLiteral("falta fechar o parêntese aberto na posição %1").arg(abre.posicao));
            Avanca();
            return dentro;
        }
        return ComparacaoSimples();
    }

    // depoisDe is empty for a comparison's left side; it only chooses the error message.
    const Token& Operando(const QString& depoisDe)
    {
        const Token& t = Atual();
        if (t.tipo == Token::Tipo::Nome || t.tipo == Token::Tipo::Numero || t.tipo == Token::Tipo::Texto)
            return Avanca();
        if (t.tipo == Token::Tipo::Fim) {
            if (depoisDe.isEmpty())
                Falha(QStringLiteral("falta uma comparação no fim da expressão"));
            Falha(QStringLiteral("falta um valor depois de \"%1\"").arg(depoisDe));
        }
        Falha(QStringLiteral("esperava um campo ou um valor na posição %1 e encontrou \"%2\"").arg(t.posicao).arg(t.texto));
    }

    PtrNo ComparacaoSimples()
    {
        const Token esquerda = Operando(QString());
        if (Atual().tipo != Token::Tipo::Comparador)
            Falha(QStringLiteral("falta um operador de comparação depois de \"%1\"").arg(esquerda.texto));
        const Token operador = Avanca();
        const Token direita = Operando(operador.texto);

        // Exactly one side must be a field, so "A = B" and "1 = 2" both fail.
        const bool campoAEsquerda = esquerda.tipo == Token::Tipo::Nome;
        if (campoAEsquerda == (direita.tipo == Token::Tipo::Nome))
            Falha(QStringLiteral("a comparação \"%1 %2 %3\" precisa de um campo de um lado e de um valor do outro")
                      .arg(esquerda.texto, operador.texto, direita.texto));
        const Token& nome = campoAEsquerda ? esquerda : direita;
        const Token& constante = campoAEsquerda ? direita : esquerda;
        const int campo = IndiceCampo(nome.texto);
        Operador op = OperadorDe(operador.texto);
        if (!campoAEsquerda)
            op = Espelhado(op);

        // "NOME = 'AB*'" becomes a prefix test for "AB". Other operators compare the "*"
        // literally, as do numbers, which are never quoted texts.
        if ((op == Operador::Igual || op == Operador::Diferente) && constante.tipo == Token::Tipo::Texto
            && constante.texto.endsWith(u'*'))
            return std::make_unique<Prefixo>(campo, constante.texto.chopped(1), op == Operador::Diferente);
        return std::make_unique<Comparacao>(campo, op, Constante(constante, campos_[static_cast<std::size_t>(campo)]));
    }

    // The first definition whose name matches without regard to case wins.
    int IndiceCampo(const QString& nome) const
    {
        for (std::size_t i = 0; i < campos_.size(); ++i)
            if (QString::compare(campos_[i].name, nome, Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        Falha(QStringLiteral("o campo \"%1\" não existe").arg(nome));
    }

    // The tokenizer yields only the six operators, so whatever is left here is ">=".
    static Operador OperadorDe(const QString& texto)
    {
        if (texto == u"=") return Operador::Igual;
        if (texto == u"<>") return Operador::Diferente;
        if (texto == u"<") return Operador::Menor;
        if (texto == u">") return Operador::Maior;
        if (texto == u"<=") return Operador::MenorIgual;
        return Operador::MaiorIgual;
    }

    // The operator with its operands swapped: "1 < SEQ" is "SEQ > 1".
    static Operador Espelhado(Operador op)
    {
        switch (op) {
        case Operador::Menor: return Operador::Maior;
        case Operador::Maior: return Operador::Menor;
        case Operador::MenorIgual: return Operador::MaiorIgual;
        case Operador::MaiorIgual: return Operador::MenorIgual;
        default: return op;
        }
    }

    // The constant in the form it is compared in with the field's values.
    Value Constante(const Token& constante, const FieldDef& campo) const
    {
        // String fields keep the constant untrimmed, spaces included; every other type converts
        // the trimmed text.
        const QString texto = constante.texto.trimmed();
        switch (campo.type) {
        case FieldType::String:
            return constante.texto;
        case FieldType::Integer:
        case FieldType::LargeInt:
        // A quoted constant also converts here, since only its text is read, so '12' serves an
        // integer field.
        case FieldType::Decimal: {
            // Exact, at the scale the constant is written with.
            const int ponto = texto.indexOf(u'.');
            const int escala = ponto < 0 ? 0 : static_cast<int>(texto.size()) - ponto - 1;
            if (const auto d = DecimalDeTexto(texto.toStdString(), escala, Arredondamento::Exato))
                return *d;
            break;
        }
        case FieldType::Float:
            if (const auto d = DoubleDeTexto(texto))
                return *d;
            break;
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::TimeStamp:
            // Dates and times come only from quoted texts; a null result or an ErroConversao falls
            // through to the generic failure below.
            if (constante.tipo == Token::Tipo::Texto) {
                try {
                    const Value valor = ParaCampo(Value(texto), campo);
                    if (!valor.IsNull())
                        return valor;
                } catch (const ErroConversao&) {
                }
            }
            break;
        case FieldType::Blob:
            Falha(QStringLiteral("o campo \"%1\" é binário e não pode ser comparado").arg(campo.name));
        }
        Falha(QStringLiteral("o valor \"%1\" não serve para o campo \"%2\"").arg(constante.texto, campo.name));
    }

    // References only; Analisador lives as a temporary inside the FiltroDataSet constructor.
    const QString& expressao_;
    const std::vector<FieldDef>& campos_;
    std::vector<Token> tokens_;
    std::size_t atual_ = 0;
};

}  // namespace

// The temporary Analisador lasts until the end of the full expression, so its references stay
// valid while Compila runs. A parse error escapes the constructor, so no FiltroDataSet is made.
FiltroDataSet::FiltroDataSet(const QString& expressao, const std::vector<FieldDef>& campos)
    : raiz_(Analisador(expressao, campos).Compila())
{
}

FiltroDataSet::~FiltroDataSet() = default;

bool FiltroDataSet::Aceita(const std::vector<Value>& linha) const
{
    // With no root (a blank expression) every row is accepted.
    return !raiz_ || raiz_->Aceita(linha);
}
