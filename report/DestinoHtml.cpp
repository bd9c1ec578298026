/*
 * Writes each report page as its own HTML file and builds the markup from the page's elements in
 * order. Every element becomes an absolutely placed box sized in millimetres inside a white page
 * box. Images are saved once per cache key as JPEG files beside the pages and referenced by bare
 * file name. Inicia must come first, since the title and page total it stores feed every page. All
 * files go through one GravacaoConjunta, which Termina confirms.
 */
#include "report/DestinoHtml.h"

#include "report/DestinoImagens.h"
#include "report/MapaFontes.h"

#include <QFileInfo>
#include <QIODevice>

namespace {

// Two decimals keep the markup short; 12.345 becomes "12.35mm" (rounded by QString::number).
QString Mm(double valor) { return QString::number(valor, 'f', 2) + QStringLiteral("mm"); }

QString Caixa(const QRectF& r)
{
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4")
        .arg(Mm(r.left()), Mm(r.top()), Mm(r.width()), Mm(r.height()));
}

QString Texto(const TextoPagina& t)
{
    // An empty text produces no element at all, not an empty box.
    if (t.texto.isEmpty())
        return {};
    const FaceSubstituta face = SubstitutaDe(t.fonte.nome);
    // Any alignment other than Direita or Centro falls back to left.
    const char* alinhamento = t.alinhamento == Alinhamento::Direita ? "right"
        : t.alinhamento == Alinhamento::Centro                    ? "center"
                                                                  : "left";
    // The font shorthand is style, weight, size and family, e.g. "italic bold 10pt 'Arial'". The
    // empty strings drop the parts that are absent.
    QString estilo = QStringLiteral("%1;font:%2%3%4pt '%5';color:%6;text-align:%7")
                         .arg(Caixa(t.caixa), t.fonte.italico ? QStringLiteral("italic ") : QString(),
                              t.fonte.negrito ? QStringLiteral("bold ") : QString(),
                              QString::number(t.fonte.tamanho), face.familia, t.fonte.cor.name(),
                              QLatin1String(alinhamento));
    // Escaped before any wrapping span is added, so the text's own "<" or "&" never becomes
    // markup.
    QString conteudo = t.texto.toHtmlEscaped();
    // A figure wider than its box is drawn smaller, on the line's baseline, never cut.
    const FonteRelatorio fonte = t.numero && t.recorta ? FonteQueCabe(t.texto, t.fonte, t.caixa.width()) : t.fonte;
    // Only a font shrunk by FonteQueCabe adds an inline size; otherwise the div's font rule stands
    // alone.
    const QString tamanho = fonte.tamanho != t.fonte.tamanho
        ? QStringLiteral("font-size:%1pt;").arg(fonte.tamanho)
        : QString();
    // largura is a percentage, so 80 gives scaleX(0.8).
    if (face.largura != 100) {
        // The narrowed face is the installed one scaled across; the scaled text holds its drawn
        // width in the line, so that the box's alignment places what is seen.
        conteudo = QStringLiteral("<span style=\"display:inline-block;%1width:%2\"><span style=\"display:inline-block;"
                                  "transform:scaleX(%3);transform-origin:0 0\">%4</span></span>")
                       .arg(tamanho, Mm(LarguraMm(t.texto, fonte)), QString::number(face.largura / 100.0), conteudo);
    } else if (!tamanho.isEmpty()) {
        // This is the same size override with no narrowing to wrap it in.
        conteudo = QStringLiteral("<span style=\"%1\">%2</span>").arg(tamanho, conteudo);
    }
    return QStringLiteral("<div class=\"t\" style=\"%1\">%2</div>\n").arg(estilo, conteudo);
}

QString Linha(const LinhaPagina& l)
{
    // A weight in points becomes millimetres: 1 pt is 25.4/72, about 0.353 mm.
    const double peso = l.pesoPontos * 25.4 / 72;
    // The rule becomes a thin filled box centred on the line. A horizontal line from (10,20) to
    // (50,20) at 1 pt gives left 10, top about 19.82, width 40 and height about 0.353. Any line
    // whose ends differ in y is treated as vertical.
    const QRectF r = l.de.y() == l.ate.y()
        ? QRectF(std::min(l.de.x(), l.ate.x()), l.de.y() - peso / 2, std::abs(l.ate.x() - l.de.x()), peso)
        : QRectF(l.de.x() - peso / 2, std::min(l.de.y(), l.ate.y()), peso, std::abs(l.ate.y() - l.de.y()));
    return QStringLiteral("<div style=\"%1;background:%2\"></div>\n").arg(Caixa(r), l.cor.name());
}

QString Retangulo(const RetanguloPagina& r)
{
    // With border-box, the border is drawn inside the box, so the outer size stays the paper's.
    QString estilo = Caixa(r.caixa) + QStringLiteral(";box-sizing:border-box");
    // An invalid fill colour means no background, leaving the rectangle transparent.
    if (r.preenchimento.isValid())
        estilo += QStringLiteral(";background:") + r.preenchimento.name();
    if (r.contornoPontos > 0)
        estilo += QStringLiteral(";border:%1pt solid %2").arg(r.contornoPontos).arg(r.corContorno.name());
    return QStringLiteral("<div style=\"%1\"></div>\n").arg(estilo);
}

} // namespace

DestinoHtml::DestinoHtml(QString arquivo) : arquivo_(std::move(arquivo)) {}

QString DestinoHtml::Prologo() const { return QStringLiteral("<!DOCTYPE html>\n<html>"); }

void DestinoHtml::Inicia(const QString& nomeDocumento, int totalPaginas)
{
    titulo_ = nomeDocumento;
    total_ = totalPaginas;
}

QString DestinoHtml::Imagem(const QImage& imagem)
{
    // The same image seen again, by cache key, reuses the file already written instead of saving a
    // copy.
    const auto it = imagens_.constFind(imagem.cacheKey());
    if (it != imagens_.cend())
        return *it;
    // The number is the count so far plus one, so "rel.html" yields "rel_imagem1.jpg", then
    // "rel_imagem2.jpg".
    const QString caminho = ArquivoDerivado(arquivo_, QStringLiteral("_imagem%1").arg(imagens_.size() + 1), QStringLiteral(".jpg"));
    GravacaoSegura& arquivo = arquivos_.Arquivo(caminho);
    // The returned failure is thrown, so a bad image stops the whole export.
    if (!imagem.save(&arquivo.Dispositivo(), "JPEG"))
        throw arquivo.Falha();
    // The link holds only the file name, which resolves against the page's own folder.
    const QString nome = QFileInfo(caminho).fileName();
    imagens_.insert(imagem.cacheKey(), nome);
    return nome;
}

void DestinoHtml::RecebePagina(const PaginaRelatorio& pagina)
{
    QString corpo;
    for (const ElementoPagina& elemento : pagina.elementos) {
        if (const auto* t = std::get_if<TextoPagina>(&elemento))
            corpo += Texto(*t);
        else if (const auto* l = std::get_if<LinhaPagina>(&elemento))
            corpo += Linha(*l);
        else if (const auto* r = std::get_if<RetanguloPagina>(&elemento))
            corpo += Retangulo(*r);
        else if (const auto* i = std::get_if<ImagemPagina>(&elemento))
            corpo += QStringLiteral("<img src=\"%1\" alt=\"\" style=\"position:absolute;%2\"/>\n")
                         .arg(Imagem(i->imagem).toHtmlEscaped(), Caixa(i->caixa));
    }
    // A neighbour outside 1..total_ leaves the arrows as plain text, so the first page has no live
    // "<<" and the last none ">>". Without a call to Inicia, total_ is 0 and no page links
    // anywhere.
    const auto ligacao = [&](int numero, const char* rotulo) {
        if (numero < 1 || numero > total_)
            return QString::fromLatin1(rotulo);
        return QStringLiteral("<a href=\"%1\">%2</a>")
            .arg(QFileInfo(ArquivoDaPagina(arquivo_, numero)).fileName().toHtmlEscaped(),
                 QLatin1String(rotulo));
    };
    // The placeholders are title, page width, page height, previous link, next link and body, in
    // that order.
    const QString html =
        Prologo()
        + QStringLiteral("<head><meta charset=\"utf-8\"/><title>%1</title>\n"
                       "<style>body{margin:0;background:#999}"
                       ".navegacao{font:10pt sans-serif;text-align:center;margin:4px}"
                       ".pagina{position:relative;margin:0 auto;background:#fff;width:%2;height:%3}"
                       ".pagina div{position:absolute}.t{white-space:pre;line-height:1.15}</style>\n"
                       "</head><body>\n<p class=\"navegacao\">%4 %5</p>\n<div class=\"pagina\">\n%6</div>\n"
                       "</body></html>\n")
            .arg(titulo_.toHtmlEscaped(), Mm(pagina.tamanho.width()), Mm(pagina.tamanho.height()),
                 ligacao(pagina.numero - 1, "&lt;&lt;"), ligacao(pagina.numero + 1, "&gt;&gt;"), corpo);

    GravacaoSegura& arquivo = arquivos_.Arquivo(ArquivoDaPagina(arquivo_, pagina.numero));
    const QByteArray bytes = html.toUtf8();
    // A short write counts as a failure, just like an error.
    if (arquivo.Dispositivo().write(bytes) != bytes.size())
        throw arquivo.Falha();
}

// Only here are the pages and images written so far confirmed together.
void DestinoHtml::Termina() { arquivos_.Confirma(); }
