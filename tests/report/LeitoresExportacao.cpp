/*
 * Reads exported report files back and turns each into a DocumentoLido: lines of cells, a page
 * count and failure messages. Most formats go through an external tool run by Executa, whose text
 * output is parsed here; the dot-matrix bytes are interpreted in-process instead. LeExportacao
 * picks the reader by format, and QuantiasDaLinha, EhQuantiaImpressa and LinhaCom query what was
 * read. For RTF, ComparaRtfNoLibreOffice converts with soffice, reads both PDFs with LePdf, then
 * runs ComparaLeiaute and PalavrasEncobertas. Problems are collected as messages rather than
 * stopping the read.
 */
#include "tests/report/LeitoresExportacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace {

// What a child process left behind. `codigo` stays -1 unless the process ended normally, so a
// crash or a timeout never passes for exit 0.
struct Saida {
    int codigo = -1;
    QByteArray saida;
    QByteArray erros;
};

// `localeC`: the reader writes its numbers as the C locale does, whatever the test's locale.
Saida Executa(const QString& programa, const QStringList& argumentos, bool localeC = false)
{
    // waitForFinished also returns false when the program could not be started, so a missing tool
    // ends in the same -1 and "did not finish" message.
    QProcess processo;
    if (localeC) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        processo.setProcessEnvironment(ambiente);
    }
    processo.start(programa, argumentos);
    // The wait is two minutes (120000 ms), after which the process is given up on.
    if (!processo.waitForFinished(120000))
        return {-1, {}, programa.toUtf8() + " did not finish"};
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1, processo.readAllStandardOutput(),
            processo.readAllStandardError()};
}

// The XHTML pages from the first, through their ">>" links, each parsed by Python's XML parser
// (which refuses a page that is not well-formed); every "<<" link leads back to the page before.
// Prints each line's texts separated by tabs, and a form feed after each page.
const char* const kLeXhtml = R"(
import os, sys, xml.etree.ElementTree as ET
ns = '{http://www.w3.org/1999/xhtml}'
arquivo, anterior, vistos = sys.argv[1], None, set()
while arquivo:
    if arquivo in vistos:
        sys.exit('the >> links go round')
    vistos.add(arquivo)
    raiz = ET.parse(arquivo).getroot()
    if raiz.tag != ns + 'html':
        sys.exit('not an XHTML document: ' + raiz.tag)
    ligacoes = {a.text: os.path.join(os.path.dirname(arquivo), a.get('href')) for a in raiz.iter(ns + 'a')}
    if ligacoes.get('<<') != anterior:
        sys.exit('%s: << leads to %s, not %s' % (arquivo, ligacoes.get('<<'), anterior))
    textos = []
    for div in raiz.iter(ns + 'div'):
        if div.get('class') == 't':
            estilo = dict(p.split(':', 1) for p in div.get('style').split(';') if ':' in p)
            textos.append((float(estilo['top'][:-2]), float(estilo['left'][:-2]), ''.join(div.itertext())))
    textos.sort()
    linhas = []
    for topo, esquerda, texto in textos:
        if not linhas or topo >= linhas[-1][0] + 1.5:
            linhas.append((topo, []))
        linhas[-1][1].append((esquerda, texto))
    for topo, celulas in linhas:
        print('\t'.join(t for e, t in sorted(celulas)))
    print('\f')
    anterior, arquivo = arquivo, ligacoes.get('>>')
)";

// Keeps each text untrimmed but drops those that are blank, so empty tab fields never become
// cells; `numero` is left empty and `coluna` keeps its default of -1.
std::vector<CelulaLida> Celulas(const QStringList& textos)
{
    std::vector<CelulaLida> celulas;
    for (const QString& t : textos)
        if (!t.trimmed().isEmpty())
            celulas.push_back({t, std::nullopt});
    return celulas;
}

DocumentoLido LeXhtml(const QString& arquivo)
{
    DocumentoLido lido;
    // The script comes in through -c, and the page file reaches it as sys.argv[1].
    const Saida s = Executa(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(kLeXhtml), arquivo});
    if (s.codigo != 0)
        lido.falhas << QString::fromUtf8(s.erros);
    // print('\f') writes a line that is exactly "\f", and each one counts a page. Empty lines are
    // skipped, so a line with no text adds nothing.
    for (const QString& linha : QString::fromUtf8(s.saida).split(u'\n')) {
        if (linha == QStringLiteral("\f"))
            ++lido.paginas;
        else if (!linha.isEmpty())
            lido.linhas.push_back(Celulas(linha.split(u'\t')));
    }
    return lido;
}

// unrtf's text output: a table row per line, its cells separated by tabs; Latin-1.
DocumentoLido LeRtf(const QString& arquivo)
{
    DocumentoLido lido;
    const Saida s = Executa(QStringLiteral("unrtf"), {QStringLiteral("--text"), arquivo});
    // unrtf's errors are decoded in the local 8-bit encoding, but its text output is decoded as
    // Latin-1.
    if (s.codigo != 0)
        lido.falhas << QString::fromLocal8Bit(s.erros);
    for (const QString& linha : QString::fromLatin1(s.saida).split(u'\n')) {
        // Lines that start with "###" or "-----" are skipped so that they never count as rows.
        if (linha.startsWith(QStringLiteral("###")) || linha.startsWith(QStringLiteral("-----")))
            continue;
        std::vector<CelulaLida> celulas = Celulas(linha.split(u'\t'));
        // A line whose cells are all blank adds no row.
        if (!celulas.empty())
            lido.linhas.push_back(std::move(celulas));
    }
    return lido;
}

// ssconvert's Gnumeric file of the worksheet, its cells typed (40: a number, 60: a text). Prints
// each row's cells from left to right separated by tabs, each as its column, ":" and its text,
// a number as "=" and its value.
const char* const kLeGnumeric = R"(
import gzip, sys, xml.etree.ElementTree as ET
linhas = {}
for celula in ET.parse(gzip.open(sys.argv[1])).getroot().iter('{http://www.gnumeric.org/v10.dtd}Cell'):
    texto = celula.text or ''
    if celula.get('ValueType') == '40':
        texto = '=' + texto
    linhas.setdefault(int(celula.get('Row')), []).append((int(celula.get('Col')), texto))
for linha in sorted(linhas):
    print('\t'.join('%d:%s' % celula for celula in sorted(linhas[linha])))
)";

DocumentoLido LeLotus(const QString& arquivo)
{
    DocumentoLido lido;
    // The temporary folder and the .gnumeric file in it are removed when this function returns,
    // which is after both steps have run.
    QTemporaryDir pasta;
    const QString gnumeric = pasta.filePath(QStringLiteral("planilha.gnumeric"));
    Saida s = Executa(QStringLiteral("ssconvert"), {arquivo, gnumeric}, true);
    // The script runs only if the conversion worked; otherwise `s` still holds ssconvert's own
    // result and errors.
    if (s.codigo == 0)
        s = Executa(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(kLeGnumeric), gnumeric});
    if (s.codigo != 0)
        lido.falhas << QString::fromUtf8(s.erros);
    for (const QString& registro : QString::fromUtf8(s.saida).split(u'\n')) {
        LinhaLida linha;
        for (const QString& celula : registro.split(u'\t')) {
            // Each field is "column:text", with a number written as "column:=value". For example,
            // "3:=12.5" becomes column 3 with the number 12.5. "0:a:b" becomes column 0 with the
            // text "a:b", because section(…, 1) keeps everything after the first colon.
            const int coluna = celula.section(u':', 0, 0).toInt();
            const QString campo = celula.section(u':', 1);
            if (campo.startsWith(u'='))
                linha.push_back({{}, campo.mid(1).toDouble(), coluna});
            else if (!campo.trimmed().isEmpty())
                linha.push_back({campo, std::nullopt, coluna});
        }
        // The empty field left after the final newline yields no cell, so it adds no row.
        if (!linha.empty())
            lido.linhas.push_back(std::move(linha));
    }
    return lido;
}

// wks2raw's trace of the cells it read. libwps takes a Quattro Pro file's texts in code page
// 437; the export writes code page 850, as a Brazilian DOS did: the bytes are put back and read
// in 850, as a user picks the file's code page when opening it.
DocumentoLido LeQuattro(const QString& arquivo)
{
    DocumentoLido lido;
    const Saida s = Executa(QStringLiteral("wks2raw"), {arquivo}, true);
    // wks2raw can exit with 0 and still report "ERROR" in its trace. Both cases count as a
    // failure, and the message is cut to 500 characters.
    if (s.codigo != 0 || s.saida.contains("ERROR"))
        lido.falhas << QString::fromUtf8(s.saida + s.erros).left(500);
    // Only values typed float become numbers. Any other value type is read only if it comes
    // through insertText.
    static const QRegularExpression valor(QStringLiteral("librevenge:value: ([-0-9.]+), librevenge:value-type: float"));
    static const QRegularExpression coluna(QStringLiteral("librevenge:column: (\\d+)"));
    LinhaLida linha;
    // Each insertText cell takes the column of the most recent openSheetCell.
    int colunaDaCelula = -1;
    for (const QString& registro : QString::fromUtf8(s.saida).split(u'\n')) {
        const QString r = registro.trimmed();
        if (r.startsWith(QStringLiteral("openSheetCell("))) {
            colunaDaCelula = coluna.match(r).captured(1).toInt();
            const QRegularExpressionMatch m = valor.match(r);
            if (m.hasMatch())
                linha.push_back({{}, m.captured(1).toDouble(), colunaDaCelula});
        } else if (r.startsWith(QStringLiteral("insertText(text: "))) {
            // 17 is the length of "insertText(text: ", and the final character is dropped too. So
            // "insertText(text: AB)" (20 characters) gives mid(17, 2), which is "AB".
            const QString texto = r.mid(17, r.size() - 18);
            QStringEncoder cp437("IBM437");
            QStringDecoder cp850("IBM850");
            // Encoding to 437 recovers the bytes that libwps decoded, and decoding those bytes in
            // 850 gives the exported text.
            linha.push_back({cp850.decode(cp437.encode(texto)), std::nullopt, colunaDaCelula});
        } else if (r.startsWith(QStringLiteral("closeSheetRow(")) && !linha.empty()) {
            lido.linhas.push_back(std::move(linha));
            linha.clear();
        }
    }
    return lido;
}

// The printer's bytes as an Epson printer takes them: ESC @ first, then 10 cpi, and 1/6-inch
// line spacing set before any text, the pitch of every text from the codes before it, every text on
// the sheet (A4 landscape) and clear of the one before it on its line, a form feed per sheet.
DocumentoLido LeMatricial(const QString& arquivo)
{
    DocumentoLido lido;
    QFile f(arquivo);
    // When the file cannot be opened, that is the only failure reported and nothing is read.
    if (!f.open(QIODevice::ReadOnly)) {
        lido.falhas << QStringLiteral("cannot open ") + arquivo;
        return lido;
    }
    const QByteArray b = f.readAll();
    if (!b.startsWith("\x1b@"))
        lido.falhas << QStringLiteral("does not start with ESC @");
    // A4 landscape is 297 mm wide, about 11.69 inches.
    constexpr double kLarguraFolhaPolegadas = 297 / 25.4;
    double passo = 0;          // characters per inch of the base pitch; 0 until one is chosen
    bool condensado = false, espacamentoSexto = false;
    bool baseDezCpi = false;   // 10 cpi chosen right after the reset, before any text
    double fimAnterior = 0;    // inches: where the last text of the line ended
    double posicao = -1;       // inches: where the next text starts; <0: not placed
    LinhaLida linha;
    QByteArray texto;
    // Closes the run of text bytes collected since the last control code, checking where it starts
    // and ends on the line.
    const auto fechaTexto = [&] {
        if (texto.isEmpty())
            return;
        // Condensed turns 10 cpi into 17.14 and 12 cpi into 20. Any other base pitch, such as 15,
        // is used unchanged.
        const double cpi = condensado ? (passo == 10 ? 17.14 : passo == 12 ? 20 : passo) : passo;
        if (posicao < 0 || cpi == 0 || !espacamentoSexto)
            lido.falhas << QStringLiteral("text before its position, pitch or line spacing: ") + QString::fromLatin1(texto);
        // A run ends at its start plus characters divided by pitch. For example, 20 characters at
        // 10 cpi from 1.0 in end at 3.0 in. max(cpi, 1) keeps the division off zero when no pitch
        // was chosen.
        const double fim = posicao + texto.size() / std::max(cpi, 1.0);
        // The 1e-9 margin keeps floating-point rounding from flagging texts that just touch.
        if (posicao + 1e-9 < fimAnterior)
            lido.falhas << QStringLiteral("text over the one before it: ") + QString::fromLatin1(texto);
        if (fim > kLarguraFolhaPolegadas + 1e-9)
            lido.falhas << QStringLiteral("text past the sheet's edge: ") + QString::fromLatin1(texto);
        QStringDecoder cp850("IBM850");
        linha.push_back({cp850.decode(texto), std::nullopt});
        fimAnterior = fim;
        // A run closed by a pitch change leaves the next run starting where this one ended, so
        // mixed pitches on one line add up.
        posicao = fim;
        texto.clear();
    };
    // A line ends with its position unplaced, so each line needs its own ESC $ before its text.
    const auto fechaLinha = [&] {
        fechaTexto();
        if (!linha.empty())
            lido.linhas.push_back(std::move(linha));
        linha.clear();
        fimAnterior = 0;
        posicao = -1;
    };
    for (qsizetype i = 0; i < b.size(); ++i) {
        const auto c = static_cast<unsigned char>(b[i]);
        // An argument byte beyond the end of the file reads as 0.
        const auto argumento = [&](qsizetype n) { return i + n < b.size() ? static_cast<unsigned char>(b[i + n]) : 0; };
        if (c == 0x1b) {
            fechaTexto();
            const char comando = char(argumento(1));
            switch (comando) {
            // ESC @ resets pitch, condensed mode and line spacing. Each case skips its command
            // byte, plus any arguments, and the loop's ++i moves past the rest.
            case '@': passo = 0; condensado = false; espacamentoSexto = false; i += 1; break;
            case 'P':
                // The flag is set only when 10 cpi is the first pitch after the reset and no text
                // has been read yet.
                if (passo == 0 && lido.linhas.empty() && linha.empty())
                    baseDezCpi = true;
                passo = 10;
                i += 1;
                break;
            case 'M': passo = 12; i += 1; break;
            case 'g': passo = 15; i += 1; break;
            case '2': espacamentoSexto = true; i += 1; break;
            // ESC E and ESC F take no argument and leave the width unchanged.
            case 'E': case 'F': i += 1; break;
            // ESC t and ESC J each take one argument byte.
            case 't': case 'J': i += 2; break;
            // ESC $ nL nH places the next text at nL + 256·nH sixtieths of an inch. For example,
            // nL=44 and nH=1 give 300/60, which is 5 inches.
            case '$': posicao = (argumento(2) + 256 * argumento(3)) / 60.0; i += 3; break;
            // ESC ( c nL nH is followed by nL + 256·nH data bytes. This step and the loop's ++i
            // land on the first byte after that data.
            case '(': i += 4 + argumento(3) + 256 * argumento(4); break;
            // An unknown command is reported, and only its command byte is skipped.
            default: lido.falhas << QStringLiteral("unexpected ESC %1").arg(int(comando)); i += 1;
            }
        } else if (c == 0x0f) {
            fechaTexto();
            condensado = true;
        } else if (c == 0x12) {
            fechaTexto();
            condensado = false;
        } else if (c == '\r' || c == '\n') {
            fechaLinha();
        } else if (c == '\f') {
            fechaLinha();
            ++lido.paginas;
        } else if (c < 0x20) {
            lido.falhas << QStringLiteral("unexpected control code %1").arg(c);
        } else {
            texto += char(c);
        }
    }
    // Text left after the last control code is still stored as a line.
    fechaLinha();
    if (!baseDezCpi)
        lido.falhas << QStringLiteral("10 cpi is not chosen after the reset");
    if (!b.endsWith('\f'))
        lido.falhas << QStringLiteral("the last sheet is not fed out");
    return lido;
}

} // namespace

// Each format has its own reader. Any other value returns a single failure with no lines and no
// pages.
DocumentoLido LeExportacao(FormatoExportacao formato, const QString& arquivo)
{
    switch (formato) {
    case FormatoExportacao::Xhtml: return LeXhtml(arquivo);
    case FormatoExportacao::Rtf: return LeRtf(arquivo);
    case FormatoExportacao::Lotus: return LeLotus(arquivo);
    case FormatoExportacao::Quattro: return LeQuattro(arquivo);
    case FormatoExportacao::Matricial: return LeMatricial(arquivo);
    default: break;
    }
    return {{}, 0, {QStringLiteral("no reader for this format")}};
}

bool EhQuantiaImpressa(const QString& texto)
{
    // The pattern is an optional minus, 1 to 3 digits, then groups of ".ddd", a comma and exactly
    // two decimals. "1.234,56" matches, while "1234,56" and "12,5" do not.
    static const QRegularExpression quantia(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d\\d$"));
    return quantia.match(texto.trimmed()).hasMatch();
}

// Amounts come in cell order. A printed amount loses its dots and has its comma turned into a
// point, so " -1.234,56 " becomes -1234.56.
std::vector<double> QuantiasDaLinha(const LinhaLida& linha)
{
    std::vector<double> quantias;
    for (const CelulaLida& c : linha) {
        if (c.numero)
            quantias.push_back(*c.numero);
        else if (EhQuantiaImpressa(c.texto))
            quantias.push_back(c.texto.trimmed().remove(u'.').replace(u',', u'.').toDouble());
    }
    return quantias;
}

// The pointer points into `documento`, so it stays valid only while that document lives and its
// lines are unchanged.
const LinhaLida* LinhaCom(const DocumentoLido& documento, const QString& texto)
{
    for (const LinhaLida& linha : documento.linhas)
        for (const CelulaLida& c : linha)
            if (c.texto.trimmed() == texto.trimmed())
                return &linha;
    return nullptr;
}

PdfLido LePdf(const QString& arquivoPdf)
{
    PdfLido lido;
    // The "-" argument makes pdftotext write to standard output, which is where Executa collects
    // the text.
    const Saida s = Executa(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), arquivoPdf, QStringLiteral("-")});
    if (s.codigo != 0) {
        lido.falha = QStringLiteral("pdftotext could not read %1 (exit %2): %3")
                         .arg(arquivoPdf)
                         .arg(s.codigo)
                         .arg(QString::fromLocal8Bit(s.erros).trimmed());
        return lido;
    }
    // One pattern matches either a page element or a word element, so a single scan keeps them in
    // document order.
    static const QRegularExpression elemento(QStringLiteral(
        "<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"
        "|<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    for (auto it = elemento.globalMatch(QString::fromUtf8(s.saida)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page "))) {
            lido.paginas.push_back({QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), {}});
            continue;
        }
        // A word found before any page element stops the scan.
        if (lido.paginas.empty())
            break;
        QString texto = m.captured(7);
        // "&amp;" is replaced last, so "&amp;lt;" becomes "&lt;" and not "<".
        texto.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        lido.paginas.back().palavras.push_back({texto, m.captured(3).toDouble(), m.captured(4).toDouble(),
                                                m.captured(5).toDouble(), m.captured(6).toDouble()});
    }
    if (lido.paginas.empty())
        lido.falha = QStringLiteral("pdftotext found no page in %1").arg(arquivoPdf);
    return lido;
}

QString ConvertePeloLibreOffice(const QString& documento, const QString& pastaSaida, QString& falha)
{
    // Each call gets a fresh profile folder, given to soffice as a file URL. The folder is removed
    // when the function returns.
    QTemporaryDir perfil;
    const Saida s = Executa(QStringLiteral("soffice"),
                            {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(perfil.path()).toString(),
                             QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                             QStringLiteral("pdf"), QStringLiteral("--outdir"), pastaSaida, documento});
    // completeBaseName drops only the last suffix, so "a.b.rtf" becomes "a.b.pdf" in `pastaSaida`.
    const QString pdf = QDir(pastaSaida).filePath(QFileInfo(documento).completeBaseName() + QStringLiteral(".pdf"));
    // Success is judged by whether the PDF exists, not by the exit code.
    if (QFileInfo::exists(pdf))
        return pdf;
    falha = QStringLiteral("LibreOffice did not convert %1 (exit %2): %3")
                .arg(documento)
                .arg(s.codigo)
                .arg(QString::fromLocal8Bit(s.saida + s.erros));
    return {};
}

namespace {

// Expected words are matched greedily, in order. Each takes the closest unused read word with the
// same text, measured by the largest gap of the left, right and bottom edges; the top edge is not
// compared.
ComparacaoLeiaute ComparaLeiaute(const std::vector<PaginaPdf>& original, const std::vector<PaginaPdf>& lido,
                                 double toleranciaPontos)
{
    ComparacaoLeiaute comparacao;
    if (original.size() != lido.size())
        comparacao.diferencas << QStringLiteral("%1 pages, not %2").arg(lido.size()).arg(original.size());
    // Pages are compared up to the shorter count, even when the page counts differ.
    for (std::size_t p = 0; p < std::min(original.size(), lido.size()); ++p) {
        const std::vector<PalavraPdf>& esperadas = original[p].palavras;
        const std::vector<PalavraPdf>& lidas = lido[p].palavras;
        const QString pagina = QStringLiteral("page %1: ").arg(p + 1);
        if (esperadas.size() != lidas.size())
            comparacao.diferencas << pagina + QStringLiteral("%1 words, not %2").arg(lidas.size()).arg(esperadas.size());
        // Marking matched read words ensures that each read word answers at most one expected
        // word.
        std::vector<bool> usadas(lidas.size());
        for (const PalavraPdf& e : esperadas) {
            std::optional<std::size_t> melhor;
            double desvioMelhor = 0;
            for (std::size_t i = 0; i < lidas.size(); ++i) {
                if (usadas[i] || lidas[i].texto != e.texto)
                    continue;
                // For example, an expected word at left 100, right 140, bottom 200 against a read
                // word at 101, 141.5, 200 gives a gap of 1.5.
                const double desvio = std::max({std::abs(lidas[i].esquerda - e.esquerda),
                                                std::abs(lidas[i].direita - e.direita), std::abs(lidas[i].baixo - e.baixo)});
                // On a tie, the earlier read word is kept.
                if (!melhor || desvio < desvioMelhor) {
                    melhor = i;
                    desvioMelhor = desvio;
                }
            }
            if (!melhor) {
                comparacao.diferencas
                    << pagina + QStringLiteral("\"%1\" at (%2, %3) is missing").arg(e.texto).arg(e.esquerda).arg(e.baixo);
                continue;
            }
            usadas[*melhor] = true;
            // The largest gap is tracked over every match, including those within tolerance.
            comparacao.maiorDesvio = std::max(comparacao.maiorDesvio, desvioMelhor);
            if (desvioMelhor > toleranciaPontos)
                comparacao.diferencas << pagina + QStringLiteral("\"%1\" at (%2-%3, %4) stands at (%5-%6, %7)")
                                                      .arg(e.texto)
                                                      .arg(e.esquerda)
                                                      .arg(e.direita)
                                                      .arg(e.baixo)
                                                      .arg(lidas[*melhor].esquerda)
                                                      .arg(lidas[*melhor].direita)
                                                      .arg(lidas[*melhor].baixo);
        }
    }
    return comparacao;
}

// The words of `paginas` (read from `arquivoPdf`) that do not show on the page rendered in grey.
std::vector<PalavraPdf> PalavrasEncobertas(const QString& arquivoPdf, const std::vector<PaginaPdf>& paginas)
{
    // At 150 dpi, one point is 150/72 ≈ 2.08 pixels, so a word starting at 72 pt starts at pixel
    // 150.
    constexpr int kPontosPorPolegada = 150;
    QTemporaryDir pasta;
    const QString prefixo = pasta.filePath(QStringLiteral("pagina"));
    // pdftoppm's result is not checked. A page with no loaded image has an empty rectangle, so
    // every word on it is reported as hidden.
    Executa(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(kPontosPorPolegada),
                                         arquivoPdf, prefixo});
    std::vector<PalavraPdf> encobertas;
    for (std::size_t p = 0; p < paginas.size(); ++p) {
        // pdftoppm numbers the pages with as many digits as the last one takes.
        QImage imagem;
        // For example, page 3 of a 12-page PDF is written as "pagina-03.pgm", so widths from 1 to
        // 4 digits are tried until an image loads.
        for (int digitos = 1; digitos <= 4 && imagem.isNull(); ++digitos)
            imagem.load(QStringLiteral("%1-%2.pgm").arg(prefixo).arg(p + 1, digitos, 10, QChar(u'0')));
        for (const PalavraPdf& palavra : paginas[p].palavras) {
            const double escala = kPontosPorPolegada / 72.0;
            const QRect caixa = QRect(QPoint(int(palavra.esquerda * escala), int(palavra.topo * escala)),
                                      QPoint(int(palavra.direita * escala), int(palavra.baixo * escala)))
                                    .intersected(imagem.rect());
            bool aparece = false;
            for (int y = caixa.top(); y <= caixa.bottom() && !aparece; ++y)
                for (int x = caixa.left(); x <= caixa.right() && !aparece; ++x)
                    aparece = qGray(imagem.pixel(x, y)) < 192;
            if (!aparece)
                encobertas.push_back(palavra);
        }
    }
    return encobertas;
}

} // namespace

ComparacaoLeiaute ComparaRtfNoLibreOffice(const QString& pdf, const QString& rtf, const QString& pastaSaida,
                                          double toleranciaPontos)
{
    QString falha;
    const QString convertido = ConvertePeloLibreOffice(rtf, pastaSaida, falha);
    // A failed conversion returns only its reason, with a largest gap of 0.
    if (convertido.isEmpty())
        return {{falha}, 0};
    // Two documents that no reader could read, or with no word at all, would agree on nothing.
    const PdfLido original = LePdf(pdf);
    const PdfLido lido = LePdf(convertido);
    ComparacaoLeiaute comparacao;
    // Both readings are checked: the program's PDF and the conversion.
    for (const auto& [leitura, arquivo] : {std::pair{&original, pdf}, {&lido, convertido}}) {
        if (!leitura->falha.isEmpty())
            comparacao.diferencas << leitura->falha;
        else if (std::all_of(leitura->paginas.cbegin(), leitura->paginas.cend(),
                             [](const PaginaPdf& p) { return p.palavras.empty(); }))
            comparacao.diferencas << QStringLiteral("pdftotext read no word in %1").arg(arquivo);
    }
    // If either PDF failed or had no words, the comparison stops here and returns only those
    // reasons.
    if (!comparacao.diferencas.isEmpty())
        return comparacao;
    comparacao = ComparaLeiaute(original.paginas, lido.paginas, toleranciaPontos);
    // Hidden words are looked for only in the conversion and are added after the layout
    // differences.
    for (const PalavraPdf& palavra : PalavrasEncobertas(convertido, lido.paginas))
        comparacao.diferencas
            << QStringLiteral("\"%1\" at (%2, %3) does not show").arg(palavra.texto).arg(palavra.esquerda).arg(palavra.baixo);
    return comparacao;
}
