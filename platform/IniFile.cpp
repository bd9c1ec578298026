#include "platform/IniFile.h"

#include "platform/Arquivos.h"
#include "platform/Caminhos.h"
#include "platform/Erro.h"
#include "platform/Win1252.h"

#include <QFileInfo>

#include <optional>
#include <vector>

namespace {

// Blanks as the profile functions trim them: every control character and the space.
bool ehBranco(QChar c) { return c.unicode() <= 0x20; }

qsizetype pulaBrancos(const QString& texto, qsizetype pos, qsizetype fim)
{
    while (pos < fim && ehBranco(texto[pos]))
        ++pos;
    return pos;
}

qsizetype recuaBrancos(const QString& texto, qsizetype inicio, qsizetype fim)
{
    while (fim > inicio && ehBranco(texto[fim - 1]))
        --fim;
    return fim;
}

QString aparado(const QString& texto, qsizetype inicio, qsizetype fim)
{
    inicio = pulaBrancos(texto, inicio, fim);
    fim = recuaBrancos(texto, inicio, fim);
    return texto.mid(inicio, fim - inicio);
}

// One line of the file. Windows-1252 has one byte per character, so the positions index
// the decoded text and the file's bytes alike.
struct LinhaIni {
    enum class Tipo { Outra, Secao, Chave };
    Tipo tipo = Tipo::Outra;
    qsizetype inicio = 0;
    qsizetype fimConteudo = 0;   // before the line's "\r\n" or "\n"
    qsizetype proxima = 0;       // start of the next line
    qsizetype inicioValor = 0;   // keys: the value's first character after "=" and blanks
    QString nome;                // section or key name, trimmed
    QString valor;               // keys: the value, trimmed
    bool temTerminador() const { return proxima > fimConteudo; }
};

// Lines are split at "\n", with a "\r" before it taken as part of the terminator. A section
// header is "[" ... the last "]" of the line; a line starting with "[" that has no "]", a
// comment (";") and a line without "=" are neither header nor key and are left alone.
std::vector<LinhaIni> analisa(const QString& texto)
{
    std::vector<LinhaIni> linhas;
    qsizetype inicio = 0;
    while (inicio < texto.size()) {
        LinhaIni linha;
        linha.inicio = inicio;
        const qsizetype quebra = texto.indexOf(QChar('\n'), inicio);
        if (quebra < 0) {
            linha.fimConteudo = linha.proxima = texto.size();
        } else {
            linha.proxima = quebra + 1;
            linha.fimConteudo = (quebra > inicio && texto[quebra - 1] == '\r') ? quebra - 1 : quebra;
        }
        const qsizetype primeiro = pulaBrancos(texto, inicio, linha.fimConteudo);
        if (primeiro < linha.fimConteudo && texto[primeiro] == '[') {
            const qsizetype fecha = texto.lastIndexOf(QChar(']'), linha.fimConteudo - 1);
            if (fecha > primeiro) {
                linha.tipo = LinhaIni::Tipo::Secao;
                linha.nome = aparado(texto, primeiro + 1, fecha);
            }
        } else if (primeiro < linha.fimConteudo && texto[primeiro] != ';') {
            const qsizetype igual = texto.indexOf(QChar('='), primeiro);
            if (igual >= 0 && igual < linha.fimConteudo) {
                linha.tipo = LinhaIni::Tipo::Chave;
                linha.nome = aparado(texto, primeiro, igual);
                linha.inicioValor = pulaBrancos(texto, igual + 1, linha.fimConteudo);
                linha.valor = aparado(texto, linha.inicioValor, linha.fimConteudo);
            }
        }
        linhas.push_back(std::move(linha));
        inicio = linhas.back().proxima;
    }
    return linhas;
}

bool mesmoNome(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Where the first section named `secao` starts and ends, as indexes into `linhas` (the header
// and one past its last line). Later sections of the same name are never consulted.
struct FaixaSecao {
    size_t cabecalho;
    size_t fim;
};

std::optional<FaixaSecao> localizaSecao(const std::vector<LinhaIni>& linhas, const QString& secao)
{
    const QString procurada = secao.trimmed();
    for (size_t i = 0; i < linhas.size(); ++i) {
        if (linhas[i].tipo != LinhaIni::Tipo::Secao || !mesmoNome(linhas[i].nome, procurada))
            continue;
        size_t fim = i + 1;
        while (fim < linhas.size() && linhas[fim].tipo != LinhaIni::Tipo::Secao)
            ++fim;
        return FaixaSecao{i, fim};
    }
    return std::nullopt;
}

const LinhaIni* localizaChave(const std::vector<LinhaIni>& linhas, FaixaSecao faixa, const QString& chave)
{
    const QString procurada = chave.trimmed();
    for (size_t i = faixa.cabecalho + 1; i < faixa.fim; ++i)
        if (linhas[i].tipo == LinhaIni::Tipo::Chave && mesmoNome(linhas[i].nome, procurada))
            return &linhas[i];
    return nullptr;
}

// The profile functions drop one pair of matching quotes around a value.
QString semAspas(const QString& valor)
{
    if (valor.size() >= 2 && (valor.front() == '"' || valor.front() == '\'') && valor.back() == valor.front())
        return valor.mid(1, valor.size() - 2);
    return valor;
}

// The file on disk that `caminho` names, found without regard to case; when there is none,
// the path under which a write creates it: the name in upper case, as "TAVO.INI".
struct ArquivoNoDisco {
    QString caminho;
    bool existe;
};

ArquivoNoDisco localiza(const QString& caminho)
{
    const QFileInfo info(CaminhoLocal(caminho));
    const QString pasta = info.path() + '/';
    const QString achado = LocalizaArquivoSemCaixa(pasta, info.fileName());
    if (QFileInfo::exists(achado))
        return {achado, true};
    return {pasta + info.fileName().toUpper(), false};
}

bool temQuebraOuControle(const QString& texto)
{
    for (QChar c : texto)
        if (c.unicode() < 0x20 && c != '\t')
            return true;
    return false;
}

QByteArray codifica(const QString& texto, const QString& arquivo)
{
    const auto bytes = CodificaWin1252(texto);
    if (!bytes)
        throw Erro(QString::fromUtf8("O texto \"%1\" contém caracteres que o arquivo de configuração "
                                     "\"%2\" não comporta; nada foi gravado.")
                       .arg(texto, arquivo));
    return *bytes;
}

void validaNomes(const QString& secao, const QString& chave, const QString& valor, const QString& arquivo)
{
    const QString secaoLimpa = secao.trimmed();
    const QString chaveLimpa = chave.trimmed();
    const bool secaoValida = !secaoLimpa.isEmpty() && !secaoLimpa.contains(']') && !temQuebraOuControle(secao);
    const bool chaveValida = !chaveLimpa.isEmpty() && !chaveLimpa.contains('=') && !chaveLimpa.startsWith('[') &&
                             !chaveLimpa.startsWith(';') && !temQuebraOuControle(chave);
    if (!secaoValida || !chaveValida)
        throw Erro(QString::fromUtf8("Seção \"%1\" ou chave \"%2\" inválida para o arquivo de configuração "
                                     "\"%3\"; nada foi gravado.")
                       .arg(secao, chave, arquivo));
    if (temQuebraOuControle(valor))
        throw Erro(QString::fromUtf8("O valor da chave \"%1\" contém quebras de linha ou caracteres de "
                                     "controle e não pode ser gravado no arquivo de configuração \"%2\".")
                       .arg(chave, arquivo));
}

// The file's own line ending, taken from its first line; a file without one gets Windows's.
QByteArray terminadorDe(const QByteArray& bytes)
{
    const qsizetype quebra = bytes.indexOf('\n');
    if (quebra < 0 || (quebra > 0 && bytes[quebra - 1] == '\r'))
        return "\r\n";
    return "\n";
}

QByteArray comChaveGravada(const QByteArray& bytes, const QByteArray& secao, const QByteArray& chave,
                           const QByteArray& valor, const QString& secaoTexto, const QString& chaveTexto)
{
    const QString texto = DecodificaWin1252(bytes);
    const std::vector<LinhaIni> linhas = analisa(texto);
    const QByteArray fimLinha = terminadorDe(bytes);
    const QByteArray linhaChave = chave + '=' + valor;

    const auto faixa = localizaSecao(linhas, secaoTexto);
    if (faixa) {
        if (const LinhaIni* existente = localizaChave(linhas, *faixa, chaveTexto)) {
            // Only the value changes: the key's spelling, the blanks around "=" and the
            // line ending stay as they were.
            return bytes.left(existente->inicioValor) + valor + bytes.mid(existente->fimConteudo);
        }
        // A new key goes after the section's last key (or its header), so that comments and
        // blank lines that precede the next section stay with it.
        size_t ultima = faixa->cabecalho;
        for (size_t i = faixa->cabecalho + 1; i < faixa->fim; ++i)
            if (linhas[i].tipo == LinhaIni::Tipo::Chave)
                ultima = i;
        const LinhaIni& apos = linhas[ultima];
        QByteArray novo = bytes.left(apos.proxima);
        if (!apos.temTerminador())
            novo += fimLinha;
        return novo + linhaChave + fimLinha + bytes.mid(apos.proxima);
    }

    // A new section goes at the end, after a blank line.
    QByteArray novo = bytes;
    if (!linhas.empty()) {
        const LinhaIni& ultima = linhas.back();
        if (!ultima.temTerminador())
            novo += fimLinha;
        if (pulaBrancos(texto, ultima.inicio, ultima.fimConteudo) < ultima.fimConteudo)
            novo += fimLinha;
    }
    return novo + '[' + secao + ']' + fimLinha + linhaChave + fimLinha;
}

} // namespace

TIniFile::TIniFile(QString caminho) : caminho_(std::move(caminho)) {}

QString TIniFile::ReadString(const QString& secao, const QString& chave, const QString& padrao) const
{
    const ArquivoNoDisco arquivo = localiza(caminho_);
    if (!arquivo.existe)
        return padrao;
    const auto bytes = LeArquivoInteiro(arquivo.caminho);
    if (!bytes)
        return padrao;
    const std::vector<LinhaIni> linhas = analisa(DecodificaWin1252(*bytes));
    const auto faixa = localizaSecao(linhas, secao);
    if (!faixa)
        return padrao;
    const LinhaIni* linha = localizaChave(linhas, *faixa, chave);
    return linha ? semAspas(linha->valor) : padrao;
}

void TIniFile::WriteString(const QString& secao, const QString& chave, const QString& valor)
{
    const ArquivoNoDisco arquivo = localiza(caminho_);
    validaNomes(secao, chave, valor, arquivo.caminho);
    const QByteArray secaoBytes = codifica(secao, arquivo.caminho);
    const QByteArray chaveBytes = codifica(chave, arquivo.caminho);
    const QByteArray valorBytes = codifica(valor, arquivo.caminho);

    QByteArray atual;
    if (arquivo.existe) {
        // A file that exists but cannot be read is never replaced by one holding a single key.
        const auto bytes = LeArquivoInteiro(arquivo.caminho);
        if (!bytes)
            throw Erro(QString::fromUtf8("Não foi possível ler o arquivo de configuração \"%1\"; nada foi gravado.")
                           .arg(arquivo.caminho));
        atual = *bytes;
    }
    const QByteArray novo = comChaveGravada(atual, secaoBytes, chaveBytes, valorBytes, secao, chave);

    if (!GravaArquivoInteiro(arquivo.caminho, novo))
        throw Erro(QString::fromUtf8("Não foi possível gravar o arquivo de configuração \"%1\".").arg(arquivo.caminho));
}
