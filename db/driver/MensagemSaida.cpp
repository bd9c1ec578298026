/*
 * Decodes the rows a statement returns. The constructor reads the server's output metadata once.
 * For each column it records the type, offsets, length, scale and decimal or text-blob flags, and
 * builds a FieldDef from them. It also zero-fills a buffer of the message length. LeLinha then
 * turns whatever row the buffer holds into Values. Texts are read as WIN1252, scaled integers as
 * Decimal, and blobs are read in the given transaction.
 */
#include "db/driver/MensagemSaida.h"

#include "db/driver/DatasFirebird.h"
#include "platform/Erro.h"
#include "platform/Win1252.h"

#include <cstring>

using namespace Firebird;

namespace {

constexpr int subtipoBlobTexto = 1;
constexpr int subtipoNumeric = 1;
constexpr int subtipoDecimal = 2;

template <typename T>
T le(const unsigned char* origem)
{
    // memcpy reads from any offset without requiring the buffer to be aligned for T.
    T valor;
    std::memcpy(&valor, origem, sizeof valor);
    return valor;
}

FieldDef definicaoDaColuna(const QString& nome, unsigned tipo, unsigned comprimento, int escala,
                           bool decimal, bool blobTexto)
{
    FieldDef def;
    def.name = nome;
    switch (tipo) {
    case SQL_TEXT:
    case SQL_VARYING:
        def.type = FieldType::String;
        def.size = static_cast<int>(comprimento);   // WIN1252: one byte per character
        break;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (decimal) {
            def.type = FieldType::Decimal;
            // FieldDef's size holds the digits after the point: scale -2 gives size 2.
            def.size = -escala;
        } else {
            def.type = tipo == SQL_INT64 ? FieldType::LargeInt : FieldType::Integer;
        }
        break;
    case SQL_BOOLEAN: def.type = FieldType::Integer; break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: def.type = FieldType::Float; break;
    case SQL_TYPE_DATE: def.type = FieldType::Date; break;
    case SQL_TYPE_TIME: def.type = FieldType::Time; break;
    case SQL_TIMESTAMP: def.type = FieldType::TimeStamp; break;
    case SQL_BLOB:
        def.type = blobTexto ? FieldType::String : FieldType::Blob;
        // A text blob starts at size 1, and leValor widens it to the longest text read.
        def.size = blobTexto ? 1 : 0;
        break;
    case SQL_NULL:
        // A column whose type is only known as NULL is given a one-character string, and leValor
        // returns null for it on every row.
        def.type = FieldType::String;
        def.size = 1;
        break;
    default:
        // The constructor calls this for every column, so an unknown type fails before any row is
        // read.
        throw ErroBancoDados("A coluna " + nome + " é de um tipo que o driver não lê (código " +
                             QString::number(tipo) + ").");
    }
    return def;
}

QByteArray leBlob(ThrowStatusWrapper* status, IAttachment* conexao, ITransaction* transacao, ISC_QUAD id)
{
    IBlob* blob = conexao->openBlob(status, transacao, &id, 0, nullptr);
    QByteArray bytes;
    try {
        char segmento[32768];
        for (;;) {
            unsigned lidos = 0;
            const int resultado = blob->getSegment(status, sizeof segmento, segmento, &lidos);
            // Reading stops at the first result other than a full segment (RESULT_OK) or a partial
            // one (RESULT_SEGMENT), both of which are appended.
            if (resultado != IStatus::RESULT_OK && resultado != IStatus::RESULT_SEGMENT)
                break;
            bytes.append(segmento, lidos);
        }
        blob->close(status);
    } catch (...) {
        blob->release();
        throw;
    }
    return bytes;
}

Value numeroInteiro(std::int64_t valor, const int escala, const bool decimal, const unsigned tipo)
{
    // Stored 12345 at scale -2 becomes Decimal{12345, 2}.
    if (decimal)
        return Decimal{valor, -escala};
    if (tipo == SQL_INT64)
        return valor;
    // SHORT and LONG integers both come back as 32-bit values.
    return static_cast<std::int32_t>(valor);
}

} // namespace

MensagemSaida::MensagemSaida(ThrowStatusWrapper* status, RefFirebird<IMessageMetadata> metadados)
    : metadados_(std::move(metadados))
{
    const unsigned quantidade = metadados_->getCount(status);
    for (unsigned i = 0; i < quantidade; ++i) {
        Coluna coluna;
        // Clearing the low bit removes the nullable flag, so the switches see the base type codes.
        coluna.tipo = metadados_->getType(status, i) & ~1u;
        coluna.deslocamento = metadados_->getOffset(status, i);
        coluna.deslocamentoNulo = metadados_->getNullOffset(status, i);
        coluna.comprimento = metadados_->getLength(status, i);
        coluna.escala = metadados_->getScale(status, i);
        const int subtipo = metadados_->getSubType(status, i);
        // A NUMERIC or DECIMAL with scale 0 still reads as Decimal because of its subtype.
        coluna.decimal = coluna.escala != 0 || subtipo == subtipoNumeric || subtipo == subtipoDecimal;
        coluna.blobTexto = coluna.tipo == SQL_BLOB && subtipo == subtipoBlobTexto;
        const QString nome = DecodificaWin1252(QByteArray(metadados_->getAlias(status, i)));
        campos_.push_back(definicaoDaColuna(nome, coluna.tipo, coluna.comprimento, coluna.escala,
                                            coluna.decimal, coluna.blobTexto));
        colunas_.push_back(coluna);
    }
    buffer_.assign(metadados_->getMessageLength(status), 0);
}

std::vector<Value> MensagemSaida::LeLinha(ThrowStatusWrapper* status, IAttachment* conexao,
                                          ITransaction* transacao)
{
    std::vector<Value> linha;
    linha.reserve(colunas_.size());
    for (std::size_t i = 0; i < colunas_.size(); ++i)
        linha.push_back(leValor(status, conexao, transacao, i));
    return linha;
}

Value MensagemSaida::leValor(ThrowStatusWrapper* status, IAttachment* conexao, ITransaction* transacao,
                             std::size_t indice)
{
    const Coluna& c = colunas_[indice];
    // A null indicator other than 0 means null. SQL_NULL columns are always null.
    if (c.tipo == SQL_NULL || le<ISC_SHORT>(buffer_.data() + c.deslocamentoNulo) != 0)
        return {};
    const unsigned char* dado = buffer_.data() + c.deslocamento;
    switch (c.tipo) {
    case SQL_TEXT:
        // A CHAR column is read at its full declared length, including its padding.
        return DecodificaWin1252(QByteArray(reinterpret_cast<const char*>(dado), c.comprimento));
    case SQL_VARYING: {
        const auto tamanho = le<ISC_USHORT>(dado);
        return DecodificaWin1252(
            QByteArray(reinterpret_cast<const char*>(dado + sizeof(ISC_USHORT)), tamanho));
    }
    case SQL_SHORT: return numeroInteiro(le<ISC_SHORT>(dado), c.escala, c.decimal, c.tipo);
    case SQL_LONG: return numeroInteiro(le<ISC_LONG>(dado), c.escala, c.decimal, c.tipo);
    case SQL_INT64: return numeroInteiro(le<ISC_INT64>(dado), c.escala, c.decimal, c.tipo);
    case SQL_BOOLEAN: return static_cast<std::int32_t>(le<FB_BOOLEAN>(dado) ? 1 : 0);
    case SQL_FLOAT: return static_cast<double>(le<float>(dado));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return le<double>(dado);
    case SQL_TYPE_DATE: return DataDeFirebird(le<ISC_DATE>(dado));
    case SQL_TYPE_TIME: return HoraDeFirebird(le<ISC_TIME>(dado));
    case SQL_TIMESTAMP: {
        const auto carimbo = le<ISC_TIMESTAMP>(dado);
        return QDateTime(DataDeFirebird(carimbo.timestamp_date), HoraDeFirebird(carimbo.timestamp_time));
    }
    case SQL_BLOB: {
        const QByteArray bytes = leBlob(status, conexao, transacao, le<ISC_QUAD>(dado));
        if (!c.blobTexto)
            return bytes;
        FieldDef& def = campos_[indice];
        // This grows the column's size to the longest text seen so far, in bytes, since WIN1252
        // uses one byte per character.
        def.size = qMax(def.size, static_cast<int>(bytes.size()));
        return DecodificaWin1252(bytes);
    }
    }
    // This line is reached only as a fallback, since the constructor rejected every type the
    // switch does not handle.
    return {};
}
