#pragma once
// Every message box of the system goes through here: engine code states text, caption and
// icon; the widget layer installs a Qt presenter, tests install a recorder. Without a
// presenter the message is written to standard error, so nothing is ever lost silently.

#include <QString>

enum class IconeMensagem { Nenhum, Informacao, Aviso, Erro, Pergunta };

class ExibidorMensagens {
public:
    virtual ~ExibidorMensagens() = default;
    // Shows the message with a single OK button and returns when the user has closed it.
    virtual void Mostra(const QString& texto, const QString& titulo, IconeMensagem icone) = 0;
};

// Installs the presenter (not owned); nullptr goes back to standard error.
void DefineExibidorMensagens(ExibidorMensagens* exibidor);
ExibidorMensagens* ExibidorAtual();

void MostraMensagem(const QString& texto, const QString& titulo, IconeMensagem icone);

// A message followed by the words of another program or of the system that explain it, on a
// line of their own after a blank one, headed "Detalhe:"; `detalhe` empty: the message alone.
QString TextoComDetalhe(const QString& texto, const QString& detalhe);
