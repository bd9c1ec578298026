/*
 * Records every message the code under test shows into `mensagens`, installed as the message
 * presenter only while the object lives.
 */
#include "tests/support/GravadorMensagens.h"

GravadorMensagens::GravadorMensagens() : anterior_(ExibidorAtual()) { DefineExibidorMensagens(this); }

GravadorMensagens::~GravadorMensagens() { DefineExibidorMensagens(anterior_); }

void GravadorMensagens::Mostra(const QString& texto, const QString& titulo, IconeMensagem icone)
{
    mensagens.push_back({texto, titulo, icone});
}
