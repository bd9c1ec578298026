#include "report/DestinoRtf.h"

#include "report/GravaDocumento.h"
#include "report/LinhasTexto.h"
#include "report/MapaFontes.h"

#include <QBuffer>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kPixelsPorPolegada = 96;
// A cell narrower than this is no cell.
constexpr double kLarguraMinimaMm = 0.05;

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

QByteArray DestinoRtf::Texto(const TextoPagina& t)
{
    const FaceSubstituta face = SubstitutaDe(t.fonte.nome);
    QByteArray rtf = "{\\f" + Numero(Fonte(face.familia)) + "\\fs" + Numero(std::lround(t.fonte.tamanho * 2))
        + "\\cf" + Numero(Cor(t.fonte.cor));
    if (t.fonte.negrito)
        rtf += "\\b";
    if (t.fonte.italico)
        rtf += "\\i";
    if (face.largura != 100)
        rtf += "\\charscalex" + Numero(face.largura);
    return rtf + ' ' + Escapa(t.texto) + '}';
}

QByteArray DestinoRtf::Formas(const PaginaRelatorio& pagina)
{
    QByteArray rtf;
    const auto forma = [&](const QRectF& caixa, bool atrasDoTexto, const QByteArray& propriedades) {
        ++formasCriadas_;
        rtf += "{\\shp{\\*\\shpinst\\shpleft" + Numero(Twips(caixa.left())) + "\\shptop" + Numero(Twips(caixa.top()))
            + "\\shpright" + Numero(Twips(caixa.right())) + "\\shpbottom" + Numero(Twips(caixa.bottom()))
            + "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt"
            + (atrasDoTexto ? "1" : "0") + "\\shpz" + Numero(formasCriadas_) + "\\shplid" + Numero(1024 + formasCriadas_)
            + Propriedade("posrelh", "1") + Propriedade("posrelv", "1") + propriedades + "}}";
    };
    for (const ElementoPagina& elemento : pagina.elementos) {
        if (const auto* l = std::get_if<LinhaPagina>(&elemento)) {
            const bool invertida = (l->de.x() > l->ate.x()) != (l->de.y() > l->ate.y());
            forma(QRectF(l->de, l->ate).normalized(), false,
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
            forma(r->caixa, r->preenchimento.isValid(), propriedades);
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
            forma(i->caixa, false, Propriedade("shapeType", "75") + Propriedade("fLine", "0") + Propriedade("pib", figura));
        }
    }
    return rtf;
}

void DestinoRtf::RecebePagina(const PaginaRelatorio& pagina)
{
    papel_ = pagina.tamanho;
    Pagina resultado;
    resultado.formas = Formas(pagina);
    for (const LinhaTextos& textos : LinhasDaPagina(pagina)) {
        Linha linha;
        linha.topo = TopoDaLinha(textos);
        double livre = 0;   // where the last cell ended
        for (const TextoPagina* t : textos) {
            linha.altura = std::max(linha.altura, t->caixa.bottom() - linha.topo);
            const double esquerda = std::max(t->caixa.left(), livre);
            const double direita = std::max(t->caixa.right(), esquerda + 1);
            if (esquerda - livre > kLarguraMinimaMm)
                linha.celulas.push_back({livre, esquerda, {}, Alinhamento::Esquerda});
            linha.celulas.push_back({esquerda, direita, Texto(*t), t->alinhamento});
            livre = direita;
        }
        resultado.linhas.push_back(std::move(linha));
    }
    paginas_.push_back(std::move(resultado));
}

QByteArray DestinoRtf::Corpo(const Pagina& pagina, double margemEsquerda, double margemSuperior) const
{
    // The rows follow one another, each at least as tall as its text and reaching down to where
    // the next line stands on paper; a row pushed down by a taller one above gives the space
    // back below it.
    double cursor = margemSuperior;
    const double primeiro = pagina.linhas.empty() ? cursor : pagina.linhas.front().topo;
    const double espaco = std::max(primeiro - cursor, 0.4);
    QByteArray rtf = "\\pard\\plain" + QByteArray(&pagina == &paginas_.front() ? "" : "\\pagebb") + "\\fs2\\sl-"
        + Numero(Twips(espaco)) + "\\slmult0 " + pagina.formas + "\\par\n";
    cursor += espaco;
    for (std::size_t i = 0; i < pagina.linhas.size(); ++i) {
        const Linha& linha = pagina.linhas[i];
        double altura = linha.altura;
        if (i + 1 < pagina.linhas.size())
            altura = std::max(altura, pagina.linhas[i + 1].topo - cursor);
        cursor += altura;
        // The row starts at the left margin: a gap before it that the margin swallows goes.
        std::vector<const Celula*> celulas;
        double borda = margemEsquerda;
        for (const Celula& c : linha.celulas)
            if (!c.conteudo.isEmpty() || c.direita - borda > kLarguraMinimaMm) {
                celulas.push_back(&c);
                borda = c.direita;
            }
        rtf += "\\trowd\\trgaph0\\trleft0\\trrh" + Numero(Twips(altura))
            + "\\trpaddl0\\trpaddr0\\trpaddt0\\trpaddb0\\trpaddfl3\\trpaddfr3\\trpaddft3\\trpaddfb3";
        for (const Celula* c : celulas)
            rtf += "\\clvertalt\\cellx" + Numero(Twips(c->direita - margemEsquerda));
        rtf += '\n';
        for (const Celula* c : celulas) {
            const char* alinhamento = c->alinhamento == Alinhamento::Direita ? "\\qr"
                : c->alinhamento == Alinhamento::Centro                      ? "\\qc"
                                                                             : "\\ql";
            rtf += "\\pard\\plain\\intbl" + QByteArray(alinhamento) + (c->conteudo.isEmpty() ? "\\fs2 " : " ")
                + c->conteudo + "\\cell\n";
        }
        rtf += "\\row\n";
    }
    return rtf + "\\pard\\plain\\fs2\\sl-20\\slmult0\\par\n";
}

void DestinoRtf::Termina()
{
    // The margins leave the texts where they stand on paper: the document's text area starts
    // at its leftmost and topmost text.
    double esquerda = papel_.width(), direita = 0, topo = papel_.height();
    for (const Pagina& p : paginas_)
        for (const Linha& l : p.linhas) {
            topo = std::min(topo, l.topo);
            for (const Celula& c : l.celulas)
                if (!c.conteudo.isEmpty()) {
                    esquerda = std::min(esquerda, c.esquerda);
                    direita = std::max(direita, c.direita);
                }
        }
    esquerda = std::floor(std::clamp(esquerda, 0.0, papel_.width() / 4));
    topo = std::floor(std::clamp(topo, 0.0, papel_.height() / 4));
    const double margemDireita = std::floor(std::clamp(papel_.width() - direita, 0.0, esquerda));

    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046\\uc1\n{\\fonttbl";
    for (int i = 0; i < fontes_.size(); ++i)
        rtf += "{\\f" + Numero(i) + (fontes_[i].contains(QStringLiteral("Mono")) ? "\\fmodern" : "\\fswiss")
            + "\\fcharset0 " + Escapa(fontes_[i]) + ";}";
    rtf += "}\n{\\colortbl;";
    for (const QColor& c : cores_)
        rtf += "\\red" + Numero(c.red()) + "\\green" + Numero(c.green()) + "\\blue" + Numero(c.blue()) + ';';
    rtf += "}\n{\\stylesheet{\\ql\\f0\\fs20\\cf1 Normal;}}\n{\\info{\\title " + Escapa(titulo_) + "}}\n";
    rtf += "\\paperw" + Numero(Twips(papel_.width())) + "\\paperh" + Numero(Twips(papel_.height())) + "\\margl"
        + Numero(Twips(esquerda)) + "\\margr" + Numero(Twips(margemDireita)) + "\\margt" + Numero(Twips(topo)) + "\\margb"
        + Numero(Twips(topo / 2)) + (papel_.width() > papel_.height() ? "\\landscape" : "") + "\\viewkind1\n";
    for (const Pagina& p : paginas_)
        rtf += Corpo(p, esquerda, topo);
    rtf += "}\n";
    GravaDocumento(arquivo_, rtf);
}
