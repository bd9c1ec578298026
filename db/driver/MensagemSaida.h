#pragma once
// The output message of a statement: its columns as field definitions, and each fetched row
// decoded from the buffer into values (texts from WIN1252, never trimmed; NUMERIC/DECIMAL as
// exact decimals; blobs read whole in the statement's transaction).

#include "dataset/ClientDataSet.h"
#include "db/driver/ErroFirebird.h"

#include <vector>

class MensagemSaida {
public:
    // Raises ErroBancoDados for a column of a type the driver does not read (arrays).
    MensagemSaida(Firebird::ThrowStatusWrapper* status, RefFirebird<Firebird::IMessageMetadata> metadados);

    Firebird::IMessageMetadata* Metadados() const { return metadados_.get(); }
    unsigned char* Buffer() { return buffer_.empty() ? nullptr : buffer_.data(); }
    bool TemColunas() const { return !colunas_.empty(); }

    // The row now in the buffer. Also widens a text blob's field to its longest value.
    std::vector<Value> LeLinha(Firebird::ThrowStatusWrapper* status, Firebird::IAttachment* conexao,
                               Firebird::ITransaction* transacao);
    // The columns; text blob sizes are final once every row has been read.
    const std::vector<FieldDef>& Campos() const { return campos_; }

private:
    struct Coluna {
        unsigned tipo;
        unsigned deslocamento;
        unsigned deslocamentoNulo;
        unsigned comprimento;
        int escala;
        bool decimal;       // NUMERIC/DECIMAL kept exact
        bool blobTexto;     // BLOB SUB_TYPE TEXT read as a String
    };

    Value leValor(Firebird::ThrowStatusWrapper* status, Firebird::IAttachment* conexao,
                  Firebird::ITransaction* transacao, std::size_t indice);

    RefFirebird<Firebird::IMessageMetadata> metadados_;
    std::vector<Coluna> colunas_;
    std::vector<FieldDef> campos_;
    std::vector<unsigned char> buffer_;
};
