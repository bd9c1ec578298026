#pragma once
// The message boxes of the running program: each message as a modal QMessageBox without an
// owner window, with its caption, its icon and a single OK button.

#include "platform/Mensagens.h"

class ExibidorMensagensQt : public ExibidorMensagens {
public:
    void Mostra(const QString& texto, const QString& titulo, IconeMensagem icone) override;
};
