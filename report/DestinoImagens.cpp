#include "report/DestinoImagens.h"

#include "report/PintorPagina.h"

#include <QFileInfo>

QString ArquivoDaPagina(const QString& arquivo, int numero)
{
    if (numero == 1)
        return arquivo;
    const QFileInfo info(arquivo);
    const QString sufixo = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    const QString semSufixo = arquivo.left(arquivo.size() - sufixo.size());
    return QStringLiteral("%1_%2%3").arg(semSufixo).arg(numero).arg(sufixo);
}

DestinoImagens::DestinoImagens(QString arquivo, QByteArray formato, double pontosPorPolegada)
    : arquivo_(std::move(arquivo)), formato_(std::move(formato)), pontosPorPolegada_(pontosPorPolegada)
{
}

void DestinoImagens::RecebePagina(const PaginaRelatorio& pagina)
{
    const QImage imagem = ImagemDaPagina(pagina, pontosPorPolegada_);
    GravacaoSegura& arquivo = paginas_.Arquivo(ArquivoDaPagina(arquivo_, pagina.numero));
    if (!imagem.save(&arquivo.Dispositivo(), formato_.constData()))
        throw arquivo.Falha();
}

void DestinoImagens::Termina() { paginas_.Confirma(); }
