/*
 * Names the files of multi-file exports and writes each page as a raster image. Every file is
 * opened through one GravacaoConjunta, and Termina confirms them together.
 */
#include "report/DestinoImagens.h"

#include "report/PintorPagina.h"

#include <QFile>
#include <QFileInfo>
#include <unistd.h>

QString ArquivoDerivado(const QString& arquivo, const QString& marca, const QString& extensao)
{
    const QFileInfo info(arquivo);
    // The folder is kept as written, so a relative path stays relative.
    const QString pasta = arquivo.left(arquivo.size() - info.fileName().size());
    const long limite = ::pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
    // If the file system reports no limit, 255 bytes is assumed.
    const qsizetype maximo = limite > 0 ? qsizetype(limite) : 255;
    QString base = info.completeBaseName();
    while (!base.isEmpty() && QFile::encodeName(base + marca + extensao).size() > maximo)
        base.chop(base.size() >= 2 && base.back().isLowSurrogate() ? 2 : 1);
    return pasta + base + marca + extensao;
}

QString ArquivoDaPagina(const QString& arquivo, int numero)
{
    // Page 1 keeps the given name unchanged.
    if (numero == 1)
        return arquivo;
    const QString sufixo = QFileInfo(arquivo).suffix();
    // "rel.png" page 3 becomes "rel_3.png"; a name with no extension gets only "_3".
    return ArquivoDerivado(arquivo, QStringLiteral("_%1").arg(numero), sufixo.isEmpty() ? QString() : u'.' + sufixo);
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
