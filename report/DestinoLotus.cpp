/*
 * Gathers every page into a GradePlanilha and writes nothing until Termina. Termina then lays out
 * the cells and checks them against the DOS sheet limits. It writes one record stream: start,
 * extent, column widths, one record per cell, then end. The whole file is saved at once by
 * GravaDocumento.
 */
#include "report/DestinoLotus.h"

#include "platform/Erro.h"
#include "report/GravaDocumento.h"

#include <QStringEncoder>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// What a DOS worksheet holds at most.
constexpr int kLinhas = 8192;
constexpr int kColunas = 256;
constexpr int kTamanhoTexto = 240;

// Record types, shared by both programs.
enum Registro : quint16 {
    Inicio = 0x0000,
    Fim = 0x0001,
    Extensao = 0x0006,
    LarguraColuna = 0x0008,
    Numero = 0x000e,
    Rotulo = 0x000f,
};

// A cell's format byte: unprotected; a number in the comma format (digit grouping) with its
// decimals, a label in the sheet's default format.
constexpr quint8 kFormatoVirgula = 0x40;
constexpr quint8 kFormatoPadrao = 0x7f;

// Each record is a little-endian type word, a little-endian length word, then the data.
class Escritor {
public:
    void Registra(Registro tipo, const QByteArray& dados)
    {
        U16(tipo, bytes_);
        U16(quint16(dados.size()), bytes_);
        bytes_ += dados;
    }
    const QByteArray& Bytes() const { return bytes_; }

    static void U16(quint16 valor, QByteArray& em)
    {
        char b[2];
        qToLittleEndian(valor, b);
        em.append(b, 2);
    }

private:
    QByteArray bytes_;
};

// This is the cell header every cell record starts with: format byte, column word, row word.
QByteArray Posicao(quint8 formato, int coluna, int linha)
{
    QByteArray dados(1, char(formato));
    Escritor::U16(quint16(coluna), dados);
    Escritor::U16(quint16(linha), dados);
    return dados;
}

// These are the label prefix characters: '"' right, '^' centred, '\'' left.
char Prefixo(Alinhamento alinhamento)
{
    switch (alinhamento) {
    case Alinhamento::Direita: return '"';
    case Alinhamento::Centro: return '^';
    case Alinhamento::Esquerda: break;
    }
    return '\'';
}
} // namespace

DestinoLotus::DestinoLotus(QString arquivo, Programa programa) : arquivo_(std::move(arquivo)), programa_(programa) {}

void DestinoLotus::RecebePagina(const PaginaRelatorio& pagina) { grade_.Acrescenta(pagina); }

void DestinoLotus::Termina()
{
    const auto [celulas, larguras] = grade_.Distribui();
    // The row count is the last cell's row plus one. With no cells the sheet still spans one row.
    const int linhas = celulas.empty() ? 1 : celulas.back().linha + 1;
    // If the sheet is too big, an error is raised before any byte is written, so no partial file
    // is left.
    if (linhas > kLinhas || int(larguras.size()) > kColunas)
        throw Erro(QStringLiteral("O relatório não cabe numa planilha do %1 (%2 linhas e %3 colunas no máximo): \"%4\" "
                                  "não foi gravado.")
                       .arg(programa_ == Programa::Lotus123 ? QStringLiteral("Lotus 1-2-3") : QStringLiteral("Quattro Pro"))
                       .arg(kLinhas)
                       .arg(kColunas)
                       .arg(arquivo_));

    Escritor escritor;
    QByteArray versao;
    // The start record carries a version word chosen by programa_.
    Escritor::U16(programa_ == Programa::Lotus123 ? 0x0406 : 0x5120, versao);
    escritor.Registra(Inicio, versao);
    // Dropping the format byte leaves four zero bytes, the first column and row. Then come the
    // last column and last row: 3 columns and 10 rows give 0, 0, 2, 9.
    QByteArray extensao = Posicao(0, 0, 0).mid(1);
    // The max with 1 keeps an empty grid at column 0 instead of wrapping below zero.
    Escritor::U16(quint16(std::max<std::size_t>(larguras.size(), 1) - 1), extensao);
    Escritor::U16(quint16(linhas - 1), extensao);
    escritor.Registra(Extensao, extensao);
    for (std::size_t i = 0; i < larguras.size(); ++i) {
        QByteArray dados;
        Escritor::U16(quint16(i), dados);
        // Widths are rounded up and clamped to 1..240, so 12.3 becomes 13 and 0 becomes 1.
        dados += char(std::clamp(int(std::ceil(larguras[i])), 1, 240));
        escritor.Registra(LarguraColuna, dados);
    }

    QStringEncoder cp850("IBM850");
    for (const GradePlanilha::Celula& c : celulas) {
        if (c.numero) {
            // The decimals go in the low bits: two decimals give 0x42, and the clamp keeps them
            // within 0..15.
            const quint8 formato = kFormatoVirgula | quint8(std::clamp(CasasDecimais(c.formato), 0, 15));
            QByteArray dados = Posicao(formato, c.coluna, c.linha);
            char valor[8];
            // The value is stored as an 8-byte little-endian double.
            qToLittleEndian(*c.numero, valor);
            dados.append(valor, 8);
            escritor.Registra(Numero, dados);
            continue;
        }
        // The label is cut to 239 characters before encoding. Code page 850 is one byte per
        // character.
        QByteArray texto = cp850.encode(c.texto.left(kTamanhoTexto - 1));
        QByteArray dados = Posicao(kFormatoPadrao, c.coluna, c.linha) + Prefixo(c.alinhamento);
        // Quattro Pro counts a label's characters before them; Lotus ends them with a zero.
        if (programa_ == Programa::QuattroPro)
            dados += char(texto.size());
        dados += texto + '\0';
        escritor.Registra(Rotulo, dados);
    }
    // The empty end record closes the stream.
    escritor.Registra(Fim, {});
    GravaDocumento(arquivo_, escritor.Bytes());
}
