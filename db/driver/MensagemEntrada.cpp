/*
 * Builds the input message for a statement's "?" parameters. The constructor checks the value
 * count against the server's description, then builds its own metadata from each value's variant
 * type through envioDe. Null values and BLOB parameters keep the described type. It then
 * zero-fills a buffer sized by that metadata, writes each null indicator, and writes each value at
 * its offset. A BLOB parameter gets a blob created and written in the given transaction, and its
 * id goes into the field. Conversion to the described types is left to the server.
 */
#include "db/driver/MensagemEntrada.h"

#include "db/driver/DatasFirebird.h"
#include "platform/Erro.h"
#include "platform/Win1252.h"

#include <cstring>

using namespace Firebird;

namespace {

// Character set ids passed to setCharSet: raw bytes travel as octets, texts as WIN1252.
constexpr unsigned conjuntoOctets = 1;
constexpr unsigned conjuntoWin1252 = 53;
// Bytes handed to each putSegment call when a blob is written.
constexpr unsigned tamanhoSegmento = 32767;

QString descricaoParametro(unsigned indice)
{
    // Parameter numbers in messages are 1-based, so index 0 reads as parameter 1.
    return "O valor do parâmetro " + QString::number(indice + 1);
}

// What a value travels as: the message type (nullable) and, for texts and bytes, the bytes.
struct Envio {
    // Types are the base codes with the nullable bit clear; the constructor adds it when building
    // the metadata.
    unsigned tipo = SQL_NULL;
    unsigned comprimento = 0;
    int escala = 0;
    unsigned conjunto = 0;
    QByteArray bytes;
};

Envio envioDe(const Value& valor, unsigned indice)
{
    Envio envio;
    const auto& s = valor.storage();
    if (const auto* texto = std::get_if<QString>(&s)) {
        envio.bytes = CodificaParaEnvio(*texto, descricaoParametro(indice));
        envio.tipo = SQL_VARYING;
        envio.conjunto = conjuntoWin1252;
    } else if (const auto* bytes = std::get_if<QByteArray>(&s)) {
        envio.bytes = *bytes;
        envio.tipo = SQL_VARYING;
        envio.conjunto = conjuntoOctets;
    } else if (std::holds_alternative<std::int32_t>(s)) {
        envio.tipo = SQL_LONG;
        envio.comprimento = sizeof(ISC_LONG);
    } else if (std::holds_alternative<std::int64_t>(s)) {
        envio.tipo = SQL_INT64;
        envio.comprimento = sizeof(ISC_INT64);
    } else if (const auto* decimal = std::get_if<Decimal>(&s)) {
        envio.tipo = SQL_INT64;
        envio.comprimento = sizeof(ISC_INT64);
        // Decimal's scale counts digits after the point, Firebird's is negative: unscaled 12345
        // with scale 2 goes as BIGINT 12345 at scale -2, which is 123.45.
        envio.escala = -decimal->scale;
    } else if (std::holds_alternative<double>(s)) {
        envio.tipo = SQL_DOUBLE;
        envio.comprimento = sizeof(double);
    } else if (std::holds_alternative<QDate>(s)) {
        envio.tipo = SQL_TYPE_DATE;
        envio.comprimento = sizeof(ISC_DATE);
    } else if (std::holds_alternative<QTime>(s)) {
        envio.tipo = SQL_TYPE_TIME;
        envio.comprimento = sizeof(ISC_TIME);
    } else if (std::holds_alternative<QDateTime>(s)) {
        envio.tipo = SQL_TIMESTAMP;
        envio.comprimento = sizeof(ISC_TIMESTAMP);
    }
    // An empty text still declares length 1, but escreveValor writes its length prefix as 0, so
    // the server receives an empty string.
    if (envio.tipo == SQL_VARYING)
        envio.comprimento = static_cast<unsigned>(qMax<qsizetype>(envio.bytes.size(), 1));
    return envio;
}

// The bytes of a value bound to a BLOB parameter: a text in WIN1252 or the bytes themselves.
QByteArray bytesDoBlob(const Value& valor, unsigned indice)
{
    const auto& s = valor.storage();
    if (const auto* texto = std::get_if<QString>(&s))
        return CodificaParaEnvio(*texto, descricaoParametro(indice));
    if (const auto* bytes = std::get_if<QByteArray>(&s))
        return *bytes;
    // Numbers, dates and every other variant are refused for a BLOB parameter instead of being
    // converted.
    throw ErroBancoDados("O parâmetro " + QString::number(indice + 1) +
                         " é um BLOB e aceita somente texto ou bytes.");
}

ISC_QUAD criaBlob(ThrowStatusWrapper* status, IAttachment* conexao, ITransaction* transacao,
                  const QByteArray& bytes)
{
    ISC_QUAD id{};
    IBlob* blob = conexao->createBlob(status, transacao, &id, 0, nullptr);
    try {
        // 70000 bytes go as segments of 32767, 32767 and 4466. An empty array writes no segment
        // and closes an empty blob.
        for (qsizetype inicio = 0; inicio < bytes.size(); inicio += tamanhoSegmento) {
            const auto tamanho = static_cast<unsigned>(qMin<qsizetype>(tamanhoSegmento, bytes.size() - inicio));
            blob->putSegment(status, tamanho, bytes.constData() + inicio);
        }
        blob->close(status);
    } catch (...) {
        // When a write or the close throws, the blob interface is released here before the
        // exception goes on.
        blob->release();
        throw;
    }
    return id;
}

template <typename T>
void escreve(unsigned char* destino, const T& valor)
{
    // memcpy lets a value land at any offset the metadata gives, with no alignment requirement on
    // the buffer.
    std::memcpy(destino, &valor, sizeof valor);
}

void escreveValor(unsigned char* destino, const Value& valor, const Envio& envio)
{
    const auto& s = valor.storage();
    switch (envio.tipo) {
    case SQL_VARYING: {
        // The VARCHAR layout is a 16-bit length followed by the bytes; the declared length from
        // envioDe bounds the space reserved.
        escreve(destino, static_cast<ISC_USHORT>(envio.bytes.size()));
        std::memcpy(destino + sizeof(ISC_USHORT), envio.bytes.constData(), envio.bytes.size());
        break;
    }
    case SQL_LONG: escreve(destino, static_cast<ISC_LONG>(std::get<std::int32_t>(s))); break;
    case SQL_INT64:
        if (const auto* decimal = std::get_if<Decimal>(&s))
            escreve(destino, static_cast<ISC_INT64>(decimal->unscaled));
        else
            escreve(destino, static_cast<ISC_INT64>(std::get<std::int64_t>(s)));
        break;
    case SQL_DOUBLE: escreve(destino, std::get<double>(s)); break;
    case SQL_TYPE_DATE: escreve(destino, DataParaFirebird(std::get<QDate>(s))); break;
    case SQL_TYPE_TIME: escreve(destino, HoraParaFirebird(std::get<QTime>(s))); break;
    case SQL_TIMESTAMP: {
        const QDateTime& momento = std::get<QDateTime>(s);
        // The timestamp is stored as two fields, date first and then time, with each converted as
        // in DatasFirebird.
        ISC_TIMESTAMP carimbo{DataParaFirebird(momento.date()), HoraParaFirebird(momento.time())};
        escreve(destino, carimbo);
        break;
    }
    }
}

} // namespace

QByteArray CodificaParaEnvio(const QString& texto, const QString& oQue)
{
    if (auto bytes = CodificaWin1252(texto))
        return *bytes;
    throw ErroBancoDados(oQue + " contém o caractere \"" + PrimeiroForaWin1252(texto) +
                         "\", que o conjunto de caracteres WIN1252 não representa.");
}

MensagemEntrada::MensagemEntrada(ThrowStatusWrapper* status, IAttachment* conexao,
                                 ITransaction* transacao, RefFirebird<IMessageMetadata> descrita,
                                 const std::vector<Value>& valores)
    : descrita_(std::move(descrita))
{
    const unsigned quantidade = descrita_->getCount(status);
    // This check runs before any blob is created, so a count mismatch writes nothing to the
    // transaction.
    if (valores.size() != quantidade)
        throw ErroBancoDados("O comando SQL tem " + QString::number(quantidade) +
                             " parâmetro(s) e recebeu " + QString::number(valores.size()) + ".");

    // Null values keep the described type; blob parameters keep theirs and receive a blob id.
    std::vector<Envio> envios(quantidade);
    std::vector<QByteArray> blobs(quantidade);
    std::vector<bool> ehBlob(quantidade, false);
    {
        // The builder starts as a copy of the described metadata, so any parameter skipped below
        // keeps the server's type.
        const RefFirebird<IMetadataBuilder> construtor(descrita_->getBuilder(status));
        for (unsigned i = 0; i < quantidade; ++i) {
            if (valores[i].IsNull())
                continue;
            // Clearing the low bit drops the nullable flag, so a nullable BLOB is also recognised.
            if ((descrita_->getType(status, i) & ~1u) == SQL_BLOB) {
                ehBlob[i] = true;
                blobs[i] = bytesDoBlob(valores[i], i);
                continue;
            }
            envios[i] = envioDe(valores[i], i);
            // Adding 1 sets the nullable flag so the server reads the null indicator written
            // below.
            construtor->setType(status, i, envios[i].tipo + 1);
            construtor->setSubType(status, i, 0);
            construtor->setLength(status, i, envios[i].comprimento);
            construtor->setCharSet(status, i, envios[i].conjunto);
            construtor->setScale(status, i, envios[i].escala);
        }
        metadados_.reset(construtor->getMetadata(status));
    }

    // Offsets and the length come from the rebuilt metadata, not from the described one, because
    // the types and lengths may differ.
    buffer_.assign(metadados_->getMessageLength(status), 0);
    for (unsigned i = 0; i < quantidade; ++i) {
        unsigned char* campo = buffer_.data() + metadados_->getOffset(status, i);
        // A null indicator of -1 marks the value as null, and the field bytes are left zeroed.
        const ISC_SHORT nulo = valores[i].IsNull() ? -1 : 0;
        escreve(buffer_.data() + metadados_->getNullOffset(status, i), nulo);
        if (valores[i].IsNull())
            continue;
        if (ehBlob[i])
            escreve(campo, criaBlob(status, conexao, transacao, blobs[i]));
        else
            escreveValor(campo, valores[i], envios[i]);
    }
}
