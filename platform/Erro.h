#pragma once
// The error every layer raises: a message in Portuguese meant for the user's message box,
// carried as a QString so accented texts survive untouched.

#include <QByteArray>
#include <QString>
#include <exception>

class Erro : public std::exception {
public:
    explicit Erro(QString mensagem) : mensagem_(std::move(mensagem)), utf8_(mensagem_.toUtf8()) {}
    const QString& Mensagem() const noexcept { return mensagem_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString mensagem_;
    QByteArray utf8_;
};

// A text that does not convert to the number or date asked for.
class ErroConversao : public Erro {
public:
    using Erro::Erro;
};

// An error reported by the database or its driver; the message is the database's own.
class ErroBancoDados : public Erro {
public:
    using Erro::Erro;
};

// Misuse of an in-memory dataset: unknown field, bad filter, table not open...
class ErroDataSet : public Erro {
public:
    using Erro::Erro;
};
