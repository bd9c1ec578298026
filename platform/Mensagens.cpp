/*
 * Sends every message to the one installed presenter, a plain pointer the caller owns and keeps
 * alive while installed; with none, a line goes to standard error.
 */
#include "platform/Mensagens.h"

#include <cstdio>

namespace {
ExibidorMensagens* exibidorInstalado = nullptr;

// Tags the standard-error line; Nenhum gets the generic word.
const char* nomeIcone(IconeMensagem icone)
{
    switch (icone) {
    case IconeMensagem::Informacao: return "informação";
    case IconeMensagem::Aviso: return "aviso";
    case IconeMensagem::Erro: return "erro";
    case IconeMensagem::Pergunta: return "pergunta";
    case IconeMensagem::Nenhum: break;
    }
    return "mensagem";
}
} // namespace

void DefineExibidorMensagens(ExibidorMensagens* exibidor) { exibidorInstalado = exibidor; }

ExibidorMensagens* ExibidorAtual() { return exibidorInstalado; }

void MostraMensagem(const QString& texto, const QString& titulo, IconeMensagem icone)
{
    if (exibidorInstalado) {
        exibidorInstalado->Mostra(texto, titulo, icone);
        return;
    }
    std::fprintf(stderr, "[%s] %s: %s\n", nomeIcone(icone), titulo.toUtf8().constData(),
                 texto.toUtf8().constData());
}

// Example: "Falhou" with "sem papel" gives "Falhou", a blank line, then "Detalhe: sem papel".
QString TextoComDetalhe(const QString& texto, const QString& detalhe)
{
    return detalhe.isEmpty() ? texto : texto + QStringLiteral("\n\nDetalhe: ") + detalhe;
}
