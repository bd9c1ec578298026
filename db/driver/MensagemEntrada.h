#pragma once
// The input message of a statement: the values bound to its "?" laid out in a buffer
// described by metadata of the driver's own choosing, which the server converts to the types
// it described. Texts go as VARCHAR in WIN1252, exact decimals as scaled BIGINTs, blobs are
// created and written in the statement's transaction.

#include "dataset/Value.h"
#include "db/driver/ErroFirebird.h"

#include <QByteArray>
#include <vector>

// `texto` in WIN1252, or ErroBancoDados("<oQue> contém o caractere ...") naming the first
// character that WIN1252 cannot represent.
QByteArray CodificaParaEnvio(const QString& texto, const QString& oQue);

class MensagemEntrada {
public:
    // `descrita` is the statement's input metadata. Raises ErroBancoDados when the number
    // of values differs from the statement's.
    MensagemEntrada(Firebird::ThrowStatusWrapper* status, Firebird::IAttachment* conexao,
                    Firebird::ITransaction* transacao, RefFirebird<Firebird::IMessageMetadata> descrita,
                    const std::vector<Value>& valores);

    Firebird::IMessageMetadata* Metadados() const { return metadados_.get(); }
    unsigned char* Buffer() { return buffer_.empty() ? nullptr : buffer_.data(); }

private:
    RefFirebird<Firebird::IMessageMetadata> descrita_;
    RefFirebird<Firebird::IMessageMetadata> metadados_;
    std::vector<unsigned char> buffer_;
};
