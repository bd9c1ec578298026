#pragma once
// Records the message boxes that the code under test shows, instead of showing them.

#include "platform/Mensagens.h"

#include <vector>

struct MensagemGravada {
    QString texto;
    QString titulo;
    IconeMensagem icone;
};

// Installs itself on construction and restores the previous presenter on destruction.
class GravadorMensagens : public ExibidorMensagens {
public:
    GravadorMensagens();
    ~GravadorMensagens() override;
    void Mostra(const QString& texto, const QString& titulo, IconeMensagem icone) override;

    std::vector<MensagemGravada> mensagens;

private:
    ExibidorMensagens* anterior_;
};
