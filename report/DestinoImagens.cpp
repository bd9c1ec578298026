#include "report/DestinoImagens.h"

#include "platform/Erro.h"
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
    const QString arquivo = ArquivoDaPagina(arquivo_, pagina.numero);
    if (!imagem.save(arquivo, formato_.constData()))
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(arquivo));
}
