/*
 * Turns a path kind code such as "B", "DA2", "TB" or "BKAD" into a folder path, rereading the
 * configuration file on every call. RetornaDiretorio loads a Configuracao and upper-cases the
 * kind. It takes the server form when Servidor is set, and the local form otherwise. Server forms
 * prefix database-side paths with "server:" and use the configured server separator, while
 * directory-side paths and all local forms use backslashes. Some kinds create their folder as they
 * resolve and throw Erro when that fails. A non-integer Ano or kind suffix throws ErroConversao.
 */
#include "config/Localizacao.h"

#include "config/Configuracao.h"
#include "platform/Caminhos.h"
#include "platform/Erro.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <cstdint>

namespace {

const QString barra = QStringLiteral("\\");

// The root up to and including the first "TAVO_8" in any mix of cases, written in capitals;
// a text without it is its own cut root.
QString raizCortada(const QString& texto)
{
    // Only ASCII a–z are upper-cased before comparing. Text before the marker is kept as written:
    // "C:\Tavo_8\Dados\" gives "C:\TAVO_8", with no trailing separator.
    static const QString marca = QStringLiteral("TAVO_8");
    for (qsizetype i = 0; i + marca.size() <= texto.size(); ++i) {
        bool igual = true;
        for (qsizetype j = 0; j < marca.size() && igual; ++j) {
            const char16_t c = texto[i + j].unicode();
            const char16_t maiuscula = (c >= u'a' && c <= u'z') ? c - (u'a' - u'A') : c;
            igual = maiuscula == marca[j].unicode();
        }
        if (igual)
            return texto.left(i) + marca;
    }
    return texto;
}

// "C:\TAVO_8" with "TABDEF" gives "C:\TAVO_8\TABDEF\". When the root already ends in a backslash,
// no second one is added.
QString comPastaFinal(const QString& raiz, const QString& pasta)
{
    return raiz.endsWith('\\') ? raiz + pasta + barra : raiz + barra + pasta + barra;
}

// A whole number as the configuration spells it: an optional sign and decimal digits.
qint64 inteiro(const QString& texto)
{
    bool ok = false;
    const qint64 valor = texto.toLongLong(&ok, 10);
    // "2009" passes. An empty text, " 2009" and "3000000000" all throw.
    const bool soDigitos = !texto.isEmpty() && !texto.front().isSpace() && !texto.back().isSpace();
    if (!ok || !soDigitos || valor < INT32_MIN || valor > INT32_MAX)
        throw ErroConversao(QString::fromUtf8("'%1' não é um valor inteiro válido").arg(texto));
    return valor;
}

// Creates one folder level (its parent must exist); an existing folder is left alone.
void criaPasta(const QString& pasta)
{
    // The existence check and the creation use the path mapped by CaminhoLocal, while the error
    // shows the configured text.
    const QString local = CaminhoLocal(pasta);
    if (QFileInfo(local).isDir())
        return;
    if (!QDir().mkdir(local))
        throw Erro(QString::fromUtf8("Não é possível criar o diretório: ") + pasta);
}

QString criada(const QString& pasta)
{
    criaPasta(pasta);
    return pasta;
}

struct Configuracao {
    QString ano, servidor, servidorTabdef, soServidor, caminhoBase, diretorioServidor, caminhoBaseTabdef,
        diretorioServidorTabdef;
    // Derived.
    QString raizBase, raizDiretorio, raizDiretorioTabdef, separador;

    static Configuracao le()
    {
        const TIniFile ini(ArquivoConfiguracao());
        Configuracao c;
        c.ano = ini.ReadString("TAVO", "Ano", "");
        c.servidor = ini.ReadString("TAVO", "Servidor", "");
        c.servidorTabdef = ini.ReadString("TAVO", "ServidorTABDEF", "");
        c.soServidor = ini.ReadString("TAVO", "SO_Servidor", "WINDOWS");
        c.caminhoBase = ini.ReadString("TAVO", "Caminho_Base_Dados", "");
        c.diretorioServidor = ini.ReadString("TAVO", "Diretorio_Servidor", "");
        c.caminhoBaseTabdef = ini.ReadString("TAVO", "Caminho_Base_Dados_TABDEF", "");
        c.diretorioServidorTabdef = ini.ReadString("TAVO", "Diretorio_Servidor_TABDEF", "");

        // A whitespace-only TABDEF directory falls back to Diretorio_Servidor. The TABDEF path and
        // server fall back only when they are exactly empty, and the path falls back to the cut
        // root, not to the full Caminho_Base_Dados.
        if (c.diretorioServidorTabdef.trimmed().isEmpty())
            c.diretorioServidorTabdef = c.diretorioServidor;
        c.raizBase = raizCortada(c.caminhoBase);
        if (c.caminhoBaseTabdef.isEmpty())
            c.caminhoBaseTabdef = c.raizBase;
        if (c.servidorTabdef.isEmpty())
            c.servidorTabdef = c.servidor;
        c.raizDiretorio = raizCortada(c.diretorioServidor);
        c.raizDiretorioTabdef = raizCortada(c.diretorioServidorTabdef);
        // "/" is used only when SO_Servidor is exactly "LINUX"; any other value gives a backslash.
        c.separador = c.soServidor == "LINUX" ? QStringLiteral("/") : barra;
        return c;
    }

    // The year of an earlier-year kind ("DA", "BA2"...): Ano minus the number after the
    // kind's first two characters (1 when there is none).
    QString anoAnterior(const QString& tipo) const
    {
        // For Ano "2010", "BA2" gives "2008" and "DA" gives "2009".
        const QString sufixo = tipo.mid(2);
        const qint64 anos = sufixo.isEmpty() ? 1 : inteiro(sufixo);
        return QString::number(inteiro(ano) - anos);
    }

    QString noServidor(const QString& tipo) const
    {
        // For example, Servidor "srv", Caminho_Base_Dados "/dados/", SO_Servidor "LINUX" and Ano
        // "2010" make "B" give "srv:/dados/ARQ2010/".
        const QString arq = "ARQ" + ano;
        if (tipo == "D")
            return diretorioServidor + arq + barra;
        if (tipo == "B")
            return servidor + ":" + caminhoBase + arq + separador;
        if (tipo.startsWith("DA"))
            return diretorioServidor + "ARQ" + anoAnterior(tipo) + barra;
        if (tipo.startsWith("BA"))
            return servidor + ":" + caminhoBase + "ARQ" + anoAnterior(tipo) + separador;
        if (tipo == "TD")
            return comPastaFinal(raizDiretorioTabdef, "TABDEF");
        if (tipo == "TB") {
            const QString h = servidorTabdef + ":" + caminhoBaseTabdef;
            return h.endsWith('\\') ? h + "TABDEF" + separador : h + separador + "TABDEF" + separador;
        }
        if (tipo == "BK")
            return caminhoBase + arq + separador;
        // Both backup kinds create BCK under the directory-side year folder. BKAB then returns the
        // database-side path to it. criaPasta creates one level only, so ARQ<year> must already
        // exist.
        if (tipo == "BKAD")
            return criada(diretorioServidor + arq + "\\BCK\\");
        if (tipo == "BKAB") {
            criaPasta(diretorioServidor + arq + "\\BCK\\");
            return caminhoBase + arq + separador + "BCK" + separador;
        }
        if (tipo == "AP")
            return diretorioServidor;
        if (tipo == "TPD")
            return criada(diretorioServidor + arq + "\\TEMP\\");
        if (tipo == "TPB") {
            criaPasta(diretorioServidor + arq + "\\TEMP\\");
            return caminhoBase + arq + separador + "TEMP" + separador;
        }
        if (tipo == "DE")
            return criada(diretorioServidor + arq + "\\EXPORTA\\");
        if (tipo == "DI")
            return criada(diretorioServidor + arq + "\\IMPORTA\\");
        if (tipo == "RTM")
            return criada(diretorioServidor + "RTM\\");
        if (tipo == "EXE")
            return raizDiretorio.endsWith('\\') ? raizDiretorio : raizDiretorio + barra;
        return {};
    }

    QString local(const QString& tipo) const
    {
        // Local forms all live under Caminho_Base_Dados and use backslashes.
        const QString pastaAno = caminhoBase + "ARQ" + ano + barra;
        if (tipo == "B" || tipo == "D" || tipo == "BK")
            return pastaAno;
        if (tipo.startsWith("BA") || tipo.startsWith("DA"))
            return caminhoBase + "ARQ" + anoAnterior(tipo) + barra;
        if (tipo == "AP")
            return caminhoBase;
        if (tipo == "BKAD" || tipo == "BKAB")
            return criada(pastaAno + "BCK\\");
        if (tipo == "TPB" || tipo == "TPD")
            return criada(pastaAno + "TEMP\\");
        if (tipo == "DE")
            return criada(pastaAno + "EXPORTA\\");
        if (tipo == "DI")
            return criada(pastaAno + "IMPORTA\\");
        if (tipo == "RTM")
            return criada(caminhoBase + "RTM\\");
        if (tipo == "EXE")
            return raizBase.endsWith('\\') ? raizBase : raizBase + barra;
        // "TD", "TB" and every unmatched kind end here, at TABDEF under the cut root.
        return comPastaFinal(raizBase, "TABDEF");
    }
};

} // namespace

// Upper-casing lets "ba2" resolve like "BA2".
QString RetornaDiretorio(const QString& TipoCaminho)
{
    const Configuracao configuracao = Configuracao::le();
    const QString tipo = TipoCaminho.toUpper();
    return configuracao.servidor.isEmpty() ? configuracao.local(tipo) : configuracao.noServidor(tipo);
}
