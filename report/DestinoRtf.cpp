#include "report/DestinoRtf.h"

#include "report/GravaDocumento.h"
#include "report/LinhasTexto.h"
#include "report/MapaFontes.h"

#include <QBuffer>
#include <QPageSize>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kPixelsPorPolegada = 96;
// The narrowest cell a row is given.
constexpr double kLarguraMinimaMm = 0.05;
// The empty paragraph that carries a page's shapes and reaches down to its first line is at
// least this tall; the document's closing paragraph takes half of this below the lowest line.
constexpr double kEspacoInicialMm = 0.5;
constexpr double kFechoMm = 1;
// A line whose top lies this little above the bottom of the one before it still has a row of
// its own.
constexpr double kSobraVerticalMm = 0.05;

int Twips(double mm) { return int(std::lround(mm * 1440 / 25.4)); }
QByteArray Numero(long long n) { return QByteArray::number(n); }

// Text in RTF: the Windows-1252 letters as hex escapes, the others as Unicode with a "?" for
// readers that do not know them.
QByteArray Escapa(const QString& texto)
{
    QByteArray rtf;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            rtf += '\\';
            rtf += char(u);
        } else if (u == u'\t') {
            rtf += "\\tab ";
        } else if (u == u'\n') {
            rtf += "\\line ";
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80) {
            rtf += char(u);
        } else {
            QStringEncoder cp1252("windows-1252");
            const QByteArray byte = cp1252.encode(QString(c));
            QStringDecoder volta("windows-1252");
            if (byte.size() == 1 && QString(volta.decode(byte)) == QString(c))
                rtf += "\\'" + byte.toHex();
            else
                rtf += "\\u" + Numero(std::int16_t(u)) + "\\'3f";
        }
    }
    return rtf;
}

QByteArray Propriedade(const char* nome, const QByteArray& valor)
{
    return QByteArray("{\\sp{\\sn ") + nome + "}{\\sv " + valor + "}}";
}

// A colour as the drawing shapes take it: red + 256 green + 65536 blue.
QByteArray CorForma(const QColor& cor) { return Numero(cor.red() + 256 * cor.green() + 65536 * cor.blue()); }

// Line widths of drawing shapes are in EMU, 12700 to the point.
QByteArray Espessura(double pontos) { return Numero(std::lround(pontos * 12700)); }

bool Paisagem(const QSizeF& papel) { return papel.width() > papel.height(); }
} // namespace

DestinoRtf::DestinoRtf(QString arquivo) : arquivo_(std::move(arquivo)) {}

void DestinoRtf::Inicia(const QString& nomeDocumento, int)
{
    titulo_ = nomeDocumento;
    fontes_ = {QStringLiteral("Arial")};
    cores_ = {QColor(Qt::black)};
    paginas_.clear();
}

int DestinoRtf::Fonte(const QString& familia)
{
    if (!fontes_.contains(familia))
        fontes_ << familia;
    return int(fontes_.indexOf(familia));
}

int DestinoRtf::Cor(const QColor& cor)
{
    auto it = std::find(cores_.cbegin(), cores_.cend(), cor);
    if (it == cores_.cend()) {
        cores_.push_back(cor);
        it = cores_.cend() - 1;
    }
    return int(it - cores_.cbegin()) + 1;   // entry 0 of the table is the reader's default colour
}

DestinoRtf::TextoLinha DestinoRtf::Texto(const TextoPagina& t)
{
    // A figure wider than its box is drawn smaller, its baseline where the layout's font puts it.
    const FonteRelatorio fonte = t.recorta && t.numero ? FonteQueCabe(t.texto, t.fonte, t.caixa.width()) : t.fonte;
    const double largura = LarguraMm(t.texto, fonte);
    double esquerda = t.caixa.left();
    if (t.alinhamento == Alinhamento::Direita)
        esquerda = t.caixa.right() - largura;
    else if (t.alinhamento == Alinhamento::Centro)
        esquerda = t.caixa.center().x() - largura / 2;
    qsizetype brancos = 0;
    while (brancos < t.texto.size() && t.texto[brancos].isSpace())
        ++brancos;
    const QString semBrancos = t.texto.trimmed();

    TextoLinha linha;
    linha.esquerda = esquerda + LarguraMm(t.texto.left(brancos), fonte);
    linha.direita = linha.esquerda + LarguraMm(semBrancos, fonte);
    linha.topo = t.caixa.top() + AcimaDaBaseMm(t.fonte) - AcimaDaBaseMm(fonte);
    linha.altura = AlturaLinhaMm(fonte);
    linha.alinhamento = t.alinhamento;

    const FaceSubstituta face = SubstitutaDe(fonte.nome);
    QByteArray formato = "{\\f" + Numero(Fonte(face.familia)) + "\\fs" + Numero(std::lround(fonte.tamanho * 2)) + "\\cf"
        + Numero(Cor(fonte.cor));
    if (fonte.negrito)
        formato += "\\b";
    if (fonte.italico)
        formato += "\\i";
    if (face.largura != 100)
        formato += "\\charscalex" + Numero(face.largura);
    formato += ' ';
    // A word processor widens a blank that follows another in the same run: each blank after a
    // blank starts a run of its own.
    qsizetype inicio = 0;
    for (qsizetype i = 1; i <= semBrancos.size(); ++i)
        if (i == semBrancos.size() || (semBrancos[i] == u' ' && semBrancos[i - 1] == u' ')) {
            linha.conteudo += formato + Escapa(semBrancos.mid(inicio, i - inicio)) + '}';
            inicio = i;
        }
    return linha;
}

QByteArray DestinoRtf::Formas(const PaginaRelatorio& pagina, bool atras)
{
    QByteArray rtf;
    const auto forma = [&](const QRectF& caixa, const QByteArray& propriedades) {
        ++formasCriadas_;
        rtf += "{\\shp{\\*\\shpinst\\shpleft" + Numero(Twips(caixa.left())) + "\\shptop" + Numero(Twips(caixa.top()))
            + "\\shpright" + Numero(Twips(caixa.right())) + "\\shpbottom" + Numero(Twips(caixa.bottom()))
            + (atras ? "\\shpfhdr1" : "\\shpfhdr0") + "\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0"
            + (atras ? "\\shpfblwtxt1" : "\\shpfblwtxt0") + "\\shpz" + Numero(formasCriadas_) + "\\shplid"
            + Numero(1024 + formasCriadas_)
            + Propriedade("posrelh", "1") + Propriedade("posrelv", "1")
            // LibreOffice draws a shape behind the text only when told by the property as well.
            + (atras ? Propriedade("fBehindDocument", "1") : QByteArray()) + propriedades + "}}";
    };
    const auto ficaAtras = [](const ElementoPagina& elemento) {
        const auto* r = std::get_if<RetanguloPagina>(&elemento);
        return r && r->preenchimento.isValid();
    };
    for (const ElementoPagina& elemento : pagina.elementos) {
        if (ficaAtras(elemento) != atras)
            continue;
        if (const auto* l = std::get_if<LinhaPagina>(&elemento)) {
            const bool invertida = (l->de.x() > l->ate.x()) != (l->de.y() > l->ate.y());
            forma(QRectF(l->de, l->ate).normalized(),
                  Propriedade("shapeType", "20") + Propriedade("fFlipV", invertida ? "1" : "0")
                      + Propriedade("lineColor", CorForma(l->cor)) + Propriedade("lineWidth", Espessura(l->pesoPontos)));
        } else if (const auto* r = std::get_if<RetanguloPagina>(&elemento)) {
            QByteArray propriedades = Propriedade("shapeType", "1");
            propriedades += Propriedade("fFilled", r->preenchimento.isValid() ? "1" : "0");
            if (r->preenchimento.isValid())
                propriedades += Propriedade("fillColor", CorForma(r->preenchimento));
            propriedades += Propriedade("fLine", r->contornoPontos > 0 ? "1" : "0");
            if (r->contornoPontos > 0)
                propriedades += Propriedade("lineColor", CorForma(r->corContorno))
                    + Propriedade("lineWidth", Espessura(r->contornoPontos));
            forma(r->caixa, propriedades);
        } else if (const auto* i = std::get_if<ImagemPagina>(&elemento)) {
            const QSize pixels(std::max(1, int(std::lround(i->caixa.width() / 25.4 * kPixelsPorPolegada))),
                               std::max(1, int(std::lround(i->caixa.height() / 25.4 * kPixelsPorPolegada))));
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            i->imagem.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(&buffer, "PNG");
            const QByteArray figura = "{\\pict\\pngblip\\picw" + Numero(pixels.width()) + "\\pich"
                + Numero(pixels.height()) + "\\picwgoal" + Numero(Twips(i->caixa.width())) + "\\pichgoal"
                + Numero(Twips(i->caixa.height())) + "\n" + png.toHex() + "}";
            forma(i->caixa, Propriedade("shapeType", "75") + Propriedade("fLine", "0") + Propriedade("pib", figura));
        }
    }
    return rtf;
}

void DestinoRtf::RecebePagina(const PaginaRelatorio& pagina)
{
    Pagina resultado;
    resultado.papel = pagina.tamanho;
    resultado.formasAtras = Formas(pagina, true);
    resultado.formasFrente = Formas(pagina, false);
    // A row has the exact height down to the next one, which would cut a text reaching below
    // the next line's top: such lines share a row.
    std::vector<std::vector<TextoLinha>> textosDasFaixas;
    for (const LinhaTextos& textos : LinhasDaPagina(pagina)) {
        const double topo = TopoDaLinha(textos);
        const bool junta = !resultado.faixas.empty() && topo < resultado.faixas.back().fundo - kSobraVerticalMm;
        if (!junta) {
            resultado.faixas.push_back({topo, topo, {}});
            textosDasFaixas.emplace_back();
        }
        for (const TextoPagina* t : textos) {
            const TextoLinha texto = Texto(*t);
            resultado.faixas.back().fundo = std::max(resultado.faixas.back().fundo, texto.topo + texto.altura);
            textosDasFaixas.back().push_back(texto);
        }
    }
    for (std::size_t i = 0; i < resultado.faixas.size(); ++i) {
        std::vector<TextoLinha>& textos = textosDasFaixas[i];
        std::vector<Coluna>& colunas = resultado.faixas[i].colunas;
        std::stable_sort(textos.begin(), textos.end(),
                         [](const TextoLinha& a, const TextoLinha& b) { return a.esquerda < b.esquerda; });
        for (const TextoLinha& t : textos) {
            if (colunas.empty() || t.esquerda >= colunas.back().direita)
                colunas.push_back({t.esquerda, t.direita, {}});
            colunas.back().direita = std::max(colunas.back().direita, t.direita);
            colunas.back().textos.push_back(t);
        }
        for (Coluna& coluna : colunas)
            std::stable_sort(coluna.textos.begin(), coluna.textos.end(),
                             [](const TextoLinha& a, const TextoLinha& b) { return a.topo < b.topo; });
    }
    paginas_.push_back(std::move(resultado));
}

DestinoRtf::Margens DestinoRtf::MargensDoPapel(const QSizeF& papel) const
{
    // The text area starts at the leftmost and topmost text of the pages of this paper and ends
    // below their lowest line, with room for the document's closing paragraph.
    double esquerda = papel.width(), direita = 0, topo = papel.height(), fundo = 0;
    for (const Pagina& p : paginas_) {
        if (p.papel != papel)
            continue;
        for (const Faixa& f : p.faixas) {
            topo = std::min(topo, f.topo);
            fundo = std::max(fundo, f.fundo);
            for (const Coluna& c : f.colunas) {
                esquerda = std::min(esquerda, c.esquerda);
                direita = std::max(direita, c.direita);
            }
        }
    }
    Margens margens;
    margens.esquerda = std::floor(std::clamp(esquerda, 0.0, papel.width() / 4));
    margens.topo = std::floor(std::clamp(topo - kEspacoInicialMm, 0.0, papel.height() / 4));
    margens.direita = std::floor(std::clamp(papel.width() - direita, 0.0, margens.esquerda));
    margens.fundo = std::floor(std::clamp(papel.height() - fundo - kFechoMm, 0.0, papel.height() / 4));
    return margens;
}

QByteArray DestinoRtf::Corpo(const Pagina& pagina, const Margens& margens, bool comCabecalho) const
{
    const double margemEsquerda = margens.esquerda;
    const double margemSuperior = margens.topo;
    const double limiteDireito = pagina.papel.width() - margens.direita;
    // An empty paragraph reaches down to the first line, the rows follow one another, each exactly
    // as tall as the distance to the next one, so that every line stands where it stands on paper
    // whatever the word processor's own line heights.
    // Each page a section with its own paper: LibreOffice keeps a shape behind the text only in a
    // header or before the document's first table, so the shapes behind go in the page's header
    // (every page has one when any has, lest a page take the header of the one before). The
    // header needs a millimetre or so of top margin, which the reports' own margins leave.
    const double primeiro = pagina.faixas.empty() ? margemSuperior + kEspacoInicialMm : pagina.faixas.front().topo;
    QByteArray rtf = &pagina == &paginas_.front() ? "\\sectd" : "\\sect\\sectd\\sbkpage";
    rtf += "\\pgwsxn" + Numero(Twips(pagina.papel.width())) + "\\pghsxn" + Numero(Twips(pagina.papel.height()))
        + "\\marglsxn" + Numero(Twips(margens.esquerda)) + "\\margrsxn" + Numero(Twips(margens.direita))
        + "\\margtsxn" + Numero(Twips(margens.topo)) + "\\margbsxn" + Numero(Twips(margens.fundo))
        + (Paisagem(pagina.papel) ? "\\lndscpsxn" : "");
    if (comCabecalho)
        rtf += "\\headery0{\\header\\pard\\plain\\fs2\\sl-20\\slmult0 " + pagina.formasAtras + "\\par}";
    // An exact line spacing of 0 would be the font's own: a page whose texts start at the paper's
    // edge has its first paragraph a twip tall.
    rtf += "\n\\pard\\plain\\fs2\\sl-" + Numero(std::max(1, Twips(primeiro - margemSuperior))) + "\\slmult0 "
        + pagina.formasFrente + "\\par\n";
    const auto alguemAlinhado = [](const Coluna& c, bool aDireita) {
        return std::any_of(c.textos.cbegin(), c.textos.cend(),
                           [&](const TextoLinha& t) { return (t.alinhamento == Alinhamento::Direita) == aDireita; });
    };
    for (std::size_t i = 0; i < pagina.faixas.size(); ++i) {
        const Faixa& faixa = pagina.faixas[i];
        const double altura = (i + 1 < pagina.faixas.size() ? pagina.faixas[i + 1].topo : faixa.fundo) - faixa.topo;
        // Each cell reaches from the one before it to the next text, the room between two texts
        // going to the one that grows into it (a text aligned left grows rightwards, one aligned
        // right leftwards); the text stands within it by its indent and space before.
        std::vector<double> bordas;
        for (std::size_t k = 0; k + 1 < faixa.colunas.size(); ++k) {
            const Coluna& a = faixa.colunas[k];
            const Coluna& b = faixa.colunas[k + 1];
            const bool aCresce = alguemAlinhado(a, false);
            const bool bCresce = alguemAlinhado(b, true);
            const double borda = aCresce == bCresce ? (a.direita + b.esquerda) / 2 : aCresce ? b.esquerda : a.direita;
            bordas.push_back(std::max(borda, (bordas.empty() ? margemEsquerda : bordas.back()) + kLarguraMinimaMm));
        }
        bordas.push_back(std::max(limiteDireito, (bordas.empty() ? margemEsquerda : bordas.back()) + kLarguraMinimaMm));

        rtf += "\\trowd\\trgaph0\\trleft0\\trrh-" + Numero(Twips(altura))
            + "\\trpaddl0\\trpaddr0\\trpaddt0\\trpaddb0\\trpaddfl3\\trpaddfr3\\trpaddft3\\trpaddfb3";
        for (const double borda : bordas)
            rtf += "\\clvertalt\\cellx" + Numero(Twips(borda - margemEsquerda));
        rtf += '\n';
        for (std::size_t k = 0; k < faixa.colunas.size(); ++k) {
            const double inicio = k == 0 ? margemEsquerda : bordas[k - 1];
            double fim = faixa.topo;   // where the paragraph before ends
            const std::vector<TextoLinha>& textos = faixa.colunas[k].textos;
            for (std::size_t n = 0; n < textos.size(); ++n) {
                const TextoLinha& t = textos[n];
                const double antes = std::max(0.0, t.topo - fim);
                fim += antes + t.altura;
                rtf += "\\pard\\plain\\intbl"
                    + (t.alinhamento == Alinhamento::Direita ? "\\qr\\ri" + Numero(std::max(0, Twips(bordas[k] - t.direita)))
                                                             : "\\ql\\li" + Numero(std::max(0, Twips(t.esquerda - inicio))))
                    + "\\sb" + Numero(Twips(antes)) + ' ' + t.conteudo + (n + 1 < textos.size() ? "\\par\n" : "\\cell\n");
            }
        }
        rtf += "\\row\n";
    }
    return rtf;
}

void DestinoRtf::Termina()
{
    // Each paper size has its own margins, which leave the texts where they stand on paper. The
    // document's own paper is its first page's: a report of no page is one empty A4 page.
    std::vector<std::pair<QSizeF, Margens>> margensDosPapeis;
    const auto margensDe = [&](const QSizeF& papel) {
        for (const auto& [p, m] : margensDosPapeis)
            if (p == papel)
                return m;
        margensDosPapeis.emplace_back(papel, MargensDoPapel(papel));
        return margensDosPapeis.back().second;
    };
    const QSizeF papel = paginas_.empty() ? QPageSize(QPageSize::A4).size(QPageSize::Millimeter) : paginas_.front().papel;
    const Margens margens = margensDe(papel);

    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046\\uc1\n{\\fonttbl";
    for (int i = 0; i < fontes_.size(); ++i)
        rtf += "{\\f" + Numero(i) + (fontes_[i].contains(QStringLiteral("Mono")) ? "\\fmodern" : "\\fswiss")
            + "\\fcharset0 " + Escapa(fontes_[i]) + ";}";
    rtf += "}\n{\\colortbl;";
    for (const QColor& c : cores_)
        rtf += "\\red" + Numero(c.red()) + "\\green" + Numero(c.green()) + "\\blue" + Numero(c.blue()) + ';';
    rtf += "}\n{\\stylesheet{\\ql\\f0\\fs20\\cf1 Normal;}}\n{\\info{\\title " + Escapa(titulo_) + "}}\n";
    rtf += "\\paperw" + Numero(Twips(papel.width())) + "\\paperh" + Numero(Twips(papel.height())) + "\\margl"
        + Numero(Twips(margens.esquerda)) + "\\margr" + Numero(Twips(margens.direita)) + "\\margt"
        + Numero(Twips(margens.topo)) + "\\margb" + Numero(Twips(margens.fundo)) + (Paisagem(papel) ? "\\landscape" : "")
        + "\\viewkind1\n";
    const bool comCabecalho = std::any_of(paginas_.cbegin(), paginas_.cend(),
                                          [](const Pagina& p) { return !p.formasAtras.isEmpty(); });
    for (const Pagina& p : paginas_)
        rtf += Corpo(p, margensDe(p.papel), comCabecalho);
    rtf += "\\pard\\plain\\fs2\\sl-" + Numero(Twips(kFechoMm / 2)) + "\\slmult0\\par\n}\n";
    GravaDocumento(arquivo_, rtf);
}
